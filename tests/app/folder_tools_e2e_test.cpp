// The real program's commands on a whole data folder: a backup that is itself a data folder
// with the same records (compared through their exports), the shipped guide searched, what the
// commands do not understand, and the lock: while the screens run in the folder, each command
// says FILE IS ALREADY LOCKED at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

using namespace std::chrono_literals;
using e2e::Ran;

// Starts the built program as a separate process in a given folder and checks its exit status,
// output and error text. Records get in through import and come out through export or find, so
// these tests rely on the command line alone and not on the record code. The last test keeps the
// screens running in a terminal session while commands are tried on the same folder. Status 0 is
// success, 1 is nothing found or a file that cannot be used, and 2 is a command line that was not
// understood.
Ran run(const std::filesystem::path& directory, std::vector<std::string> args,
        std::string_view input = "") {
  return e2e::run_program(ZT_PROGRAM, directory, std::move(args), input);
}

// Records in six files, put in through the program's own import.
void fill(const std::filesystem::path& folder) {
  // The dash after the area makes import read the CSV from standard input, so no CSV file is left
  // in the data folder.
  const struct {
    const char* area;
    const char* csv;
  } files[] = {
      {"phone",
       "Name,Phone,City,Note\nZoë Ångström,+46 8 123,Zürich,by the lake\nPat "
       "Lee,555-0101,Boston,\n"},
      {"tasks", "Description,Priority\nBOOK THE HOTEL IN ZÜRICH,1\nRENEW PASSPORT,2\n"},
      {"log", "Date,Airline,Flight,From,To,Miles\n2024-05-06,Swiss,52,Boston,Zürich,3700\n"},
      {"memberships",
       "Program,Type,Member number,Business multiplier,First multiplier\n"
       "Miles & More,A,992,1.50,2.00\n"},
      {"partners", "Airline,Partner,Type\nSwiss,Hertz,C\n"},
      {"expenses", "Week of,Day,Date,Expense,Amount\n2024-05-06,1,5/06,Hotel,210.50\n"},
  };
  for (const auto& file : files) {
    const Ran in = run(folder, {"import", file.area, "-"}, file.csv);
    ASSERT_EQ(in.status, 0) << file.area << ": " << in.out << in.err;
  }
}

TEST(FolderTools, ABackupIsADataFolderWithTheSameRecords) {
  TempDirectory folder, elsewhere;
  fill(folder.path());
  // The destination does not exist yet; backup has to make it.
  const std::filesystem::path destination = elsewhere / "backup";
  const Ran backup = run(folder.path(), {"backup", destination.string()});
  ASSERT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(backup.err, "");
  EXPECT_NE(backup.out.find("PHONE.DAT            2 records\n"), std::string::npos) << backup.out;
  // No import wrote a CITY.DAT, and a missing file is listed without making the backup fail.
  EXPECT_NE(backup.out.find("CITY.DAT     not there\n"), std::string::npos) << backup.out;
  // The copy opened as a data folder of its own, from anywhere.
  for (const char* area : {"phone", "tasks", "log", "memberships", "partners", "expenses"}) {
    const Ran original = run(folder.path(), {"export", area});
    // The --dir option has to stand before the command, since after it the words belong to the
    // command. Running from the parent folder shows that the copy does not depend on the current
    // folder.
    const Ran copy = run(elsewhere.path(), {"--dir", destination.string(), "export", area});
    EXPECT_EQ(copy.status, 0) << area << ": " << copy.err;
    EXPECT_EQ(copy.out, original.out) << area;
    // The first and last line ends differ only if there are at least two lines. A lone header has
    // one line end, found from both sides, and empty output gives npos twice, so both fail.
    EXPECT_NE(copy.out.find('\n'), copy.out.rfind('\n')) << area << ": a record, not just a header";
  }
}

// The guide that ships, built by the master-data loader, is searched with the user's records.
TEST(FolderTools, FindLooksThroughTheShippedGuide) {
  TempDirectory folder;
  const Ran loaded = e2e::run_program(ZT_LOADER, folder.path(), {ZT_MASTER_DIR, "."});
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  // The user's records go into the folder the loader has just filled, so one search covers both.
  fill(folder.path());
  const Ran logan = run(folder.path(), {"find", "logan"});
  EXPECT_EQ(logan.status, 0) << logan.err;
  EXPECT_NE(logan.out.find("guide: Airport, Boston, MA, USA, Logan Intl Airport (Name)\n"),
            std::string::npos)
      << logan.out;
  // The area keeps out the log and task records, which also hold Zürich.
  const Ran mine = run(folder.path(), {"find", "ZURICH", "--area", "phone"});
  EXPECT_EQ(mine.status, 0) << mine.err;
  EXPECT_EQ(mine.out, "phone: Zo\u00eb \u00c5ngstr\u00f6m, +46 8 123 (City: Z\u00fcrich)\n");
  const Ran none = run(folder.path(), {"find", "no such text anywhere"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out + none.err, "");
}

TEST(FolderTools, WhatItDoesNotUnderstandIsStatusTwo) {
  TempDirectory folder;
  // A missing value and an empty one are told apart for --area: the first needs a value, the
  // second is an unknown area with an empty name, which the line end in the expected text pins
  // down. For TEXT the two count as the same mistake.
  const struct {
    std::vector<std::string> args;
    std::string_view message;
  } cases[] = {
      {{"backup"}, "backup needs a DEST folder"},
      {{"backup", "a", "b"}, "backup writes to one DEST folder"},
      {{"backup", "--force", "a"}, "unknown option --force"},
      {{"check", "PHONE.DAT"}, "check takes no FILE"},
      {{"check", "--fix"}, "unknown option --fix"},
      {{"find"}, "find needs a TEXT"},
      {{"find", ""}, "find needs a TEXT"},
      {{"find", "hotel", "zurich"}, "find looks for one TEXT"},
      {{"find", "hotel", "--area", "cities"}, "unknown AREA cities"},
      {{"find", "hotel", "--area"}, "option --area needs a value"},
      {{"find", "hotel", "--area="}, "unknown AREA \n"},
  };
  for (const auto& c : cases) {
    const Ran result = run(folder.path(), c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // Relative names such as a and b would have appeared here, so this shows that a rejected backup
  // creates nothing.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(FolderTools, WhileTheScreensRunThereEachCommandSaysTheFileIsLocked) {
  e2e::TmuxSession s(e2e::shell_command(ZT_PROGRAM));
  std::filesystem::copy_file(ZT_HELP_FILE, s.directory() / "ZORVANTE.HLP");
  // The commands must wait until a screen is up, because before that the program may not hold its
  // locks yet. Either screen will do as the first one.
  ASSERT_TRUE(s.wait_for_text("SPEC FILE MAINTENANCE", 10s) || s.wait_for_text("MAIN MENU", 1s))
      << s.screen();
  TempDirectory elsewhere;
  // The error text is compared whole, so a command must stop at the first locked file and not
  // report one after another. That file differs because find starts with PHONE.DAT, while backup
  // and check start with CITY.DAT.
  const struct {
    std::vector<std::string> args;
    std::string told;
  } cases[] = {
      {{"backup", (elsewhere / "backup").string()},
       "zorvante: CITY.DAT: FILE IS ALREADY LOCKED: nothing was written\n"},
      {{"find", "zurich"}, "zorvante: PHONE.DAT: FILE IS ALREADY LOCKED\n"},
      {{"check"}, "zorvante: CITY.DAT: FILE IS ALREADY LOCKED\n"},
      {{"check", "--repair"}, "zorvante: CITY.DAT: FILE IS ALREADY LOCKED\n"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const Ran ran = run(s.directory(), c.args);
    // The limit is wide enough for a slow start of the process but still catches a command that
    // waits for the lock to be released.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "told at once";
    EXPECT_EQ(ran.status, 1) << c.args[0];
    EXPECT_EQ(ran.err, c.told);
  }
  // The lock is met before the destination is made, so no half-made backup is left.
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "backup"));
  // If the screens had ended, the locks would have gone with them and the refusals would prove
  // nothing.
  EXPECT_FALSE(s.exited());
}

}  // namespace
}  // namespace zt
