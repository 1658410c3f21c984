// The master data in the real program in tmux, on the shipped files: Alt-F in the travel guide's
// menu, the City File, a hotel in Boston added there and found at once in Hotel Information.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace zt {
namespace {

using e2e::TmuxSession;
using namespace std::chrono_literals;

// CITY.DAT and MILEAGE.DAT built from the seeds as a first `make run` does, then the program.
std::string program_on_shipped_data() {
  return e2e::shell_command(ZT_PROGRAM,
                            std::string(ZT_LOADER) + " " + ZT_MASTER_DIR + " . > /dev/null && ");
}

TEST(MasterDataInTmux, AHotelAddedInTheCityFileIsListedInHotelInformation) {
  TmuxSession s(program_on_shipped_data());
  std::filesystem::copy_file(ZT_HELP_FILE, s.directory() / "ZORVANTE.HLP");
  // Building the master data comes first; a sanitizer build takes many seconds for it.
  ASSERT_TRUE(s.wait_for_text("ZORVAN-TELI", 60s)) << s.screen();
  if (s.wait_for_text("SPEC FILE MAINTENANCE", 5s)) {
    s.send_keys({"Escape"});
    ASSERT_GONE(s, "SPEC FILE MAINTENANCE");
  }
  ASSERT_SHOWN(s, "MAIN MENU");

  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  s.send_bytes("\x1b[102;3u");  // Alt-F
  ASSERT_SHOWN(s, "Factory Menu");
  s.send_keys({"Enter"});  // City File
  ASSERT_SHOWN(s, "ZORVAN-TELI MAINTENANCE");

  s.send_keys({"IC"});  // Ins
  ASSERT_SHOWN(s, "ZORV-NIX CITY MAINTENANCE");
  ASSERT_SHOWN(s, "Record will be Added");
  s.send_text("H");
  s.send_keys({"Enter"});
  s.send_text("Boston");
  s.send_keys({"Enter"});
  s.send_text("MA");  // the state moves on by itself when full
  s.send_text("USA");
  s.send_keys({"Enter"});
  s.send_text("Harbor Hotels");
  s.send_keys({"Enter"});
  s.send_text("4*");
  s.send_keys({"Enter"});
  s.send_text("250");      // the price moves on by itself at its third digit
  s.send_keys({"Enter"});  // no rating date
  s.send_text("Rowes Wharf, on the water");
  s.send_keys({"Enter", "Enter", "Enter"});
  ASSERT_GONE(s, "ZORV-NIX CITY MAINTENANCE");
  // The list is rebuilt on the new record.
  ASSERT_SHOWN(s, "Boston              Harbor Hotels       MA USA 4*");
  s.send_keys({"Escape"});
  ASSERT_GONE(s, "ZORVAN-TELI MAINTENANCE");
  ASSERT_SHOWN(s, "Factory Menu");
  s.send_keys({"Escape"});
  ASSERT_GONE(s, "Factory Menu");
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");

  s.send_keys({"Down", "Enter"});  // Hotel Information
  ASSERT_SHOWN(s, "HOTEL INFORMATION");
  s.send_text("Bost");
  std::this_thread::sleep_for(800ms);  // the list searches after half a second of quiet
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "Hotel Chain: Harbor Hotels");
  ASSERT_SHOWN(s, "Rowes Wharf, on the water");
  s.send_keys({"Escape"});
  ASSERT_GONE(s, "HOTEL INFORMATION");
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"End", "Enter"});
  ASSERT_SHOWN(s, "exit=0");
}

}  // namespace
}  // namespace zt
