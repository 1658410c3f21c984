// The phone book in the real program in tmux, as a person uses it: add two entries, find one by
// typing its name, change its number, delete it, and look the other up on-line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace zt {
namespace {

using e2e::TmuxSession;
using namespace std::chrono_literals;

std::string program_command() {
  return e2e::shell_command(ZT_PROGRAM);
}

// The form is up and reading keys: typed text goes into it, not into the list's locator.
void add_entry(TmuxSession& s, std::string_view name, std::string_view phone) {
  s.send_keys({"IC"});
  ASSERT_SHOWN(s, "Record will be Added");
  s.send_text(name);
  s.send_keys({"Enter"});
  s.send_text(phone);
  s.send_keys({"C-j"});  // Ctrl-Enter: save
  ASSERT_TRUE(s.wait_for_text_gone("Record will be Added", 10s)) << s.screen();
  ASSERT_SHOWN(s, name);
}

TEST(PhoneBookInTmux, AddFindChangeDeleteAndLookUp) {
  TmuxSession s(program_command(), {.prepare = [](const std::filesystem::path& dir) {
                  std::filesystem::copy_file(ZT_HELP_FILE, dir / "ZORVANTE.HLP");
                }});
  ASSERT_SHOWN(s, "ZORVAN-TELI");
  if (s.wait_for_text("SPEC FILE MAINTENANCE", 2s)) s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");

  // File Maintenance, Phone Book: the book is empty, so the form for a first entry opens.
  s.send_keys({"Up", "Up", "Enter"});
  ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
  s.send_keys({"Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "Record will be Added");
  s.send_text("Zimmer, Ada");
  s.send_keys({"Enter"});
  s.send_text("555-0101");
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for_text_gone("Record will be Added", 10s)) << s.screen();
  ASSERT_SHOWN(s, "(INS to add, DEL to delete, ENTER to select)");
  ASSERT_SHOWN(s, "Zimmer, Ada");
  add_entry(s, "Adams, Bob", "555-0202");

  // Typing the start of the name moves the bar; Enter opens that entry for a change.
  s.send_text("zim");
  std::this_thread::sleep_for(800ms);  // the list searches after half a second of quiet
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "Record will be Changed");
  EXPECT_TRUE(s.screen().find("Name    :Zimmer, Ada") != std::string::npos) << s.screen();
  s.send_keys({"Enter", "End"});
  s.send_text("9");
  s.send_keys({"C-j"});
  ASSERT_TRUE(s.wait_for_text_gone("Record will be Changed", 10s)) << s.screen();
  ASSERT_SHOWN(s, "555-01019");

  // Del on the changed entry (the bar is on it), confirmed with Enter.
  s.send_keys({"DC"});
  ASSERT_SHOWN(s, "Press Enter to Delete");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text_gone("Zimmer, Ada", 10s)) << s.screen();
  EXPECT_SHOWN(s, "Adams, Bob");

  // Back to the main menu and into the on-line phone book.
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"Home", "Down", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "ONLINE PHONE BOOK");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("Name:       Adams, Bob", 10s)) << s.screen();
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"End", "Enter"});
  ASSERT_SHOWN(s, "exit=0");
}

}  // namespace
}  // namespace zt
