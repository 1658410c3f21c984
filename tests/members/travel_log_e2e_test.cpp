// The travel log in the real program in tmux: a flight logged with both F2 look-ups, its
// points then read back in the membership inquiry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "tests/e2e/e2e_support.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;
using namespace std::chrono_literals;

// The program starts once the test has placed its data files and the "ready" mark.
std::string program_command() {
  return e2e::shell_command(ZT_PROGRAM, "while [ ! -f ready ]; do sleep 0.05; done; ");
}

// One airline programme and two city pairs from Boston, written before the program starts.
void place_data(const fs::path& dir) {
  RecordFile& programs = data_file(FileId::FFCLUBS);
  ASSERT_EQ(programs.create(dir), 0);
  programs.clear();
  programs.buffer().set_text(FFC::DESC, "Delta");
  programs.buffer().set_text(FFC::TYPE, "A");
  programs.buffer().set_text(FFC::MEMBER_NO, "D-1234");
  programs.buffer().set_number(FFC::BALANCE, 1000);
  programs.buffer().set_number(FFC::MIN_FLIGHT, 500);
  programs.buffer().set_number(FFC::BUS_MULT, 1.5);
  programs.buffer().set_number(FFC::FIRST_MULT, 2.0);
  ASSERT_EQ(programs.add(), 0);
  programs.close();

  RecordFile& pairs = data_file(FileId::MILEAGE);
  ASSERT_EQ(pairs.create(dir), 0);
  const struct {
    const char *to, *abbr;
    int miles;
  } kPairs[] = {{"CHICAGO", "ORD", 867}, {"DENVER", "DEN", 1754}};
  for (const auto& p : kPairs) {
    pairs.clear();
    pairs.buffer().set_text(MIL::FROM_CITY, "BOSTON");
    pairs.buffer().set_text(MIL::FROM_ABBR, "BOS");
    pairs.buffer().set_text(MIL::TO_CITY, p.to);
    pairs.buffer().set_text(MIL::TO_ABBR, p.abbr);
    pairs.buffer().set_number(MIL::MILES, p.miles);
    ASSERT_EQ(pairs.add(), 0);
  }
  pairs.close();

  fs::copy_file(ZT_HELP_FILE, dir / "ZORVANTE.HLP", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "ready") << "go\n";
}

TEST(TravelLogInTmux, AFlightLoggedWithBothLookUpsCreditsItsProgramme) {
  TmuxSession session(program_command());
  place_data(session.directory());
  ASSERT_TRUE(session.wait_for_text("ZORVAN-TELI", 10s)) << session.screen();
  if (session.wait_for_text("SPEC FILE MAINTENANCE", 1s)) session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text("MAIN MENU", 10s)) << session.screen();

  session.send_keys({"Down", "Down", "Enter"});  // "Travel Log": empty, so the form opens
  ASSERT_TRUE(session.wait_for_text("Record will be Added", 5s)) << session.screen();
  session.send_text("12/01/26");
  session.send_keys({"Enter"});
  session.send_text("Del");
  session.send_keys({"F2"});
  ASSERT_TRUE(session.wait_for_text("MEMBERSHIP MAINTENANCE")) << session.screen();
  session.send_keys({"Enter"});  // picks Delta
  ASSERT_TRUE(session.wait_for_text_gone("MEMBERSHIP MAINTENANCE")) << session.screen();
  session.send_text("221");
  session.send_keys({"Enter"});
  session.send_text("F");
  session.send_keys({"Enter"});
  session.send_text("boston");
  session.send_keys({"F2"});
  ASSERT_TRUE(session.wait_for_text("DISTANCES BETWEEN CITIES")) << session.screen();
  ASSERT_TRUE(session.wait_for_text("1,754")) << session.screen();
  session.send_keys({"Enter", "Down", "Enter"});  // From: as it is, Boston to Denver
  ASSERT_TRUE(session.wait_for_text_gone("DISTANCES BETWEEN CITIES")) << session.screen();
  ASSERT_TRUE(session.wait_for_text("DENVER")) << session.screen();
  session.send_keys({"Enter", "Enter"});  // the miles and the arrival city as filled in
  session.send_text("Y");
  ASSERT_TRUE(session.wait_for_text_gone("Record will be Added")) << session.screen();
  ASSERT_TRUE(session.wait_for_text("12/01/26")) << session.screen();  // the list again

  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_for_text("MAIN MENU")) << session.screen();
  session.send_keys({"Home", "Down", "Enter"});  // "Membership Inquiry"
  ASSERT_TRUE(session.wait_for_text("MEMBERSHIP INQUIRIES")) << session.screen();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("INQUIRY")) << session.screen();
  // 1,754 miles first class at 2.00 on a balance of 1,000.
  EXPECT_TRUE(session.wait_for_text("4,508")) << session.screen();
  EXPECT_TRUE(session.wait_for_text("D-1234"));
}

}  // namespace
}  // namespace zt
