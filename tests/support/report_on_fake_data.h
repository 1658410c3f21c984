// A report of an area run on fake records through the report engine: a temporary working
// folder whose PORTS.MAP sends LPT1 to LPT1.PRN, a headless screen and a fixed clock, and the
// listings laid out by hand from the reports' tables (tests/golden/listings) to compare with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "data/field_ref.h"
#include "engines/report_engine.h"
#include "engines/work_variables.h"
#include "services/printing/printing.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "tests/support/fake_report_data.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_directory.h"

namespace zt::test {

class ReportOnFakeDataTest : public ::testing::Test {
 protected:
  ReportOnFakeDataTest() {
    install_screen(&screen);
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
    RPT_DEVICE.clear();
  }
  ~ReportOnFakeDataTest() override { install_screen(nullptr); }

  // A new fake record with these text fields set.
  FakeRecord& add_record(std::initializer_list<std::pair<FieldRef, const char*>> fields) {
    FakeRecord& record = data.add();
    for (auto [field, value] : fields) FakeReportData::set(record, field, value);
    return record;
  }
  ReportOutcome run(const ReportSpec& spec) {
    ReportContext context{screen, printing, data};
    return run_report(spec, context);
  }
  std::string printed() { return read_all("LPT1.PRN"); }
  static std::string expected(const std::string& name) {
    return read_all(std::filesystem::path(ZT_LISTINGS_DIR) / name);
  }

  TempDirectory dir{/*enter=*/true};
  FakeClock clock{day_number(2026, 3, 15), 9 * 360000 + 5 * 6000 + 1};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
  PrintingService printing;
  FakeReportData data;
};

}  // namespace zt::test
