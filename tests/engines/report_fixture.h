// The report engine's test bench: a table file of people, a short listing layout (to the
// settings' printer or to RPT_DEVICE), LPT1 mapped to a file and LPT2 to a spooler script, on
// a headless screen with a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/layouts.h"
#include "engines/report_engine.h"
#include "engines/work_variables.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"
#include "tests/support/fake_report_data.h"
#include "tests/support/recording_console.h"

namespace zt::test {

// Declares two report layouts and the text they should print, then a fixture that runs them
// through run_report. The fixture's constructor installs the screen and writes the port map, tests
// fill data with add_people, run hands screen, printing service and data to the engine, and
// printed reads back what reached LPT1.
inline constexpr BandLine kHeaderLines[] = {{0, "\n\r"}};
inline constexpr BandField kHeaderFields[] = {time_of_printing(1, 1), text(1, 7, "LIST"),
                                              date_of_printing(1, 12)};
inline constexpr BandLine kDetailLines[] = {{0, "\n\r"}};
inline constexpr BandField kDetailFields[] = {field(1, 2, PHO::NAME, 10),
                                              field(1, 13, PHO::ZIP, 5)};
inline constexpr BandLine kFooterLines[] = {{0, "\r"}, {0, "\f"}};
inline constexpr BandField kFooterFields[] = {page_number(1, 1, "Z9")};

inline constexpr ReportSpec kDeviceReport{
    .key = PHO::NAME_KEY,
    .names_device = true,
    .header = {kHeaderLines, kHeaderFields},
    .detail = {kDetailLines, kDetailFields},
};
inline constexpr ReportSpec kPrinterReport{
    .key = PHO::NAME_KEY,
    .header = {kHeaderLines, kHeaderFields},
    .detail = {kDetailLines, kDetailFields},
    .footer = {kFooterLines, kFooterFields},
};

// The clock's 12:30 fills columns 1-5, LIST 7-10, and the date starts at column 12 with a blank in
// place of the month's leading zero.
inline const std::string kHeader = "12:30 LIST  3/15/2026\n\r";
// Name must be at most 10 characters and zip at most 5, because the unsigned padding counts would
// wrap around. "Person 1" gets two blanks, so the zip lands in column 13.
inline std::string detail(std::string_view name, std::string_view zip) {
  std::string line = " " + std::string(name) + std::string(10 - name.size(), ' ') + " " +
                     std::string(zip) + std::string(5 - zip.size(), ' ') + "\n\r";
  return line;
}

class ReportEngineTest : public ::testing::Test {
 protected:
  ReportEngineTest() {
    install_screen(&screen);
    // The map goes to the current directory, which dir has already entered. The spooler script is
    // only named here; a test that prints to LPT2 has to create it.
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n"
                               << "LPT2 spool " << (dir.path() / "spool.sh").string() << "\n";
    // These globals outlive a test, so each one starts from known values.
    RPT_DEVICE.clear();
    ACTION = 0;
  }
  // Runs before the members are destroyed, so the installed pointer never outlives screen.
  ~ReportEngineTest() override { install_screen(nullptr); }

  void add_people(int count) {
    for (int i = 1; i <= count; ++i) {
      FakeRecord& r = data.add();
      FakeReportData::set(r, PHO::NAME, "Person " + std::to_string(i));
      // Zips stay five digits up to 89999 people.
      FakeReportData::set(r, PHO::ZIP, std::to_string(10000 + i));
    }
  }
  ReportOutcome run(const ReportSpec& spec) { return run(spec, printing); }
  ReportOutcome run(const ReportSpec& spec, PrintingService& with) {
    ReportContext context{screen, with, data};
    return run_report(spec, context);
  }
  std::string printed() { return read_all("LPT1.PRN"); }

  // Declared first so that it is entered before the other members are built and destroyed after
  // them.
  TempDirectory dir{/*enter=*/true};
  // Time counts hundredths of a second from 1 at midnight, so 12:30:00 is 4500001.
  FakeClock clock{day_number(2026, 3, 15), 12 * 360000 + 30 * 6000 + 1};
  RecordingConsole console{clock};
  Screen screen{console, clock};
  PrintingService printing;
  FakeReportData data;
};

}  // namespace zt::test
