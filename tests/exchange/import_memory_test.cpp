// An import of many more records than the memory the program may take: the real program, its
// address space limited far below the size of the records, reads them from a pipe and adds
// them all, its resident memory staying under 64 MiB: a million phone entries, and 300,000
// expense sheets of one row each, which the reader can only finish at the end of the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

constexpr rlim_t kAddressSpace = rlim_t{128} << 20;
constexpr long kResidentGoalKiB = 64 * 1024;

struct Case {
  const char* area;
  long records;  // their records take twice the address space and more
  const char* header;
  const char* row;  // printf, of the record's number, its number modulo 100 and 999
  const char* report;
};
constexpr Case kCases[] = {
    {"phone", 1'000'000, "Name,Phone,Address,City\n",
     "Entry %07ld,555-%04ld,%ld Main Street,Springfield\n",
     "PHONE.DAT: 1000000 read, 1000000 added, 0 skipped as duplicates, 0 refused\n"},
    {"expenses", 300'000, "Week of,Description,Day,Expense,Amount\n",
     "2024-01-01,Trip %06ld,1,Lunch,%ld.%03ld\n",
     "EXPENSE.DAT: 300000 read, 300000 added, 0 skipped as duplicates, 0 refused\n"},
};

class ImportMemory : public ::testing::TestWithParam<Case> {};

TEST_P(ImportMemory, ManyMoreRecordsThanFitInMemoryFromAPipe) {
  const Case& c = GetParam();
  TempDirectory directory;
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{kAddressSpace, kAddressSpace};
    ::setrlimit(RLIMIT_AS, &limit);
    const int out = ::open((directory / "report").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(pipe_ends[0], 0), ::dup2(out, 1), ::dup2(out, 2);
    ::close(pipe_ends[1]);
    if (::chdir(directory.path().c_str()) != 0) ::_exit(127);
    ::setenv("HOME", directory.path().c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::execl(ZT_PROGRAM, ZT_PROGRAM, "--dir", directory.path().c_str(), "import", c.area,
            "--summary", "-", nullptr);
    ::_exit(127);
  }
  ::close(pipe_ends[0]);
  std::signal(SIGPIPE, SIG_IGN);
  std::string rows = c.header;
  bool written = true;
  for (long i = 0; i < c.records && written; ++i) {
    char row[96];
    std::snprintf(row, sizeof row, c.row, i, i % 100, i % 999 + 1);
    rows += row;
    if (rows.size() > (1 << 16) || i + 1 == c.records) {
      written =
          ::write(pipe_ends[1], rows.data(), rows.size()) == static_cast<ssize_t>(rows.size());
      rows.clear();
    }
  }
  ::close(pipe_ends[1]);
  int status = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  const std::string report = read_all(directory / "report");
  ASSERT_TRUE(WIFEXITED(status)) << report;
  EXPECT_EQ(WEXITSTATUS(status), 0) << report;
  EXPECT_EQ(report, c.report);
  EXPECT_LT(usage.ru_maxrss, kResidentGoalKiB) << "KiB resident at the most";
}

INSTANTIATE_TEST_SUITE_P(PhoneBookAndExpenseSheets, ImportMemory, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.area);
                         });

}  // namespace
}  // namespace zt
