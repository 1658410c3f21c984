// The membership listing and the travel log report byte for byte against listings laid out by
// hand from their tables (tests/golden/listings), on fake records and a fixed clock; and the
// travel log on a real LOG.DAT, in the order of its date key.
#include "members/member_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/terminal/keys.h"
#include "tests/support/report_on_fake_data.h"
#include "tests/support/reports_on_files.h"

namespace zt {
namespace {

using test::FakeReportData;

// Both helpers append fake records that stay for the rest of the test. A test can therefore run
// its report on no records first, then add some and run it again on the same fixture.
class MemberReports : public test::ReportOnFakeDataTest {
 protected:
  void add_membership(const char* desc, const char* number, const char* res, const char* acct,
                      const char* a1, const char* a2, const char* city, const char* state,
                      const char* zip, double balance) {
    test::FakeRecord& r = add_record({{FFC::DESC, desc},
                                      {FFC::MEMBER_NO, number},
                                      {FFC::RES_PHONE, res},
                                      {FFC::ACCT_PHONE, acct},
                                      {FFC::ADDRESS1, a1},
                                      {FFC::ADDRESS2, a2},
                                      {FFC::CITY, city},
                                      {FFC::STATE, state},
                                      {FFC::ZIP, zip},
                                      {FFC::NOTE1, "never printed"}});
    // Numeric fields are set after the record exists, since the list passed to add_record holds
    // text values.
    FakeReportData::set(r, FFC::BALANCE, balance);
  }
  void add_flight(std::int32_t day, const char* airline, const char* flight, const char* cls,
                  const char* from, const char* to, double miles) {
    test::FakeRecord& r = add_record({{LOG::AIRLINE, airline},
                                      {LOG::FLIGHT, flight},
                                      {LOG::CLASS, cls},
                                      {LOG::FROM_CITY, from},
                                      {LOG::TO_CITY, to}});
    FakeReportData::set(r, LOG::DATE, static_cast<double>(day));
    FakeReportData::set(r, LOG::MILES, miles);
    // Every flight gets the same points whatever its miles, so the two figures cannot be mistaken
    // for each other in a listing.
    FakeReportData::set(r, LOG::POINTS, 99999.0);
  }
};

TEST_F(MemberReports, Memberships) {
  EXPECT_EQ(run(kMembershipsReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("memberships_empty.txt"));
  // The two memberships are opposites: one has every printed field filled and a balance of seven
  // digits, the other has blank phones and address lines and a balance of zero.
  add_membership("SkyMiles Plus", "SM-0042-7781-XX", "(800) 555-0111", "(800) 555-0112",
                 "PO Box 100", "Dept. 7", "Atlanta", "GA", "30320", 1234567);
  add_membership("Tower Inns", "T77", "", "", "", "", "Dallas", "TX", "75201", 0);
  EXPECT_EQ(run(kMembershipsReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("memberships_two.txt"));
  EXPECT_EQ(RPT_DEVICE, "");
}

TEST_F(MemberReports, TravelLog) {
  EXPECT_EQ(run(kTravelLogReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("travel_log_empty.txt"));
  add_flight(day_number(1995, 7, 4), "SkyMiles Plus", "1234", "B", "Boston", "San Francisco", 1500);
  add_flight(day_number(1999, 12, 31), "Coastal Air", "77", "F", "Los Angeles", "Honolulu", 2556);
  EXPECT_EQ(run(kTravelLogReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("travel_log_two.txt"));
}

using MemberReportsOnFiles = test::ReportsOnFilesTest;

// Four flights go into a real log file, and their order is read back through the date key. The
// report then runs twice, once to its end and once stopped by a key, and each listing must match
// the start of that order. After both runs the log must stand on the record it stood on before.
TEST_F(MemberReportsOnFiles, TravelLogFollowsTheDateKeyAndPutsTheRecordBack) {
  save_settings("LPT1");
  RecordFile& log = data_file(FileId::LOG);
  // The latest flight is added first, so key order differs from the order of entry. The other
  // three share one date, which makes the report deal with duplicates in the key.
  const std::pair<int, const char*> flights[] = {{day_number(1999, 5, 2), "Late Air"},
                                                 {day_number(1995, 7, 4), "First Air"},
                                                 {day_number(1995, 7, 4), "Second Air"},
                                                 {day_number(1995, 7, 4), "Third Air"}};
  for (auto [day, airline] : flights) {
    log.clear();
    log.buffer().set_long(LOG::DATE, day);
    log.buffer().set_text(LOG::AIRLINE, airline);
    ASSERT_EQ(log.add(), 0) << log.error_text();
  }
  // Flights of one date in the order the date key holds them, as a browse would see them.
  std::vector<std::string> in_key_order;
  // The expected order is taken from the file itself, so the test does not fix how flights of one
  // date are ranked among themselves.
  log.set_to_start(LOG::DATE_KEY);
  while (log.next() == 0) in_key_order.push_back(log.buffer().trimmed(LOG::AIRLINE));
  const auto printed_airlines = [] {
    std::vector<std::string> names;
    // Read anew on each call, so that each case sees what its own run left in the file. The counts
    // expected, 4 and then 1, hold only if a run replaces the previous listing.
    const std::string listing = read_all("LPT1.PRN");
    // A detail's first line starts "\r   m/dd/yy  " after the header's last line end.
    for (std::size_t at = listing.find("\r\n\r"); at != std::string::npos;
         at = listing.find("\r\n\r", at + 1)) {
      const std::string line = listing.substr(at + 3, 33);
      if (line.size() == 33 && line[5] == '/') names.push_back(line.substr(13, 20));
    }
    // Cuts the padding of the fixed-width column. A name of blanks only becomes empty, because
    // npos + 1 is 0.
    for (std::string& name : names) name.erase(name.find_last_not_of(' ') + 1);
    return names;
  };
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::size_t printed;
  };
  // The full run comes first and takes no keys. In the second case Ctrl-Esc is already waiting
  // when the report starts, and one flight is still expected on paper.
  const Case cases[] = {
      {"to the end", {}, 4},
      {"stopped after the first flight", {key::kCtrlEsc}, 1},
  };
  for (const Case& c : cases) {
    // Record 3 is the third flight added, "Second Air". It is neither the first nor the last
    // record of the file, so a report that left the log at either end would be noticed below.
    ASSERT_EQ(log.get(3), 0);
    for (int k : c.keys) console.keys({k});
    LOG_RPT();
    // A stopped report must have printed the first flights in key order, so the expectation is a
    // prefix of the full list: all 4 names, or just the first.
    const std::vector<std::string> expected(in_key_order.begin(), in_key_order.begin() + c.printed);
    EXPECT_EQ(printed_airlines(), expected) << c.what;
    EXPECT_EQ(log.pointer(), 3) << c.what;
    EXPECT_EQ(log.buffer().trimmed(LOG::AIRLINE), "Second Air") << c.what;
    EXPECT_EQ(RPT_DEVICE, "") << c.what;
  }
  // The 1999 flight was entered first but must come last, which shows that the order compared
  // above is that of the date and not of entry.
  EXPECT_EQ(in_key_order.back(), "Late Air");
}

}  // namespace
}  // namespace zt
