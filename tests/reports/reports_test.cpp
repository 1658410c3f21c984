// The phone book, membership and travel-log reports byte for byte against listings laid out
// by hand from their tables (tests/reports/expected), on a fixed clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/layouts.h"
#include "members/member_reports.h"
#include "phone/phone_reports.h"
#include "reports/fake_report_data.h"
#include "engines/work_variables.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"

namespace zt {
namespace {

using test::FakeRecord;
using test::FakeReportData;

// Prints reports from records held in memory and compares the resulting file byte for byte with a
// stored listing. A test queues records and, where needed, keys, then calls run(), which hands the
// fixture's screen, printing service and data to run_report, and then reads LPT1.PRN back through
// printed(). Records pile up in the fixture during a test, so one test can check the empty report
// first and the filled one next. The printer's output file is relative to the temporary directory
// the fixture enters, so that directory and the port map must be in place before the first run.
std::string expected(const std::string& name) {
  return read_all(std::filesystem::path(ZT_EXPECTED_DIR) / name);
}

// Each member defaults to an empty string, so an entry that leaves fields out still hands add()
// valid pointers. Member order matters: kAnn is filled by position, and designated initializers
// must follow the same order.
struct Entry {
  const char *name = "", *phone = "", *d1 = "", *p1 = "", *d2 = "", *p2 = "", *d3 = "", *p3 = "",
             *address1 = "", *address2 = "", *city = "", *state = "", *zip = "", *note = "";
};
// The two empty strings after the office number hold the place of the second extra phone, so that
// the fax lands in d3 and p3 with a gap before it.
const Entry kAnn{"Adams, Ann",
                 "(617) 555-0101",
                 "Office",
                 "(617) 555-0102",
                 "",
                 "",
                 "Fax",
                 "(617) 555-0109",
                 "12 Elm Street",
                 "Suite 4",
                 "Boston",
                 "MA",
                 "02110",
                 "Call before noon, never on Fridays"};
// City, state and a nine-digit zip without any street line, which leaves both address lines empty
// in the middle of a label.
const Entry kBo{.name = "Zhou, Bo",
                .phone = "(415) 555-0199",
                .city = "San Francisco",
                .state = "CA",
                .zip = "94105-1234"};
// Shares zip 02110 with kAnn, giving the zip order a tie, and has no phone at all.
const Entry kCy{.name = "Baker, Cy",
                .address1 = "1 Harbor Way",
                .city = "Boston",
                .state = "MA",
                .zip = "02110"};
const Entry kNobody{.name = "No Address Yet"};

// Members are built in declaration order before the constructor body runs: the directory is
// entered first, and the console and clock exist before the screen that uses them. The destructor
// body uninstalls the screen before the members go, so the installed pointer never outlives its
// object.
class ReportsTest : public ::testing::Test {
 protected:
  ReportsTest() {
    install_screen(&screen);
    // The unnamed stream closes at the end of this statement, so the map is complete on disk
    // before a report looks for its port.
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
    // This variable outlives a single test, so a device left by an earlier one must not carry
    // over.
    RPT_DEVICE.clear();
  }
  ~ReportsTest() override { install_screen(nullptr); }

  void add(const Entry& e) {
    FakeRecord& r = data.add();
    const std::pair<FieldRef, const char*> fields[] = {
        {PHO::NAME, e.name},         {PHO::PHONE, e.phone}, {PHO::PHONE_D1, e.d1},
        {PHO::PHONE1, e.p1},         {PHO::PHONE_D2, e.d2}, {PHO::PHONE2, e.p2},
        {PHO::PHONE_D3, e.d3},       {PHO::PHONE3, e.p3},   {PHO::ADDRESS1, e.address1},
        {PHO::ADDRESS2, e.address2}, {PHO::CITY, e.city},   {PHO::STATE, e.state},
        {PHO::ZIP, e.zip},           {PHO::NOTE, e.note},
    };
    for (auto [f, value] : fields) FakeReportData::set(r, f, value);
  }
  // The note is the same for every membership and its words must not show up in a listing; if they
  // did, the byte comparison would expose them. The balance is stored apart from the table of
  // pairs because it is a number, not text.
  void add_membership(const char* desc, const char* number, const char* res, const char* acct,
                      const char* a1, const char* a2, const char* city, const char* state,
                      const char* zip, double balance) {
    FakeRecord& r = data.add();
    const std::pair<FieldRef, const char*> fields[] = {
        {FFC::DESC, desc},     {FFC::MEMBER_NO, number},
        {FFC::RES_PHONE, res}, {FFC::ACCT_PHONE, acct},
        {FFC::ADDRESS1, a1},   {FFC::ADDRESS2, a2},
        {FFC::CITY, city},     {FFC::STATE, state},
        {FFC::ZIP, zip},       {FFC::NOTE1, "never printed"}};
    for (auto [f, value] : fields) FakeReportData::set(r, f, value);
    FakeReportData::set(r, FFC::BALANCE, balance);
  }
  // The date goes in as a day number converted to double, the same numeric form as the miles.
  // Points are fixed at 99999 for every flight.
  void add_flight(std::int32_t day, const char* airline, const char* flight, const char* cls,
                  const char* from, const char* to, double miles) {
    FakeRecord& r = data.add();
    FakeReportData::set(r, LOG::DATE, static_cast<double>(day));
    const std::pair<FieldRef, const char*> fields[] = {{LOG::AIRLINE, airline},
                                                       {LOG::FLIGHT, flight},
                                                       {LOG::CLASS, cls},
                                                       {LOG::FROM_CITY, from},
                                                       {LOG::TO_CITY, to}};
    for (auto [f, value] : fields) FakeReportData::set(r, f, value);
    FakeReportData::set(r, LOG::MILES, miles);
    FakeReportData::set(r, LOG::POINTS, 99999.0);
  }
  ReportOutcome run(const ReportSpec& spec) {
    ReportContext context{screen, printing, data};
    return run_report(spec, context);
  }
  std::string printed() { return read_all("LPT1.PRN"); }

  TempDirectory dir{/*enter=*/true};
  // The time is nine hours of 360000 and five minutes of 6000 hundredths of a second, plus one.
  // Fixing date and time keeps anything a report prints from the clock identical on every run.
  FakeClock clock{day_number(2026, 3, 15), 9 * 360000 + 5 * 6000 + 1};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
  PrintingService printing;
  FakeReportData data;
};

TEST_F(ReportsTest, PhoneListing) {
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("phone_listing_empty.txt"));
  add(kAnn);
  add(kBo);
  // The second run must replace the file, not append to it: the stopped-key test below compares a
  // single run with this same two-entry listing.
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("phone_listing_two.txt"));
}

TEST_F(ReportsTest, PhoneListingStoppedAfterTheFirstEntryPutsTheRecordBack) {
  add(kAnn);
  add(kBo);
  // The report has to walk through the records from the first, so starting on the second shows
  // whether the position is restored afterwards.
  data.make_current(2);
  // The key is queued before the run, so it is already waiting when the report first looks for
  // one.
  console.keys({key::kCtrlEsc});
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kStopped);
  EXPECT_EQ(printed(), expected("phone_listing_stopped.txt"));
  EXPECT_EQ(data.position(), 2);
  // Only the eight characters of the name are compared, so any padding after them does not matter.
  EXPECT_EQ(data.text(PHO::NAME).substr(0, 8), "Zhou, Bo");
}

TEST_F(ReportsTest, PhoneListingSwallowsOtherKeys) {
  add(kAnn);
  add(kBo);
  // Neither a letter nor a plain Esc may stop the report; only the full two-entry listing passes.
  console.keys({'q', key::kEsc});
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("phone_listing_two.txt"));
}

TEST_F(ReportsTest, Labels) {
  EXPECT_EQ(run(kLabelsByZipReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("labels_empty.txt"));
  // In zip order: an entry without address first, then the two 02110s as the key has them.
  for (const Entry* e : {&kNobody, &kAnn, &kCy, &kBo}) add(*e);
  EXPECT_EQ(run(kLabelsByZipReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("labels_by_zip.txt"));
  // By name, Adams would come first, yet the output must still begin with the entry without an
  // address. The records therefore come in the order they were added, and this run checks the
  // layout rather than the sorting.
  EXPECT_EQ(run(kLabelsByNameReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("labels_by_zip.txt")) << "the same bands, another key";
}

TEST_F(ReportsTest, Memberships) {
  EXPECT_EQ(run(kMembershipsReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("memberships_empty.txt"));
  add_membership("SkyMiles Plus", "SM-0042-7781-XX", "(800) 555-0111", "(800) 555-0112",
                 "PO Box 100", "Dept. 7", "Atlanta", "GA", "30320", 1234567);
  // The counterpart of the full record above: no phones, no street lines and a zero balance.
  add_membership("Tower Inns", "T77", "", "", "", "", "Dallas", "TX", "75201", 0);
  EXPECT_EQ(run(kMembershipsReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("memberships_two.txt"));
  // The constructor cleared the device, so this checks that two runs leave no choice behind.
  EXPECT_EQ(RPT_DEVICE, "");
}

TEST_F(ReportsTest, TravelLog) {
  EXPECT_EQ(run(kTravelLogReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("travel_log_empty.txt"));
  add_flight(day_number(1995, 7, 4), "SkyMiles Plus", "1234", "B", "Boston", "San Francisco", 1500);
  add_flight(day_number(1999, 12, 31), "Coastal Air", "77", "F", "Los Angeles", "Honolulu", 2556);
  EXPECT_EQ(run(kTravelLogReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("travel_log_two.txt"));
}

}  // namespace
}  // namespace zt
