// The real program in a real terminal (tmux, 80x25), used as a person would: the first run in an
// empty directory, walking the menu tree, the hidden master-data key, Exit, and the start-up
// stop messages for files that cannot be opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;
using namespace std::chrono_literals;

const char* const kDataFiles[] = {"FFCLUBS.DAT",  "PHONE.DAT",    "EXPENSE.DAT", "X_REF.DAT",
                                  "TSKFILE.DAT",  "LOG.DAT",      "CITY.DAT",    "MILEAGE.DAT",
                                  "USR_CITY.DAT", "SPECFILE.DAT", "USR_CITY.MEM"};

std::string program_command(const std::string& prefix = "") {
  return e2e::shell_command(ZT_PROGRAM, prefix);
}

void copy_help_file(const fs::path& dir) {
  fs::copy_file(ZT_HELP_FILE, dir / "ZORVANTE.HLP", fs::copy_options::overwrite_existing);
}
// The session's folder holds the help file before the program starts, so the program keeps
// its records there.
const TmuxSession::Options kInItsFolder{.prepare = copy_help_file};

// Start-up until the main menu: a directory without a settings record first shows the settings
// form, which Esc leaves without writing anything.
void reach_main_menu(TmuxSession& session) {
  ASSERT_TRUE(session.wait_for_text("ZORVAN-TELI", 10s)) << session.screen();
  if (session.wait_for_text("SPEC FILE MAINTENANCE", 500ms)) session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text("MAIN MENU", 10s)) << session.screen();
}

// A directory in which a first run created every file and was left at once.
void run_once(TmuxSession& setup) {
  reach_main_menu(setup);
  setup.send_keys({"Escape"});
  ASSERT_TRUE(setup.wait_for_text("exit=0")) << setup.screen();
}

TEST(ProgramInTmux, FirstRunCreatesEveryFileAndShowsTheMainMenu) {
  TmuxSession session(program_command(), kInItsFolder);
  // No settings record yet: the settings form comes first, the main menu after it.
  ASSERT_TRUE(session.wait_for_text("SPEC FILE MAINTENANCE", 10s)) << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text("MAIN MENU", 10s)) << session.screen();
  EXPECT_TRUE(session.wait_for_text("Travel Guide"));
  EXPECT_TRUE(session.alternate_screen());
  for (const char* name : kDataFiles) {
    EXPECT_TRUE(fs::exists(session.directory() / name)) << name;
  }
  session.send_keys({"End", "Enter"});  // "Exit"
  ASSERT_TRUE(session.wait_for_text("exit=0")) << session.screen();
  EXPECT_FALSE(session.alternate_screen());
  for (const auto& entry : fs::directory_iterator(session.directory())) {
    const auto name = entry.path().filename().string();
    EXPECT_EQ(name.find("-journal"), std::string::npos) << "left beside the data: " << name;
  }
}

struct SubMenu {
  int downs;          // presses of Down from "Travel Guide"
  const char* title;  // a title line of the submenu
};

TEST(ProgramInTmux, WalksEveryMenuAndBack) {
  TmuxSession session(program_command(), kInItsFolder);
  reach_main_menu(session);
  const SubMenu kSubMenus[] = {{0, "TRAVEL  GUIDE"},       {3, "TRAVEL VENDOR PARTNERSHIPS"},
                               {6, "TASK LIST MAIN MENU"}, {7, "UTILITY  MENU"},
                               {8, "REPORT MENU"},         {9, "FILE MAINTENANCE MENU"}};
  for (const SubMenu& sub : kSubMenus) {
    session.send_keys({"Home"});
    for (int i = 0; i < sub.downs; ++i) session.send_keys({"Down"});
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text(sub.title)) << sub.title << "\n" << session.screen();
    session.send_keys({"Escape"});
    ASSERT_TRUE(session.wait_for_text_gone(sub.title)) << session.screen();
    ASSERT_TRUE(session.wait_for_text("MAIN MENU"));
  }
  // Second level: the distances menu under the utilities, the labels menu under the reports.
  session.send_keys({"Home", "Up", "Up", "Up", "Up", "Enter"});  // Utilities, by wrapping up
  ASSERT_TRUE(session.wait_for_text("UTILITY  MENU")) << session.screen();
  session.send_keys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(session.wait_for_text("DISTANCES BETWEEN CITIES")) << session.screen();
  session.send_keys({"Escape", "Escape"});
  ASSERT_TRUE(session.wait_for_text_gone("UTILITY  MENU")) << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text("exit=0")) << session.screen();
}

TEST(ProgramInTmux, AltFOpensTheMasterMenuOnlyInTheTravelGuide) {
  TmuxSession session(program_command(), kInItsFolder);
  reach_main_menu(session);
  session.send_bytes(
      "\x1b"
      "f");  // Alt-F in the main menu: nothing
  ::usleep(300'000);
  EXPECT_EQ(session.screen().find("Factory Menu"), std::string::npos) << session.screen();
  session.send_keys({"Home", "Enter"});
  ASSERT_TRUE(session.wait_for_text("TRAVEL  GUIDE")) << session.screen();
  session.send_bytes("\x1b[102;3u");  // Alt-F in the kitty form
  ASSERT_TRUE(session.wait_for_text("Factory Menu")) << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text_gone("Factory Menu")) << session.screen();
  EXPECT_TRUE(session.wait_for_text("TRAVEL  GUIDE"));
  session.send_bytes("\x1c");  // Ctrl-\ stands in for Ctrl-Esc
  ASSERT_TRUE(session.wait_for_text_gone("TRAVEL  GUIDE")) << session.screen();
  session.send_bytes("\x1b[27;5u");  // Ctrl-Esc in the main menu ends the program
  ASSERT_TRUE(session.wait_for_text("exit=0")) << session.screen();
}

TEST(ProgramInTmux, MissingMemoFileStopsTheProgram) {
  TmuxSession setup(program_command(), kInItsFolder);
  run_once(setup);
  fs::remove(setup.directory() / "USR_CITY.MEM");

  TmuxSession session("cd " + setup.directory().string() + " && " + program_command());
  ASSERT_TRUE(session.wait_for_text("Cannot Open Memo File for USR_CITY.DAT", 10s))
      << session.screen();
  EXPECT_TRUE(session.wait_for_text("Press Esc to quit program, Enter to continue"));
  session.send_keys({"Enter"});  // shown again: the file still cannot be opened
  ::usleep(300'000);
  EXPECT_TRUE(session.wait_for_text("Cannot Open Memo File for USR_CITY.DAT")) << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text("exit=3")) << session.screen();
  EXPECT_FALSE(fs::exists(setup.directory() / "USR_CITY.MEM")) << "never created silently";
}

TEST(ProgramInTmux, AFileThatIsNoDataFileStopsTheProgram) {
  TmuxSession setup(program_command(), kInItsFolder);
  run_once(setup);
  std::ofstream(setup.directory() / "PHONE.DAT", std::ios::trunc) << "not a data file\n";

  TmuxSession session("cd " + setup.directory().string() + " && " + program_command());
  // The stop window shows the first 46 characters of the message.
  ASSERT_TRUE(session.wait_for_text("'Cannot Open PHONE.DAT - Error: INVALID DATA FI'", 10s))
      << session.screen();
  session.send_bytes("\x11");  // Ctrl-Q ends the program too
  ASSERT_TRUE(session.wait_for_text("exit=3")) << session.screen();
}

TEST(ProgramInTmux, ASecondCopyIsRefusedInFullBeforeTheScreensStart) {
  TmuxSession first(program_command(), kInItsFolder);
  reach_main_menu(first);
  // Wide enough for the whole message on one line.
  TmuxSession second("cd " + first.directory().string() + " && " + program_command(),
                     {.cols = 160});
  ASSERT_TRUE(second.wait_for_text("exit=1", 10s)) << second.screen();
  EXPECT_TRUE(second.wait_for_text("zorvante: the records in " + first.directory().string() +
                                   " are in use by another copy of the program"))
      << second.screen();
  EXPECT_EQ(second.screen().find("Cannot Open"), std::string::npos) << second.screen();
  EXPECT_EQ(second.format("#{alternate_on}"), "0") << "the terminal was never taken over";
  // The first copy goes on as before.
  first.send_keys({"Home", "Enter"});
  ASSERT_TRUE(first.wait_for_text("TRAVEL  GUIDE")) << first.screen();
  first.send_keys({"Escape", "Escape"});
  ASSERT_TRUE(first.wait_for_text("exit=0")) << first.screen();
}

TEST(ProgramInTmux, AReadOnlyFileIsRefusedForAnOrdinaryUser) {
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root to switch to an ordinary user";
  }
  TmuxSession setup(program_command(), kInItsFolder);
  run_once(setup);
  const fs::path dir = setup.directory();
  fs::permissions(dir, fs::perms::all);
  for (const auto& entry : fs::directory_iterator(dir)) {
    fs::permissions(entry.path(), fs::perms::all);
  }
  fs::permissions(dir / "LOG.DAT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  TmuxSession session("cd " + dir.string() + " && " +
                      program_command("setpriv --reuid=65534 --regid=65534 --clear-groups "));
  ASSERT_TRUE(session.wait_for_text("Cannot Open LOG.DAT - Error: ACCESS DENIED", 10s))
      << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text("exit=3")) << session.screen();
}

TEST(ProgramInTmux, TerminatedFromOutsideItClosesItsFilesAndGivesTheTerminalBack) {
  TmuxSession session(program_command(), kInItsFolder);
  reach_main_menu(session);
  const pid_t pid = e2e::program_pid(ZT_PROGRAM, session.directory());
  ASSERT_NE(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(session.wait_for_text("exit=143")) << session.screen();
  EXPECT_FALSE(session.alternate_screen());
  for (const auto& entry : fs::directory_iterator(session.directory())) {
    EXPECT_EQ(entry.path().string().find("-journal"), std::string::npos) << entry.path();
  }
  // The files open as before in the next run.
  TmuxSession next("cd " + session.directory().string() + " && " + program_command());
  reach_main_menu(next);
  next.send_keys({"Escape"});
  EXPECT_TRUE(next.wait_for_text("exit=0")) << next.screen();
}

}  // namespace
}  // namespace zt
