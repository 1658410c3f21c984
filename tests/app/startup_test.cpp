// Start-up on a headless screen: the first run creates every file, and files that cannot be
// opened stop the program with their messages, again after Enter, until Esc ends it.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/terminal/keys.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

const char* const kCreatedFiles[] = {"FFCLUBS.DAT",  "PHONE.DAT",    "EXPENSE.DAT", "X_REF.DAT",
                                     "TSKFILE.DAT",  "LOG.DAT",      "CITY.DAT",    "MILEAGE.DAT",
                                     "USR_CITY.DAT", "USR_CITY.MEM", "SPECFILE.DAT"};

// A scenario that leaves the opening to the program itself, after `prepare` ran.
Scenario::Options run_whole_program(std::function<void(const fs::path&)> prepare = {}) {
  return {.prepare = std::move(prepare), .open_files = false};
}

// Every data file made once, as a first run leaves them.
void make_all_files(const fs::path& dir) {
  G_OPENFILES(dir);
  close_data_files();
}

TEST(Startup, FirstRunCreatesEveryFileThenShowsTheMainMenu) {
  Scenario s(run_whole_program());
  int status = -1;
  s.keys({key::kEsc, key::kEsc});
  s.run([&] { status = run_program(s.dir()); });
  EXPECT_EQ(status, 0);
  for (const char* name : kCreatedFiles) EXPECT_TRUE(fs::exists(s.dir() / name)) << name;
}

TEST(Startup, MissingMemoFileStopsAgainAfterEnterAndEndsOnEsc) {
  Scenario s(run_whole_program([](const fs::path& dir) {
    make_all_files(dir);
    fs::remove(dir / "USR_CITY.MEM");
    fs::remove(dir / "SPECFILE.DAT");
  }));
  int status = -1;
  s.keys({key::kEnter});
  EXPECT_FALSE(s.run([&] { status = run_program(s.dir()); }));
  // The first 46 characters of the message, quoted; no separator before the error text.
  EXPECT_TRUE(s.shows("'Cannot Open Memo File for USR_CITY.DATMEMO FIL'")) << s.screen_text();
  EXPECT_TRUE(s.shows("Press Esc to quit program, Enter to continue"));

  Scenario again(run_whole_program([](const fs::path& dir) {
    make_all_files(dir);
    fs::remove(dir / "USR_CITY.MEM");
    fs::remove(dir / "SPECFILE.DAT");
  }));
  again.keys({key::kEnter, key::kEnter, key::kEsc});
  EXPECT_TRUE(again.run([&] { status = run_program(again.dir()); }));
  EXPECT_NE(status, 0);
  EXPECT_FALSE(fs::exists(again.dir() / "USR_CITY.MEM")) << "a memo file is never made up";
  EXPECT_FALSE(fs::exists(again.dir() / "SPECFILE.DAT")) << "no later file is opened";
}

TEST(Startup, AFileThatIsNoDataFileStopsTheRunBeforeTheNextFile) {
  Scenario s(run_whole_program([](const fs::path& dir) {
    std::ofstream(dir / "PHONE.DAT") << "just some text, not a data file\n";
  }));
  int status = -1;
  s.keys({key::kEnter, key::ctrl('Q')});
  EXPECT_TRUE(s.run([&] { status = run_program(s.dir()); }));
  EXPECT_NE(status, 0);
  EXPECT_TRUE(fs::exists(s.dir() / "FFCLUBS.DAT"));
  EXPECT_FALSE(fs::exists(s.dir() / "EXPENSE.DAT"));
  std::ifstream kept(s.dir() / "PHONE.DAT");
  std::string first_line;
  std::getline(kept, first_line);
  EXPECT_EQ(first_line, "just some text, not a data file") << "never adopted or overwritten";
}

TEST(Startup, StopMessageShowsTheOpenErrorText) {
  Scenario s(run_whole_program([](const fs::path& dir) {
    std::ofstream(dir / "PHONE.DAT") << "just some text, not a data file\n";
  }));
  EXPECT_FALSE(s.run([&] { run_program(s.dir()); }));
  EXPECT_TRUE(s.shows("'Cannot Open PHONE.DAT - Error: INVALID DATA FI'")) << s.screen_text();
}

// A data file that is a symbolic link to nothing stops the run with its own error; the link is
// never replaced by an empty file.
TEST(Startup, ALinkToNothingStopsWithItsOwnError) {
  Scenario s(run_whole_program([](const fs::path& dir) {
    fs::create_symlink(dir / "moved-away" / "PHONE.DAT", dir / "PHONE.DAT");
  }));
  s.keys({key::kEnter, key::kEsc});
  EXPECT_TRUE(s.run([&] { run_program(s.dir()); }));
  EXPECT_TRUE(fs::is_symlink(s.dir() / "PHONE.DAT"));
  Scenario shown(run_whole_program([](const fs::path& dir) {
    fs::create_symlink(dir / "moved-away" / "PHONE.DAT", dir / "PHONE.DAT");
  }));
  EXPECT_FALSE(shown.run([&] { run_program(shown.dir()); }));
  EXPECT_TRUE(shown.shows("'Cannot Open PHONE.DAT - Error: BROKEN LINK'")) << shown.screen_text();
}

// The help of a run: the data folder's own help file, else the installed one, else the help
// window says it cannot be found, and the program goes on.
TEST(Startup, HelpComesFromTheDataFolderElseFromTheInstalledShareFolder) {
  const struct {
    const char* what;
    bool own_help;                // the data folder holds a help file
    const char* installed;        // the installed help file ("" for none)
    std::string_view first_line;  // what the help window shows first
  } cases[] = {
      {"own file first", true, "/nowhere/ZORVANTE.HLP", "USING THE MENUS"},
      {"installed file", false, ZT_HELP_FILE, "USING THE MENUS"},
      {"installed file missing", false, "/nowhere/ZORVANTE.HLP", "Help file cannot be found"},
      {"nothing installed", false, "", "Help file cannot be found"},
  };
  for (const auto& c : cases) {
    Scenario s(run_whole_program([&](const fs::path& dir) {
      if (!c.own_help) fs::remove(dir / "ZORVANTE.HLP");
    }));
    s.keys({key::kEsc, key::kF1});  // past the first run's settings form; F1 on the main menu
    EXPECT_FALSE(s.run([&] { run_program(s.dir(), c.installed); })) << c.what;
    EXPECT_TRUE(s.shows(c.first_line)) << c.what << "\n" << s.screen_text();
  }
}

}  // namespace
}  // namespace zt
