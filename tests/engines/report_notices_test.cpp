// What a report tells the user: the bottom row while it prints and where the listing went
// until the next key, "Printing failed: ..." and the port map's problems in a message window
// that never ends the program, and printers that stop taking the listing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "printing/processes_in.h"
#include "printing/stepping_clock.h"
#include "services/screen/stop_message.h"
#include "services/terminal/keys.h"
#include "tests/engines/report_fixture.h"

namespace zt {
namespace {

using test::kDeviceReport;
using test::kPrinterReport;
using test::ReportEngineTest;

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ReportNotices : public ReportEngineTest {
 protected:
  std::string bottom_row() { return trimmed(console.text(25, 1, 80)); }
  // A spooler script for LPT2.
  void make_spooler(const std::string& body) {
    const std::filesystem::path script = dir.path() / "spool.sh";
    std::ofstream(script) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(script, std::filesystem::perms(0755));
    data.port = "LPT2";
  }
  // The spooler and what it started work in the test's directory.
  bool spooler_ended() { return test::all_ended_in(dir.path()); }
};

TEST_F(ReportNotices, TheBottomRowSaysWhereTheListingGoesAndWentUntilTheNextKey) {
  struct Case {
    const char* what;
    const char* port;
    std::vector<int> keys;
    std::string printing;
    std::string after;
  };
  const std::string spooler = (dir.path() / "spool.sh").string();
  const Case cases[] = {
      {"to a file",
       "LPT1",
       {},
       "Printing to LPT1 (LPT1.PRN)   Ctrl-Esc stops it",
       "Printed to LPT1 (LPT1.PRN)"},
      {"to a spooler",
       "LPT2",
       {},
       "Printing to LPT2 (" + spooler + ")   Ctrl-Esc stops it",
       "Printed to LPT2 (" + spooler + ")"},
      {"stopped",
       "LPT1",
       {key::kCtrlEsc},
       "Printing to LPT1 (LPT1.PRN)   Ctrl-Esc stops it",
       "Stopped printing to LPT1 (LPT1.PRN)"},
  };
  make_spooler("cat > /dev/null\n");
  add_people(3);
  for (const Case& c : cases) {
    data.port = c.port;
    std::string while_printing;
    data.on_next = [&] { while_printing = bottom_row(); };
    for (int k : c.keys) console.keys({k});
    screen.show(25, 1, "the row beneath");
    run(kPrinterReport);
    EXPECT_EQ(while_printing, c.printing) << c.what;
    screen.present();
    EXPECT_EQ(bottom_row(), c.after) << c.what;
    EXPECT_EQ(console.attr(25, 1), 0x70) << c.what;
    console.keys({'x'});
    EXPECT_EQ(screen.wait_key(), 'x') << "the key goes on to the procedure: " << c.what;
    screen.present();
    EXPECT_EQ(bottom_row(), "the row beneath") << c.what;
  }
}

// The port map names its files and spoolers in UTF-8, as the system does; the screen shows
// their accented letters as letters, on the bottom row and in the message of a failed print.
TEST_F(ReportNotices, NamesWithAccentsShowTheirLetters) {
  const std::string spooler = (dir.path() / "sp\xC3\xBCler.sh").string();
  std::ofstream(spooler) << "#!/bin/sh\ncat > /dev/null\nexit 3\n";
  std::filesystem::permissions(spooler, std::filesystem::perms(0755));
  std::ofstream("PORTS.MAP") << "LPT1 file B\xC3\xBCro.PRN\nLPT2 spool " << spooler
                             << "\nCOM1 dr\xC3\xBC"
                                "cker /dev/x\n";
  add_people(1);
  data.port = "LPT1";
  console.keys({key::kEnter});  // the port map's message
  EXPECT_EQ(run(kPrinterReport), ReportOutcome::kPrinted);
  EXPECT_TRUE(
      console.ever_showed("unknown kind dr\xC3\xBC"
                          "cker"));
  screen.present();
  EXPECT_EQ(bottom_row(), "Printed to LPT1 (B\xC3\xBCro.PRN)");
  EXPECT_TRUE(read_all("B\xC3\xBCro.PRN").starts_with(test::kHeader));
  data.port = "LPT2";
  console.keys({key::kEsc});
  run(kPrinterReport);
  EXPECT_TRUE(console.ever_showed("Printing failed: " + spooler + " exit status 3"));
}

TEST_F(ReportNotices, AFailedPrintIsAMessageThatEscClosesWithoutEndingTheProgram) {
  make_spooler("cat > /dev/null\nexit 3\n");
  add_people(2);
  console.keys({key::kEsc});
  EXPECT_NO_THROW(run(kDeviceReport));
  EXPECT_TRUE(console.script_done());
  EXPECT_TRUE(console.ever_showed("Printing failed: " + (dir.path() / "spool.sh").string() +
                                  " exit status 3"));
  EXPECT_TRUE(console.ever_showed("Press Enter or Esc to continue"));
  EXPECT_EQ(bottom_row(), "") << "no word of a listing that went nowhere";
  EXPECT_EQ(screen.window_count(), 0);
}

TEST_F(ReportNotices, ThePortMapsProblemsAreOneMessageToldOnce) {
  std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\nLPT7 file X.PRN\nCOM1 printer /dev/x\n";
  add_people(1);
  console.keys({key::kEnter, 'x'});
  EXPECT_EQ(run(kPrinterReport), ReportOutcome::kPrinted);
  EXPECT_TRUE(console.ever_showed("PORTS.MAP lines 2-3 are ignored:"));
  EXPECT_TRUE(console.ever_showed("line 3: unknown kind printer (file, device, spool)"));
  // The same map again: no message this time, so the 'x' typed ahead is still there after it.
  EXPECT_EQ(run(kPrinterReport), ReportOutcome::kPrinted);
  EXPECT_EQ(screen.wait_key(), 'x');
}

TEST_F(ReportNotices, APortMapThatIsAFifoIsToldAndNeverWaitedOn) {
  if (std::filesystem::exists("/dev/lp0")) GTEST_SKIP() << "LPT1's own device is on this machine";
  std::filesystem::remove("PORTS.MAP");
  ASSERT_EQ(::mkfifo("PORTS.MAP", 0600), 0);
  add_people(1);
  console.keys({key::kEnter, key::kEsc});  // the message, then the not-ready prompt
  EXPECT_EQ(run(kPrinterReport), ReportOutcome::kGaveUp);
  EXPECT_TRUE(console.script_done());
}

// A printer that takes part of the listing and then nothing more, on a clock that makes its
// 30 seconds pass at once.
class StuckPrinter : public ReportNotices {
 protected:
  test::SteppingClock quick{250};
  PrintingService stuck_printing{quick};
};

TEST_F(StuckPrinter, ItsReportEndsWithAMessageAndItsSpoolerEnded) {
  make_spooler("exec /bin/sleep 1000\n");
  add_people(10'000);  // far more than a pipe holds
  console.keys({key::kEnter});
  EXPECT_EQ(run(kPrinterReport, stuck_printing), ReportOutcome::kPrinted);
  EXPECT_TRUE(console.ever_showed("Printing failed: the printer accepts no data"));
  EXPECT_TRUE(console.script_done());
  EXPECT_TRUE(spooler_ended());
}

TEST_F(StuckPrinter, CtrlEscAgainWhileTheSpoolerHangsEndsIt) {
  // The first Ctrl-Esc stops the report after its first record; the spooler then has the
  // listing's start and footer but never ends, and the second one ends it at once.
  make_spooler("exec /bin/sleep 1000\n");
  add_people(3);
  console.keys({key::kCtrlEsc, key::kCtrlEsc});
  EXPECT_EQ(run(kPrinterReport, stuck_printing), ReportOutcome::kStopped);
  EXPECT_TRUE(console.script_done());
  EXPECT_TRUE(spooler_ended());
  screen.present();
  EXPECT_EQ(bottom_row(), "Stopped printing to LPT2 (" + (dir.path() / "spool.sh").string() + ")");
  EXPECT_FALSE(console.ever_showed("Printing failed"));
}

}  // namespace
}  // namespace zt
