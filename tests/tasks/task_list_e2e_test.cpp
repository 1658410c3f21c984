// The task list in the real program in tmux, as a person uses it: add two tasks, mark one done
// through Update Task Status, and print the management report to the port's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/support/file_contents.h"

namespace zt {
namespace {

using e2e::TmuxSession;
using namespace std::chrono_literals;

// Types a new task into the form that is up and saves it with Ctrl-Enter.
void type_task(TmuxSession& s, std::string_view desc, std::string_view priority,
               std::string_view estimate) {
  ASSERT_SHOWN(s, "Record will be Added");
  s.send_text(desc);
  s.send_keys({"Enter"});
  s.send_text(priority);
  s.send_keys({"Enter"});
  s.send_text(estimate);
  s.send_keys({"C-j"});  // Ctrl-Enter: save
  ASSERT_TRUE(s.wait_for_text_gone("Record will be Added", 10s)) << s.screen();
}

TEST(TaskListInTmux, AddTasksMarkOneDoneAndPrintTheManagementReport) {
  TmuxSession s(std::string("cp ") + ZT_PORTS_MAP + " " + ZT_HELP_FILE + " . && exec " +
                ZT_PROGRAM);
  ASSERT_SHOWN(s, "SPEC FILE MAINTENANCE");
  s.send_keys({"Enter", "Enter", "Enter"});  // LPT1 as shown, no history date, offset 0
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"Home", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "TASK LIST MAIN MENU");

  // Task Maintenance on an empty list opens the form for a first task at once.
  s.send_keys({"Enter"});
  type_task(s, "book hotel in oslo", "A", "2.5");
  ASSERT_SHOWN(s, "BOOK HOTEL IN OSLO");
  s.send_keys({"IC"});
  type_task(s, "file expenses", "b", "12.5");
  ASSERT_SHOWN(s, "FILE EXPENSES");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "TASK LIST MAIN MENU");

  // Update Task Status: the second task gets its completion date and hours.
  s.send_keys({"Down", "Enter"});
  ASSERT_SHOWN(s, "(press ENTER to select, ESC to exit)");
  s.send_keys({"Down", "Enter"});
  ASSERT_SHOWN(s, "Date Complete");
  s.send_text("1/15/2026");
  s.send_keys({"Enter"});
  s.send_text("14.25");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text_gone("Date Complete", 10s)) << s.screen();
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "TASK LIST MAIN MENU");

  // Management Report, the item below.
  s.send_keys({"Down", "Enter"});
  const std::filesystem::path listing = s.directory() / "LPT1.PRN";
  std::string printed;
  for (int i = 0; i < 100 && !printed.ends_with("\r\r\r"); ++i) {
    std::this_thread::sleep_for(100ms);
    printed = read_all(listing);
  }
  ASSERT_TRUE(printed.ends_with("\r\r\r")) << printed << s.screen();
  EXPECT_NE(printed.find("MANAGEMENT REPORT                     Task List"), std::string::npos);
  const std::size_t hotel = printed.find("\rBOOK HOTEL IN OSLO              A");
  const std::size_t expenses = printed.find(
      "\rFILE EXPENSES                   b         1/15/2026              12.50     14.25\n\r");
  EXPECT_NE(hotel, std::string::npos) << printed;
  EXPECT_NE(expenses, std::string::npos) << printed;
  EXPECT_LT(hotel, expenses) << "the open task first, the finished one after it";
  ASSERT_SHOWN(s, "Printed to LPT1 (LPT1.PRN)");
}

}  // namespace
}  // namespace zt
