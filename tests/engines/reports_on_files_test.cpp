// Reports on real data files: the printer-not-ready prompt and the settings record it rewrites,
// and what a report prints of the records it reads (group footers, worked-out values).
#include "tests/support/reports_on_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "data/layouts.h"
#include "engines/report_records.h"
#include "phone/phone_reports.h"
#include "services/terminal/keys.h"

namespace zt {
namespace {

using ReportsOnFiles = test::ReportsOnFilesTest;

TEST_F(ReportsOnFiles, WaitingRewritesTheSettingsRecordUnchanged) {
  save_settings("LPT2");  // no map line, no /dev/lp1: not ready
  console.keys({key::kEnter, key::kEsc});
  PHONE_RPT();
  EXPECT_FALSE(std::filesystem::exists("LPT1.PRN"));
  EXPECT_EQ(data_file(FileId::SPECFILE).count(), 1);
  ASSERT_EQ(data_file(FileId::SPECFILE).get(SPC::kSettingsRecord), 0);
  EXPECT_EQ(data_file(FileId::SPECFILE).buffer().text(SPC::PRINTER), "LPT2");
}

// The first run's settings form left unsaved: there is no settings record, so no port, and
// nothing for the prompt to rewrite. Enter asks again; no write error is told, and none of
// the stop messages whose Esc would end the program.
TEST_F(ReportsOnFiles, WaitingWithNoSettingsRecordAsksAgainAndTellsNoWriteError) {
  data_file(FileId::SPECFILE).clear();
  console.keys({key::kEnter, key::kEsc});  // Esc at the prompt asked again
  EXPECT_NO_THROW(PHONE_RPT());
  EXPECT_TRUE(console.script_done());
  EXPECT_EQ(data_file(FileId::SPECFILE).count(), 0);
  EXPECT_EQ(ACTION, 2) << "Esc gave up";
  EXPECT_FALSE(std::filesystem::exists("LPT1.PRN"));
}

// A report reads only the fields it prints, yet a group footer prints from its group's last
// record read again, and a value the report works out may look at any field.
constexpr BandLine kOneLine[] = {{0, "\n"}};
constexpr BandField kNameLine[] = {field(1, 1, PHO::NAME, 10)};
constexpr BandField kZipLine[] = {text(1, 1, "ZIP "), field(1, 5, PHO::ZIP, 5)};
constexpr BandField kLastLine[] = {text(1, 1, "LAST "), field(1, 6, PHO::NAME, 10)};
std::string country_of_the_entry(BandSource&) {
  return record_buffer(FileId::PHONE).trimmed(PHO::COUNTRY);
}
constexpr BandField kNameAndCountry[] = {field(1, 1, PHO::NAME, 10),
                                         computed(1, 12, 3, country_of_the_entry)};

const ReportSpec kNamesByZip{
    .key = PHO::ZIP_KEY,
    .header = {},
    .detail = {kOneLine, kNameLine},
    .break_field = PHO::ZIP,
    .group_header = {kOneLine, kZipLine},
    .group_footer = {kOneLine, kLastLine},
};
const ReportSpec kNamesAndCountries{
    .key = PHO::NAME_KEY,
    .header = {},
    .detail = {kOneLine, kNameAndCountry},
};

TEST_F(ReportsOnFiles, GroupsAndWorkedOutValuesPrintFromTheRecordsTheyBelongTo) {
  save_settings("LPT1");
  for (const auto& [name, zip, country] : {std::tuple{"Young", "02110", "USA"},
                                           {"Adams", "94105", "USA"},
                                           {"Baker", "02110", "CAN"}}) {
    RecordFile& phone = data_file(FileId::PHONE);
    phone.clear();
    phone.buffer().set_text(PHO::NAME, name);
    phone.buffer().set_text(PHO::ZIP, zip);
    phone.buffer().set_text(PHO::COUNTRY, country);
    ASSERT_EQ(phone.add(), 0) << phone.error_text();
  }
  const auto printed = [] {
    std::string lines = read_all("LPT1.PRN");
    std::erase(lines, '\r');
    return lines;
  };
  struct Case {
    const ReportSpec& spec;
    const char* expected;
  };
  const Case cases[] = {
      {kNamesByZip,
       "ZIP 02110\nYoung     \nBaker     \nLAST Baker     \n"
       "ZIP 94105\nAdams     \nLAST Adams     \n"},
      {kNamesAndCountries, "Adams      USA\nBaker      CAN\nYoung      USA\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_report_on_file(c.spec), ReportOutcome::kPrinted);
    EXPECT_EQ(printed(), c.expected);
  }
}

}  // namespace
}  // namespace zt
