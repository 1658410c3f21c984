// Copies of the program started at one moment on the same folder, as forked children: each
// opens its file, holds it a moment while the others try, and saves one entry of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "services/records/record_file.h"

namespace zt::test {

// Runs `copies` children that wait on one pipe, so that all start at once. Each runs `open`
// (0, or the error of the opening), then `save(copy)` (0 when its entry is in). Returns the
// numbers of the copies that saved; a copy may also have found the file locked, anything else
// fails the test.
inline std::vector<int> run_started_together(int copies, const std::function<int()>& open,
                                             const std::function<int(int copy)>& save) {
  constexpr int kLocked = 100;
  int go[2];
  EXPECT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int copy = 0; copy < copies; ++copy) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(go[1]);
      char start;
      (void)!::read(go[0], &start, 1);
      const int opened = open();
      if (opened != 0) ::_exit(opened == record_error::kFileLocked ? kLocked : 110 + opened % 100);
      ::usleep(1000);  // the others try while this copy has the file
      ::_exit(save(copy) == 0 ? copy : 99);
    }
    children.push_back(child);
  }
  ::close(go[0]);
  ::close(go[1]);  // every child starts at once
  std::vector<int> saved;
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code < copies || code == kLocked) << "exit " << code;
    if (code < copies) saved.push_back(code);
  }
  return saved;
}

}  // namespace zt::test
