// The partnerships in the real program in tmux: three links of two types added from File
// Maintenance, found again in the rent-a-car and hotel look-ups, and the cross-reference
// printed to the file port.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/support/file_contents.h"

namespace zt {
namespace {

using namespace std::chrono_literals;

TEST(PartnershipsEndToEnd, ThreeLinksFoundInTwoLookUpsAndPrinted) {
  e2e::TmuxSession run(std::string("cp ") + ZT_PORTS_MAP + " " + ZT_HELP_FILE + " . && exec " +
                       ZT_PROGRAM);
  ASSERT_TRUE(run.wait_for_text("SPEC FILE MAINTENANCE")) << run.screen();
  run.send_keys({"Enter", "Enter", "Enter"});  // LPT1, no history date, offset 0
  ASSERT_TRUE(run.wait_for_text("File Maintenance")) << run.screen();

  // File Maintenance, Travel Vendor Partnerships: the empty list opens the form at once.
  for (int i = 0; i < 9; ++i) run.send_keys({"Down"});
  run.send_keys({"Enter"});
  ASSERT_TRUE(run.wait_for_text("User City Information")) << run.screen();
  run.send_keys({"Down", "Down", "Enter"});
  const struct {
    const char *airline, *partner, *type;
  } links[] = {{"Delta", "Hertz", "c"}, {"Delta", "Hilton", "h"}, {"United", "Avis", "c"}};
  bool first = true;
  for (const auto& link : links) {
    if (!first) run.send_keys({"IC"});  // Ins
    first = false;
    ASSERT_TRUE(run.wait_for_text("Record will be Added")) << run.screen();
    run.send_text(link.airline);
    run.send_keys({"Enter"});
    run.send_text(link.partner);
    run.send_keys({"Enter"});
    run.send_text(link.type);  // the letter picks the type and moves on
    run.send_keys({"Enter", "Enter"});
    ASSERT_TRUE(run.wait_for_text_gone("Record will be Added")) << run.screen();
    ASSERT_TRUE(run.wait_for_text(link.partner)) << run.screen();
  }
  ASSERT_TRUE(run.wait_for_text("Avis")) << run.screen();
  run.send_keys({"Escape"});
  ASSERT_TRUE(run.wait_for_text("Spec File Maintenance")) << run.screen();
  run.send_keys({"Escape"});
  ASSERT_TRUE(run.wait_for_text("MAIN MENU")) << run.screen();

  // Travel Vendor Partnerships, Rent-A-Car Look Up: the two car partners, by partner.
  run.send_keys({"Home", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(run.wait_for_text("Rent-A-Car Look Up")) << run.screen();
  run.send_keys({"Down", "Enter"});
  ASSERT_TRUE(run.wait_for_text("LOOKUP BY RENT-A-CAR")) << run.screen();
  EXPECT_TRUE(run.wait_for_text("Avis                 United")) << run.screen();
  EXPECT_TRUE(run.wait_for_text("Hertz                Delta")) << run.screen();
  EXPECT_EQ(run.screen().find("Hilton"), std::string::npos) << run.screen();
  run.send_keys({"Escape"});
  ASSERT_TRUE(run.wait_for_text("Hotel/Motel Look Up")) << run.screen();
  run.send_keys({"Down", "Enter"});
  ASSERT_TRUE(run.wait_for_text("LOOKUP BY HOTEL")) << run.screen();
  EXPECT_TRUE(run.wait_for_text("Hilton               Delta")) << run.screen();
  EXPECT_EQ(run.screen().find("Hertz"), std::string::npos) << run.screen();
  run.send_keys({"Escape"});
  ASSERT_TRUE(run.wait_for_text_gone("LOOKUP BY HOTEL")) << run.screen();
  run.send_keys({"Escape"});
  ASSERT_TRUE(run.wait_for_text("MAIN MENU")) << run.screen();

  // Reports, FF Club X-Ref Report, to LPT1.PRN through the shipped map.
  run.send_keys({"Home"});
  for (int i = 0; i < 8; ++i) run.send_keys({"Down"});
  run.send_keys({"Enter"});
  ASSERT_TRUE(run.wait_for_text("REPORT MENU")) << run.screen();
  for (int i = 0; i < 6; ++i) run.send_keys({"Down"});
  run.send_keys({"Enter"});
  const std::filesystem::path listing = run.directory() / "LPT1.PRN";
  std::string printed;
  for (int i = 0; i < 50 && !printed.ends_with("\n\r\r\r"); ++i) {
    std::this_thread::sleep_for(100ms);
    printed = read_all(listing);
  }
  EXPECT_NE(printed.find("FREQUENT FLIER CLUB CROSS-REF"), std::string::npos) << printed;
  const std::size_t hertz = printed.find("   Delta                Hertz                C\n\r");
  const std::size_t hilton = printed.find("   Delta                Hilton               H\n\r");
  const std::size_t avis = printed.find("   United               Avis                 C\n\r");
  EXPECT_NE(hertz, std::string::npos) << printed;
  EXPECT_LT(hertz, hilton) << printed;
  EXPECT_LT(hilton, avis) << printed;
  EXPECT_NE(avis, std::string::npos) << printed;
  EXPECT_TRUE(run.wait_for_text("REPORT MENU")) << "back at the menu: " << run.screen();
}

}  // namespace
}  // namespace zt
