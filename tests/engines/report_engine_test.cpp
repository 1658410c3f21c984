// The report engine on a table file: band layout, the steps of a report, the reset and "+",
// the keyboard check, putting the current record back, WAITING, selections and breaks.
#include "engines/report_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/layouts.h"
#include "engines/waiting.h"
#include "engines/work_variables.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "support/temp_directory.h"
#include "tests/engines/report_fixture.h"
#include "tests/support/fake_report_data.h"

namespace zt {
namespace {

using test::detail;
using test::FakeRecord;
using test::FakeReportData;
using test::kDetailFields;
using test::kDetailLines;
using test::kDeviceReport;
using test::kHeader;
using test::kHeaderFields;
using test::kHeaderLines;
using test::kPrinterReport;
using test::ReportEngineTest;

// --- bands ----------------------------------------------------------------------------

TEST(ReportBand, FieldsAreFormattedToTheirWidthsAndLinesEndAsStored) {
  // The balance is nine wide from column 68, so it ends at column 76, and each line ends with
  // exactly the control characters stored beside it.
  constexpr BandLine lines[] = {{76, "\n\r"}, {0, "\r\n\n\r"}};
  constexpr BandField fields[] = {
      // line col  source              width
      field(1, 2, FFC::DESC, 20), field(1, 68, FFC::BALANCE, 9, "Z,ZZZ,ZZ0"),
      time_of_printing(1, 24),    text(2, 3, "Miles"),
      field(2, 9, LOG::MILES, 6),  // the field's own mask
      field(2, 16, LOG::DATE),     // m/dd/yy of the field
      date_of_printing(2, 25),    page_number(2, 36, "ZZ9"),
  };
  FakeReportData data;
  FakeRecord& r = data.add();
  FakeReportData::set(r, FFC::DESC, "A programme name longer than twenty");
  FakeReportData::set(r, FFC::BALANCE, 1234567.0);
  FakeReportData::set(r, LOG::MILES, 1500.0);
  FakeReportData::set(r, LOG::DATE, static_cast<double>(day_number(1995, 7, 4)));
  data.make_current(1);
  std::string out;
  render_band({lines, fields}, data, {" 9:05", " 3/15/2026", 1}, out);
  // The description is cut to its 20 characters in columns 2 to 21, two blanks follow, the time
  // takes columns 24 to 28, and 39 blanks lead up to column 68.
  const std::string expected = " A programme name lon   9:05" + std::string(39, ' ') +
                               "1,234,567\n\r" + "  Miles  1,500  7/04/95  3/15/2026   1\r\n\n\r";
  EXPECT_EQ(out, expected);
}

TEST(ReportBand, ZeroShowsAsOneDigitAndBlankFieldsStayBlank) {
  constexpr BandLine lines[] = {{0, "\n"}};
  constexpr BandField fields[] = {field(1, 68, FFC::BALANCE, 9), field(1, 2, LOG::DATE)};
  FakeReportData data;
  data.add();
  data.make_current(1);
  std::string out;
  render_band({lines, fields}, data, {}, out);
  // The zero is right-aligned in columns 68 to 76, hence 75 blanks and one digit. The date that
  // was never set adds nothing but blanks, where a date of day zero would show up in the
  // comparison.
  EXPECT_EQ(out, std::string(75, ' ') + "0\n");
}

// --- the report steps -----------------------------------------------------------------

TEST_F(ReportEngineTest, AnEmptyFilePrintsTheHeaderAndTheTwoClosingCarriageReturns) {
  // A report naming the device continues the reset's two carriage returns; one naming none
  // starts its output anew.
  EXPECT_EQ(run(kDeviceReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), "\r\r" + kHeader + "\r\r");
  EXPECT_EQ(run(kPrinterReport), ReportOutcome::kPrinted);
  // The text of the first run is gone here, because a report that names no device replaces the
  // output. The page footer with its form feed takes the place of the second closing carriage
  // return.
  EXPECT_EQ(printed(), kHeader + "\r" + " 1\r\f");
  EXPECT_EQ(RPT_DEVICE, "");
}

TEST_F(ReportEngineTest, RecordsPrintInKeyOrderAsOneContinuousListing) {
  add_people(300);
  EXPECT_EQ(run(kDeviceReport), ReportOutcome::kPrinted);
  std::string expected = "\r\r" + kHeader;
  for (int i = 1; i <= 300; ++i) {
    // Numbers from 10001 to 10300 all have five digits, so they sort as text in the order they
    // were added. The names would not: "Person 10" sorts before "Person 2".
    expected += detail("Person " + std::to_string(i), std::to_string(10000 + i));
  }
  expected += "\r\r";
  EXPECT_EQ(printed(), expected);
  // Three hundred details do not start a second page, so the header is expected once only.
  EXPECT_EQ(RPT_PAGE, 1);
  EXPECT_EQ(RPT_LINE, 1 + 1 + 300);  // header line + 1, one per detail
}

TEST_F(ReportEngineTest, KeysDuringPrinting) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    ReportOutcome outcome;
    int details;
    bool closing;
    std::vector<int> kept;  // for the screens after the report, in order
  };
  // With three records in the file, one detail means that the keyboard was looked at after the
  // first record and the stop took effect before the second.
  const Case cases[] = {
      {"Ctrl-Esc after the first record", {key::kCtrlEsc}, ReportOutcome::kStopped, 1, false, {}},
      {"another key waits for after the report", {'x'}, ReportOutcome::kPrinted, 3, true, {'x'}},
      {"Ctrl-Esc behind other keys",
       {'x', key::kEnter, key::kCtrlEsc, key::kDown},
       ReportOutcome::kStopped,
       1,
       false,
       {'x', key::kEnter, key::kDown}},
  };
  add_people(3);
  for (const Case& c : cases) {
    for (int k : c.keys) console.keys({k});
    EXPECT_EQ(run(kPrinterReport), c.outcome) << c.what;
    std::string expected = kHeader;
    for (int i = 1; i <= c.details; ++i) {
      expected += detail("Person " + std::to_string(i), std::to_string(10000 + i));
    }
    // Only a report that ran to its end prints the closing carriage return. The footer with the
    // page number and form feed comes after a stop as well, so the paper is still ejected.
    if (c.closing) expected += "\r";
    expected += " 1\r\f";
    EXPECT_EQ(printed(), expected) << c.what;
    // The script must be used up by the run itself: the engine reads past ordinary keys to find a
    // Ctrl-Esc behind them, then hands the others back to the screen in their order.
    EXPECT_TRUE(console.script_done()) << c.what;
    for (int k : c.kept) EXPECT_EQ(screen.wait_key(), k) << c.what;
    // The Ctrl-Esc that stopped the report is consumed. Left waiting, it would act on the next
    // screen too.
    EXPECT_EQ(screen.waiting_key(), key::kNone) << c.what;
  }
}

TEST_F(ReportEngineTest, TheCallersRecordIsCurrentAgainAfterwards) {
  add_people(5);
  data.make_current(3);
  FakeReportData::set(data.buffer(), PHO::NOTE, "edited in the buffer");
  run(kDeviceReport);
  // Both the position and the buffer have to return to record 3, since the report moves through
  // the same data and reads its records into the same buffer.
  EXPECT_EQ(data.position(), 3);
  EXPECT_EQ(data.text(PHO::NAME).substr(0, 8), "Person 3");
  // The second run is stopped after its first record, which shows that the record is put back on
  // that way out too, not just after a full listing.
  console.keys({key::kCtrlEsc});
  data.make_current(4);
  EXPECT_EQ(run(kDeviceReport), ReportOutcome::kStopped);
  EXPECT_EQ(data.position(), 4);
  EXPECT_EQ(RPT_DEVICE, "") << "the + comes off after a stop too";
}

// A run that starts with an empty device leaves it empty, but a "+" that was there beforehand
// belongs to the caller and has to survive the run.
TEST_F(ReportEngineTest, ADeviceAlreadyMarkedIsLeftMarked) {
  RPT_DEVICE = "+";
  run(kDeviceReport);
  EXPECT_EQ(RPT_DEVICE, "+");
}

class WaitingTest : public ReportEngineTest {
 protected:
  // Readiness of the printer is played by the execute permission of a small script that copies its
  // input to SPOOLED. Calling this again rewrites the script and replaces its mode, which is how a
  // test switches the printer on.
  void make_spooler(bool runnable) {
    const std::filesystem::path script = dir.path() / "spool.sh";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before its mode is set and before anything runs it.
    std::ofstream(script) << "#!/bin/sh\ncat > " << (dir.path() / "SPOOLED").string() << "\n";
    std::filesystem::permissions(
        script, runnable ? std::filesystem::perms(0755) : std::filesystem::perms(0644));
  }
};

TEST_F(WaitingTest, EscAtThePromptPrintsNothingAtAll) {
  add_people(2);
  make_spooler(false);
  data.port = "LPT2";
  // The prompt refuses the "a" with the one beep counted below and stays open; Esc then leaves it
  // without rewriting the record.
  console.keys({'a', key::kEsc});
  EXPECT_EQ(run(kDeviceReport), ReportOutcome::kGaveUp);
  EXPECT_EQ(ACTION, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "SPOOLED"));
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_EQ(data.rewrites, 0);
}

TEST_F(WaitingTest, ThePromptLooksAsItShould) {
  make_spooler(false);
  data.port = "LPT2";
  console.keys({key::kEsc});
  ACTION = 2;
  // Look at the screen while the prompt waits: the key script runs out right after it shows.
  HeadlessConsole& shown = console;
  WAITING(screen, data);
  // The window is already closed when this is read, as the count of zero below shows, but the
  // console keeps the last picture until the screen is presented again.
  EXPECT_EQ(shown.text(13, 18, 45), "║ Printer is not ready.  Press ESC to exit. ║");
  EXPECT_EQ(shown.attr(13, 20), 0x6F);
  EXPECT_EQ(shown.attr(13, 18), 0x6E);
  EXPECT_EQ(screen.window_count(), 0);
}

TEST_F(WaitingTest, PrinterSwitchedOnThenEnterPrintsTheReport) {
  add_people(2);
  make_spooler(false);
  data.port = "LPT2";
  // The printer becomes ready during the rewrite that Enter causes, so the report prints only if
  // readiness is tested again after the rewrite. A single rewrite shows that the prompt did not
  // come back.
  data.on_rewrite = [&] { make_spooler(true); };
  console.keys({key::kEnter});
  EXPECT_EQ(run(kDeviceReport), ReportOutcome::kPrinted);
  EXPECT_EQ(data.rewrites, 1);
  EXPECT_EQ(read_all(dir.path() / "SPOOLED"),
            "\r\r" + kHeader + detail("Person 1", "10001") + detail("Person 2", "10002") + "\r\r");
}

TEST_F(WaitingTest, AFailedRewriteIsToldAsAFormsWriteErrorCutTo32Characters) {
  make_spooler(false);
  data.port = "LPT2";
  data.rewrite_error = "ACCESS DENIED";
  console.keys({key::kEnter});  // the stop message then waits for a key the script lacks
  ACTION = 2;
  EXPECT_THROW(WAITING(screen, data), ScriptExhausted);
  // The quotes are part of the search, so the cut must fall exactly there: "Error: " is 7
  // characters, the error 13 and " Changing " 10, which leaves room for just "SP" of the 32.
  EXPECT_NE(console.text().find("'Error: ACCESS DENIED Changing SP'"), std::string::npos)
      << console.text();
}

TEST_F(WaitingTest, LeavesTheFormMessageAsAnyChangeFormWould) {
  // What the next form opened shows first: the prompt sets MESSAGE like every form does.
  struct Case {
    int key;
    const char* message;
  };
  const Case cases[] = {
      {key::kEsc, "Record will be Changed"},
      {key::kEnter, "Record will be Changed"},
      {key::kCtrlEsc, "     Record will be Added     "},  // centred while it waited, no more
  };
  for (const Case& c : cases) {
    // Set afresh for each key, because the previous case has overwritten it. Esc and Enter leave
    // the change message uncentred, while Ctrl-Esc leaves this text centred in 30 characters, with
    // five blanks on each side.
    MESSAGE = "Record will be Added";
    console.keys({c.key});
    ACTION = 2;
    WAITING(screen, data);
    EXPECT_EQ(MESSAGE, c.message) << c.key;
  }
}

TEST_F(WaitingTest, EnterWhileStillNotReadyAsksAgain) {
  make_spooler(false);
  data.port = "LPT2";
  // Each Enter rewrites the record and finds the script still not runnable, giving two rewrites.
  // Ctrl-Esc at the prompt counts as giving up, not as the kStopped it yields during printing.
  console.keys({key::kEnter, key::kEnter, key::kCtrlEsc});
  EXPECT_EQ(run(kDeviceReport), ReportOutcome::kGaveUp);
  EXPECT_EQ(data.rewrites, 2);
}

// --- selections and control breaks -----------------------------------------------------

constexpr BandLine kGroupLines[] = {{0, "\n\r"}};
constexpr BandField kGroupFields[] = {text(1, 1, "GROUP")};
bool not_a_firm(ReportData& data) {
  return !data.text(PHO::NAME).starts_with("Firm");
}

// The key order and the break field go together: records of one ZIP must follow each other, or the
// same group would be opened more than once.
constexpr ReportSpec kGroupedReport{
    .key = PHO::ZIP_KEY,
    .names_device = true,
    .header = {kHeaderLines, kHeaderFields},
    .detail = {kDetailLines, kDetailFields},
    .selected = not_a_firm,
    .break_field = PHO::ZIP,
    .group_header = {kGroupLines, kGroupFields},
};

TEST_F(ReportEngineTest, SelectionSkipsRecordsAndBreaksStartGroups) {
  const std::pair<const char*, const char*> people[] = {
      {"Firm A", "111"}, {"Ann", "111"}, {"Bob", "111"},    {"Firm B", "222"},
      {"Cy", "333"},     {"Dee", "333"}, {"Firm C", "444"},
  };
  for (auto [name, zip] : people) {
    FakeRecord& r = data.add();
    FakeReportData::set(r, PHO::NAME, name);
    FakeReportData::set(r, PHO::ZIP, zip);
  }
  run(kGroupedReport);
  // Breaks are judged on selected records only. ZIP 222 and 444 hold nothing but firms and get no
  // group header, so 111 is followed directly by 333. Each group ends with a carriage return of
  // its own, before the two that close the report.
  EXPECT_EQ(printed(), "\r\r" + kHeader + "GROUP\n\r" + detail("Ann", "111") +
                           detail("Bob", "111") + "\r" + "GROUP\n\r" + detail("Cy", "333") +
                           detail("Dee", "333") + "\r" + "\r\r");
}

TEST_F(ReportEngineTest, AGroupedReportOfNothingPrintsOneGroupHeader) {
  run(kGroupedReport);
  // The first group is opened and closed even when no record turns up, unlike a later group, which
  // needs a selected record.
  EXPECT_EQ(printed(), "\r\r" + kHeader + "GROUP\n\r" + "\r" + "\r\r");
}

// --- a selection that may match nothing --------------------------------------------------

std::string no_firm_to_print() {
  return "No firm to print";
}
bool a_firm(ReportData& data) {
  return data.text(PHO::NAME).starts_with("Firm");
}
// With nothing_selected given, an empty selection yields this message and no header. The grouped
// report above has none and prints its header even for an empty file.
constexpr ReportSpec kFirmsReport{
    .key = PHO::NAME_KEY,
    .header = {kHeaderLines, kHeaderFields},
    .detail = {kDetailLines, kDetailFields},
    .selected = a_firm,
    .nothing_selected = no_firm_to_print,
};

TEST_F(ReportEngineTest, ASelectionOfNothingIsToldInsteadOfPrinted) {
  add_people(3);
  data.make_current(2);
  data.port = "LPT3";  // not ready: asking for the printer would wait at its prompt
  EXPECT_EQ(run(kFirmsReport), ReportOutcome::kNothingSelected);
  // No output may have been started by the time the selection turns out empty, so the search has
  // to come before the printer is asked for.
  EXPECT_FALSE(std::filesystem::exists("LPT1.PRN"));
  EXPECT_EQ(data.position(), 2) << "the caller's record is current again";
  EXPECT_EQ(data.text(PHO::NAME).substr(0, 8), "Person 2");
  screen.present();  // as the menu's next wait does
  EXPECT_NE(console.text(25, 1, 80).find("No firm to print"), std::string::npos);

  // One matching record is enough to make the same report print. The port is set back as well,
  // since this time the printer is really needed.
  FakeRecord& firm = data.add();
  FakeReportData::set(firm, PHO::NAME, "Firm A");
  data.port = "LPT1";
  EXPECT_EQ(run(kFirmsReport), ReportOutcome::kPrinted);
  // No carriage returns lead the header, because this report does not name the device. The firm
  // has no ZIP, so its detail is built with an empty one.
  EXPECT_EQ(printed(), kHeader + detail("Firm A", "") + "\r" + "\r");
}

}  // namespace
}  // namespace zt
