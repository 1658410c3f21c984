// End to end in tmux: a week's expenses entered in the real program as a person types them,
// its grand total on the screen as the amounts are completed, then the expense listing printed
// from the reports menu into the file LPT1 leads to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/support/file_contents.h"

namespace zt {
namespace {

using e2e::TmuxSession;
using namespace std::chrono_literals;

void enter(TmuxSession& s, std::string_view typed = {}) {
  if (!typed.empty()) s.send_text(typed);
  s.send_keys({"Enter"});
}

TEST(ExpensesInTmux, AWeekTypedInShowsItsGrandTotalAndPrintsInTheListing) {
  TmuxSession s(std::string("cp ") + ZT_PORTS_MAP + " " + ZT_HELP_FILE + " . && exec " +
                ZT_PROGRAM);
  ASSERT_SHOWN(s, "SPEC FILE MAINTENANCE");
  s.send_keys({"Enter", "Enter", "Enter"});  // LPT1 as shown, no history date, offset 0
  ASSERT_SHOWN(s, "MAIN MENU");

  // Expense Reporting: no week yet, so the sheet for a first one opens.
  s.send_keys({"Down", "Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "Record will be Added");
  enter(s, "12/28/26");
  enter(s, "Boston sales calls");
  enter(s, "Client dinner on Tuesday");
  enter(s, "12/28");
  enter(s, "12/29");
  for (int i = 0; i < 4; ++i) enter(s);
  enter(s, "M");
  enter(s, "T");
  for (int i = 0; i < 4; ++i) enter(s);
  // Day 1 down its column: breakfast, lunch, dinner, the first row's name and amount, air.
  enter(s, "12.50");
  ASSERT_SHOWN(s, "Grand Total      12.50");
  enter(s, "23.15");
  enter(s, "48.20");
  enter(s, "Taxi");
  enter(s, "18");
  enter(s, "412");
  enter(s);  // car
  enter(s, "189");
  for (int i = 0; i < 8; ++i) enter(s);  // on to the top of day 2
  enter(s, "9.75");
  enter(s, "1.15");
  ASSERT_SHOWN(s, "Grand Total     713.75");
  EXPECT_TRUE(s.wait_for_text("Total    : 702.85    10.90", 5s)) << s.screen();
  EXPECT_TRUE(s.wait_for_text("Taxi     :  18.00     0.00", 5s)) << s.screen();
  s.send_keys({"C-j"});  // Ctrl-Enter: save the week
  ASSERT_TRUE(s.wait_for_text_gone("Record will be Added", 10s)) << s.screen();
  ASSERT_SHOWN(s, "12/28/2026  Boston sales calls");

  // Back to the main menu, then Reports, Expense Listing.
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"Down", "Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "REPORT MENU");
  s.send_keys({"Down", "Down", "Down", "Down", "Enter"});

  const std::filesystem::path listing = s.directory() / "LPT1.PRN";
  std::string printed;
  for (int i = 0; i < 50 && !printed.ends_with("\n\r\r\r"); ++i) {
    std::this_thread::sleep_for(100ms);
    printed = read_all(listing);
  }
  EXPECT_NE(printed.find("EXPENSE REPORT LISTING"), std::string::npos) << printed;
  // Columns 4, 22 and 60: the week, its description (30) and the total (10, right-aligned).
  const std::string week = "   12/28/2026" + std::string(8, ' ') + "Boston sales calls" +
                           std::string(12 + 8, ' ') + "    713.75\n\r" +
                           "   Client dinner on Tuesday" + std::string(60 - 24, ' ') + "\r\n\n\r";
  EXPECT_TRUE(printed.ends_with(week + "\r\r")) << printed;
  EXPECT_TRUE(s.wait_for_text("REPORT MENU")) << "back at the menu: " << s.screen();
}

}  // namespace
}  // namespace zt
