// The travel guide in the real program in tmux, on the shipped master data: an airport found by
// typing the start of its city, and a note on a city written, kept across a restart of the
// program and read back in the guide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace zt {
namespace {

using e2e::TmuxSession;
using namespace std::chrono_literals;

// CITY.DAT and MILEAGE.DAT built from the seeds as a first `make run` does; then the program,
// and once the test has pressed Enter after its end, the program again in the same folder.
std::string two_runs_command() {
  const std::string program = ZT_PROGRAM;
  return std::string(ZT_LOADER) + " " + ZT_MASTER_DIR + " . > /dev/null && " + program +
         "; echo first run ended; read line; " + program + "; echo exit=$?; exec sleep 600";
}

// Past the settings form that a folder without settings opens first, to the main menu.
void to_main_menu(TmuxSession& s) {
  ASSERT_SHOWN(s, "ZORVAN-TELI");
  if (s.wait_for_text("SPEC FILE MAINTENANCE", 5s)) {
    s.send_keys({"Escape"});
    // A key sent right after a lone Esc could reach the program with it as one sequence.
    ASSERT_TRUE(s.wait_for_text_gone("SPEC FILE MAINTENANCE", 10s)) << s.screen();
  }
  ASSERT_SHOWN(s, "MAIN MENU");
}

TEST(TravelGuideInTmux, AnAirportByItsCityAndANoteKeptAcrossARestart) {
  TmuxSession s(two_runs_command());
  std::filesystem::copy_file(ZT_HELP_FILE, s.directory() / "ZORVANTE.HLP");
  // Building the master data comes first; a sanitizer build takes many seconds for it.
  ASSERT_TRUE(s.wait_for_text("ZORVAN-TELI", 60s)) << s.screen();
  to_main_menu(s);

  // Travel Guide, Airport Information: "Bost" and a pause find Boston; Enter shows its airport.
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  s.send_keys({"Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "AIRPORT INFORMATION");
  s.send_text("Bost");
  std::this_thread::sleep_for(800ms);  // the list searches after half a second of quiet
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "Name: Logan Intl Airport  Airport Abbreviation: BOS");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");

  // File Maintenance, User City Information: no notes yet, so the form opens for the first.
  s.send_keys({"Up", "Up", "Enter"});
  ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "Record will be Added");
  s.send_text("boston");
  s.send_keys({"Enter"});
  s.send_text("mausa");  // state and country move on by themselves when full
  s.send_text("Logan is 20 minutes by taxi");
  s.send_keys({"C-j"});  // Ctrl-Enter: save
  ASSERT_TRUE(s.wait_for_text_gone("Record will be Added", 10s)) << s.screen();
  ASSERT_SHOWN(s, "BOSTON              MA  USA");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"End", "Enter"});
  ASSERT_SHOWN(s, "first run ended");

  // The program again: Travel Guide, User Notes on Cities finds the note in any case.
  s.send_keys({"Enter"});
  to_main_menu(s);
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  for (int i = 0; i < 8; ++i) s.send_keys({"Down"});
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "USER CITY INFORMATION");
  s.send_text("bos");
  std::this_thread::sleep_for(800ms);
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "Logan is 20 minutes by taxi");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"End", "Enter"});
  ASSERT_SHOWN(s, "exit=0");
}

}  // namespace
}  // namespace zt
