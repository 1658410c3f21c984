// What the end-to-end tests share: the program under a shell that keeps its pane to be read,
// waits on the pane that fail with the screen, the program's process found by its folder, and
// the program run once on the command line with its streams caught.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace zt::e2e {

// Waits up to ten seconds for `text` on the pane, failing the test with the screen.
#define EXPECT_SHOWN(session, text) \
  EXPECT_TRUE((session).wait_for_text(text, std::chrono::seconds(10))) << (session).screen()
#define ASSERT_SHOWN(session, text) \
  ASSERT_TRUE((session).wait_for_text(text, std::chrono::seconds(10))) << (session).screen()
#define ASSERT_GONE(session, text) \
  ASSERT_TRUE((session).wait_for_text_gone(text, std::chrono::seconds(10))) << (session).screen()

// `program` under a shell that prints its exit status ("exit=N") and keeps the pane alive to be
// read; `prefix` runs before it on the same line (a variable, a wrapper such as setpriv).
std::string shell_command(std::string_view program, std::string_view prefix = "");

// The process of `program` whose working directory is `directory`; 0 when there is none.
pid_t program_pid(std::string_view program, const std::filesystem::path& directory);

// What one run of a program on the command line gave.
struct Ran {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out, err;
};

// Runs `program` with `args` in `directory`, `input` on its standard input; its standard output
// goes to `output` when one is named (a device such as /dev/full). `directory` is its data folder
// (ZORVANTE_DIR), and its HOME an empty folder of its own.
Ran run_program(std::string_view program, const std::filesystem::path& directory,
                std::vector<std::string> args, std::string_view input = "",
                const char* output = nullptr);

// The same with exactly these of HOME, ZORVANTE_DIR and XDG_DATA_HOME set, the others unset.
using FolderVariables = std::map<std::string, std::string>;
Ran run_program_with(std::string_view program, const std::filesystem::path& directory,
                     std::vector<std::string> args, const FolderVariables& variables,
                     std::string_view input = "", const char* output = nullptr);

}  // namespace zt::e2e
