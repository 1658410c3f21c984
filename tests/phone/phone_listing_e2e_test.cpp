// End to end in tmux: a newcomer's first run chooses LPT1 in the settings form, then prints
// the phone listing from the reports menu, and it lands in LPT1.PRN through the shipped map.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/support/file_contents.h"

namespace zt {
namespace {

using namespace std::chrono_literals;

TEST(PhoneListingEndToEnd, FirstRunChoosesLpt1AndTheListingLandsInItsFile) {
  e2e::TmuxSession run(std::string("cp ") + ZT_PORTS_MAP + " " + ZT_HELP_FILE + " . && exec " +
                       ZT_PROGRAM);
  ASSERT_TRUE(run.wait_for_text("SPEC FILE MAINTENANCE")) << run.screen();
  run.send_keys({"Enter", "Enter", "Enter"});  // LPT1 as shown, no history date, offset 0
  ASSERT_TRUE(run.wait_for_text("File Maintenance")) << run.screen();
  for (int i = 0; i < 8; ++i) run.send_keys({"Down"});
  run.send_keys({"Enter"});
  ASSERT_TRUE(run.wait_for_text("REPORT MENU")) << run.screen();
  run.send_keys({"Down", "Enter"});

  const std::filesystem::path listing = run.directory() / "LPT1.PRN";
  std::string printed;
  for (int i = 0; i < 50 && !printed.ends_with("\r\r"); ++i) {
    std::this_thread::sleep_for(100ms);
    printed = read_all(listing);
  }
  EXPECT_NE(printed.find("PHONE DIRECTORY"), std::string::npos) << printed;
  EXPECT_TRUE(printed.ends_with("--------------\n\r\r")) << printed;
  EXPECT_TRUE(run.wait_for_text("REPORT MENU")) << "back at the menu: " << run.screen();
}

}  // namespace
}  // namespace zt
