// The real program in a real terminal (tmux) meeting signals: each signal that ends it gives
// the terminal back and leaves its files whole; SIGPIPE and SIGXFSZ do not end it, and a write
// past the file-size limit is an error the form reports while the program goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;
using namespace std::chrono_literals;

// The program under a shell that says whether the terminal settings came back unchanged and
// how the program ended, then keeps the pane to be read. `prefix` runs before the program.
std::string program_command(const std::string& prefix = "") {
  return "before=$(stty -g); " + prefix + ZT_PROGRAM +
         "; status=$?; "
         "if [ \"$before\" = \"$(stty -g)\" ]; then echo TTY-RESTORED; else echo TTY-CHANGED; fi; "
         "echo exit=$status; exec sleep 600";
}

// The session's folder holds the help file before the program starts, so the program keeps
// its records there.
const TmuxSession::Options kInItsFolder{
    .prepare = [](const fs::path& dir) { fs::copy_file(ZT_HELP_FILE, dir / "ZORVANTE.HLP"); }};

// A first run: the settings form saves LPT1 as offered, then the main menu waits.
void first_run_to_the_main_menu(TmuxSession& session) {
  ASSERT_TRUE(session.wait_for_text("SPEC FILE MAINTENANCE", 10s)) << session.screen();
  session.send_keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(session.wait_for_text("MAIN MENU", 10s)) << session.screen();
}

void expect_terminal_given_back(const TmuxSession& session, int exit_status) {
  ASSERT_TRUE(session.wait_for_text("exit=" + std::to_string(exit_status), 10s))
      << session.screen();
  EXPECT_TRUE(session.wait_for_text("TTY-RESTORED", 500ms)) << session.screen();
  EXPECT_FALSE(session.alternate_screen());
  EXPECT_EQ(session.format("#{cursor_flag}"), "1") << "cursor shown again";
}

std::string query(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string answer;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return answer;
}

// Every data file sound, nothing left half-written beside them, the settings record there.
void expect_files_intact(const fs::path& directory) {
  int data_files = 0;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("-journal"), std::string::npos) << "left beside the data: " << name;
    if (!name.ends_with(".DAT") && !name.ends_with(".MEM")) continue;
    ++data_files;
    EXPECT_EQ(query(entry.path(), "PRAGMA integrity_check"), "ok") << name;
  }
  EXPECT_EQ(data_files, 11);
  EXPECT_EQ(query(directory / "SPECFILE.DAT", "SELECT count(*) FROM records"), "1");
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndLeavesTheFilesWhole) {
  const int signal_number = GetParam();
  TmuxSession session(program_command(), kInItsFolder);
  first_run_to_the_main_menu(session);
  const pid_t pid = e2e::program_pid(ZT_PROGRAM, session.directory());
  ASSERT_NE(pid, 0);
  ASSERT_EQ(::kill(pid, signal_number), 0);
  expect_terminal_given_back(session, 128 + signal_number);
  expect_files_intact(session.directory());
  // The next run opens them as they were: the settings are there, so no settings form.
  TmuxSession next("cd " + session.directory().string() + " && " + program_command());
  ASSERT_TRUE(next.wait_for_text("MAIN MENU", 10s)) << next.screen();
  next.send_keys({"Escape"});
  expect_terminal_given_back(next, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

class IgnoredSignal : public ::testing::TestWithParam<int> {};

TEST_P(IgnoredSignal, LeavesTheProgramRunning) {
  TmuxSession session(program_command(), kInItsFolder);
  first_run_to_the_main_menu(session);
  const pid_t pid = e2e::program_pid(ZT_PROGRAM, session.directory());
  ASSERT_NE(pid, 0);
  ASSERT_EQ(::kill(pid, GetParam()), 0);
  // Still reading keys: into the travel guide and back, then out through the main menu.
  session.send_keys({"Home", "Enter"});
  ASSERT_TRUE(session.wait_for_text("TRAVEL  GUIDE")) << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text_gone("TRAVEL  GUIDE")) << session.screen();
  session.send_keys({"Escape"});
  expect_terminal_given_back(session, 0);
  expect_files_intact(session.directory());
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignal, ::testing::Values(SIGPIPE, SIGXFSZ),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(FileSizeLimit, AnAddPastItIsAnErrorTheFormReportsAndTheProgramGoesOn) {
  TmuxSession setup(program_command(), kInItsFolder);
  first_run_to_the_main_menu(setup);
  setup.send_keys({"Escape"});
  ASSERT_TRUE(setup.wait_for_text("exit=0")) << setup.screen();
  const fs::path directory = setup.directory();
  // No file may grow past the phone book's size now: adding to it must write past that.
  const auto limit = fs::file_size(directory / "PHONE.DAT");

  TmuxSession session("cd " + directory.string() + " && " +
                      program_command("prlimit --fsize=" + std::to_string(limit) + " "));
  ASSERT_TRUE(session.wait_for_text("MAIN MENU", 10s)) << session.screen();
  // File Maintenance, Phone Book: the book is empty, so the form for a first entry opens.
  session.send_keys({"Up", "Up", "Enter"});
  ASSERT_TRUE(session.wait_for_text("FILE MAINTENANCE MENU")) << session.screen();
  session.send_keys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(session.wait_for_text("Record will be Added")) << session.screen();
  session.send_text("Zimmer, Ada");
  session.send_keys({"Enter"});
  session.send_text("555-0101");
  session.send_keys({"C-j"});  // Ctrl-Enter: save
  // The form's write error (its wording is the record files' own; 32 characters show).
  ASSERT_TRUE(session.wait_for_text("'Error: ", 10s)) << session.screen();
  EXPECT_TRUE(session.wait_for_text("Press Esc to quit program, Enter to continue"));
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text_gone("'Error: ")) << session.screen();
  // Back in the list, then out of it and the menus: the program ends as it should.
  ASSERT_TRUE(session.wait_for_text_gone("Record will be Added")) << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text_gone("PHONE BOOK MAINTENANCE")) << session.screen();
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text_gone("FILE MAINTENANCE MENU")) << session.screen();
  session.send_keys({"Escape"});
  expect_terminal_given_back(session, 0);
  expect_files_intact(directory);
}

}  // namespace
}  // namespace zt
