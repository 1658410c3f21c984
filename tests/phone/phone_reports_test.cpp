// The phone listing and the address labels byte for byte against listings laid out by hand
// from their tables (tests/golden/listings), on fake records and a fixed clock; and the labels
// on a real PHONE.DAT, in the order of its keys.
#include "phone/phone_reports.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/terminal/keys.h"
#include "tests/support/report_on_fake_data.h"
#include "tests/support/reports_on_files.h"

namespace zt {
namespace {

// Supplies sample entries for reports whose output is compared with stored listings, first on fake
// records and then on a real file. Every member defaults to "", so an entry names only what it has
// and add() can still store each field. The fake records fix the layout, stopping and the return
// to the current record; the real file shows the order of the keys, which the fake ones do not
// sort by.
struct Entry {
  const char *name = "", *phone = "", *d1 = "", *p1 = "", *d2 = "", *p2 = "", *d3 = "", *p3 = "",
             *address1 = "", *address2 = "", *city = "", *state = "", *zip = "", *note = "";
};
// Given by position, so the blanks for the second label and number must stay. They leave a gap
// between two filled pairs.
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
const Entry kBo{.name = "Zhou, Bo",
                .phone = "(415) 555-0199",
                .city = "San Francisco",
                .state = "CA",
                .zip = "94105-1234"};
// Shares Ann's zip, which gives the labels two entries with equal keys.
const Entry kCy{.name = "Baker, Cy",
                .address1 = "1 Harbor Way",
                .city = "Boston",
                .state = "MA",
                .zip = "02110"};
const Entry kNobody{.name = "No Address Yet"};

class PhoneReports : public test::ReportOnFakeDataTest {
 protected:
  void add(const Entry& e) {
    add_record({
        {PHO::NAME, e.name},
        {PHO::PHONE, e.phone},
        {PHO::PHONE_D1, e.d1},
        {PHO::PHONE1, e.p1},
        {PHO::PHONE_D2, e.d2},
        {PHO::PHONE2, e.p2},
        {PHO::PHONE_D3, e.d3},
        {PHO::PHONE3, e.p3},
        {PHO::ADDRESS1, e.address1},
        {PHO::ADDRESS2, e.address2},
        {PHO::CITY, e.city},
        {PHO::STATE, e.state},
        {PHO::ZIP, e.zip},
        {PHO::NOTE, e.note},
    });
  }
};

TEST_F(PhoneReports, PhoneListing) {
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("phone_listing_empty.txt"));
  add(kAnn);
  add(kBo);
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("phone_listing_two.txt"));
}

TEST_F(PhoneReports, PhoneListingStoppedAfterTheFirstEntryPutsTheRecordBack) {
  add(kAnn);
  add(kBo);
  // Makes Bo current beforehand, so the checks below can tell a record put back from one the
  // listing merely stopped at.
  data.make_current(2);
  console.keys({key::kCtrlEsc});
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kStopped);
  EXPECT_EQ(printed(), expected("phone_listing_stopped.txt"));
  EXPECT_EQ(data.position(), 2);
  // Only the eight characters of the name are compared, not what follows them in the field.
  EXPECT_EQ(data.text(PHO::NAME).substr(0, 8), "Zhou, Bo");
}

TEST_F(PhoneReports, PhoneListingSwallowsOtherKeys) {
  add(kAnn);
  add(kBo);
  console.keys({'q', key::kEsc});
  EXPECT_EQ(run(kPhoneListingReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("phone_listing_two.txt"));
}

TEST_F(PhoneReports, Labels) {
  EXPECT_EQ(run(kLabelsByZipReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("labels_empty.txt"));
  // In zip order: an entry without address first, then the two 02110s as the key has them.
  for (const Entry* e : {&kNobody, &kAnn, &kCy, &kBo}) add(*e);
  EXPECT_EQ(run(kLabelsByZipReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("labels_by_zip.txt"));
  // The fake records come in the order they were added whichever key is asked for, so the same
  // listing is expected.
  EXPECT_EQ(run(kLabelsByNameReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("labels_by_zip.txt")) << "the same bands, another key";
}

class PhoneReportsOnFiles : public test::ReportsOnFilesTest {
 protected:
  // The names on the labels, in printed order.
  std::vector<std::string> label_names() {
    std::vector<std::string> names;
    // Skips the one character ahead of the first label; on an empty file substr would throw.
    std::istringstream lines(read_all("LPT1.PRN").substr(1));
    std::string line;
    for (int i = 0; std::getline(lines, line); ++i) {
      // A label takes five lines with the name on the first, from index 2. In "  Adams  " the last
      // letter is at 6, and 6 - 1 = 5 is the length of the name.
      if (i % 5 == 0 && line.size() > 2)
        names.push_back(line.substr(2, line.find_last_not_of(' ') - 1));
    }
    return names;
  }
};

TEST_F(PhoneReportsOnFiles, LabelsFollowTheKeyAndTheCurrentRecordComesBack) {
  save_settings("LPT1");
  add_phone("Young", "02110");
  add_phone("Adams", "94105");
  add_phone("Baker", "02110");
  RecordFile& phone = data_file(FileId::PHONE);
  // Adams was added second and is record 2. Both reports read past it, so finding it current
  // afterwards means it was put back.
  ASSERT_EQ(phone.get(2), 0);
  LABELS_ZIP();
  // Young precedes Baker because equal zips keep the order in which they were added.
  EXPECT_EQ(label_names(), (std::vector<std::string>{"Young", "Baker", "Adams"}));
  EXPECT_EQ(phone.pointer(), 2);
  EXPECT_EQ(phone.buffer().trimmed(PHO::NAME), "Adams");
  LABEL_NAME();
  EXPECT_EQ(label_names(), (std::vector<std::string>{"Adams", "Baker", "Young"}));
}

}  // namespace
}  // namespace zt
