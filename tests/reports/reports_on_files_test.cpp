// The reports and the settings form on real data files: key order from the phone book, the
// current record put back, WAITING's rewrite of the settings record, and the settings form's
// edge cases (offset range, record 1 only, LPT1 on a first run).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "data/layouts.h"
#include "members/member_reports.h"
#include "phone/phone_reports.h"
#include "engines/report_records.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"
#include "utilities/upd_specfile.h"

namespace zt {
namespace {

class OnFilesTest : public ::testing::Test {
 protected:
  OnFilesTest() {
    install_screen(&screen);
    for (FileId id : {FileId::PHONE, FileId::LOG, FileId::SPECFILE}) {
      EXPECT_EQ(data_file(id).create(dir.path()), 0) << data_file(id).error_text();
    }
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
    ACTION = 0;
    RPT_DEVICE.clear();
  }
  ~OnFilesTest() override {
    close_all_data_files();
    install_screen(nullptr);
  }

  void add_phone(const char* name, const char* zip) {
    RecordFile& phone = data_file(FileId::PHONE);
    phone.clear();
    phone.buffer().set_text(PHO::NAME, name);
    phone.buffer().set_text(PHO::ZIP, zip);
    ASSERT_EQ(phone.add(), 0) << phone.error_text();
  }
  void save_settings(const char* port) {
    RecordFile& settings = data_file(FileId::SPECFILE);
    settings.clear();
    settings.buffer().set_text(SPC::PRINTER, port);
    ASSERT_EQ(settings.add(), 0);
  }
  // The names on the labels, in printed order.
  std::vector<std::string> label_names() {
    std::vector<std::string> names;
    std::istringstream lines(read_all("LPT1.PRN").substr(1));
    std::string line;
    for (int i = 0; std::getline(lines, line); ++i) {
      if (i % 5 == 0 && line.size() > 2)
        names.push_back(line.substr(2, line.find_last_not_of(' ') - 1));
    }
    return names;
  }

  TempDirectory dir{/*enter=*/true};
  FakeClock clock{day_number(2026, 3, 15), 1};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
};

TEST_F(OnFilesTest, LabelsFollowTheKeyAndTheCurrentRecordComesBack) {
  save_settings("LPT1");
  add_phone("Young", "02110");
  add_phone("Adams", "94105");
  add_phone("Baker", "02110");
  RecordFile& phone = data_file(FileId::PHONE);
  ASSERT_EQ(phone.get(2), 0);
  LABELS_ZIP();
  EXPECT_EQ(label_names(), (std::vector<std::string>{"Young", "Baker", "Adams"}));
  EXPECT_EQ(phone.pointer(), 2);
  EXPECT_EQ(phone.buffer().trimmed(PHO::NAME), "Adams");
  LABEL_NAME();
  EXPECT_EQ(label_names(), (std::vector<std::string>{"Adams", "Baker", "Young"}));
}

TEST_F(OnFilesTest, WaitingRewritesTheSettingsRecordUnchanged) {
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
TEST_F(OnFilesTest, WaitingWithNoSettingsRecordAsksAgainAndTellsNoWriteError) {
  data_file(FileId::SPECFILE).clear();
  console.keys({key::kEnter, key::kEsc});  // Esc at the prompt asked again
  EXPECT_NO_THROW(PHONE_RPT());
  EXPECT_TRUE(console.script_done());
  EXPECT_EQ(data_file(FileId::SPECFILE).count(), 0);
  EXPECT_EQ(ACTION, 2) << "Esc gave up";
  EXPECT_FALSE(std::filesystem::exists("LPT1.PRN"));
}

TEST_F(OnFilesTest, SettingsFormOnTheFirstRunStoresLpt1AndTheValues) {
  console.keys({key::kEnter});  // the port choice, left as it shows
  console.type("1/15/1993");
  console.keys({key::kEnter});
  console.type("25");
  console.keys({key::kEnter});  // refused: beep, the offset is edited again
  console.type("24");
  console.keys({key::kEnter});
  UPD_SPECFILE();
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(console.beeps(), 1);
  RecordFile& settings = data_file(FileId::SPECFILE);
  EXPECT_EQ(settings.count(), 1);
  ASSERT_EQ(settings.get(SPC::kSettingsRecord), 0);
  EXPECT_EQ(settings.buffer().text(SPC::PRINTER), "LPT1");
  EXPECT_EQ(settings.buffer().text(SPC::HIST_DATE), " 1/15/1993");
  EXPECT_EQ(settings.buffer().number(SPC::TZ_OFFSET), 24);
}

TEST_F(OnFilesTest, SettingsFormRewritesRecordOneAndNeverAddsASecond) {
  save_settings("LPT1");
  console.keys({key::kRight, key::kRight, key::kEnter, key::kEnter});
  console.type("0");
  console.keys({key::kEnter});
  UPD_SPECFILE();
  RecordFile& settings = data_file(FileId::SPECFILE);
  EXPECT_EQ(settings.count(), 1);
  ASSERT_EQ(settings.get(SPC::kSettingsRecord), 0);
  EXPECT_EQ(settings.buffer().text(SPC::PRINTER), "LPT3");
  EXPECT_EQ(settings.buffer().number(SPC::TZ_OFFSET), 0);
  EXPECT_EQ(console.beeps(), 0);
}

TEST_F(OnFilesTest, SettingsFormLeftWithEscWritesNothing) {
  console.keys({key::kEsc, key::kEsc});
  UPD_SPECFILE();
  EXPECT_EQ(data_file(FileId::SPECFILE).count(), 0);
  EXPECT_EQ(ACTION, 1);
}

// Another port chosen and the form left without saving: the reports and the printer prompt
// see the stored port, not the abandoned one (LPT2 has no map line and no device here).
TEST_F(OnFilesTest, APortChangeLeftWithoutSavingIsForgotten) {
  save_settings("LPT1");
  add_phone("Adams", "94105");
  for (int leave : {key::kEsc, key::kCtrlEsc}) {
    SCOPED_TRACE(leave);
    std::filesystem::remove("LPT1.PRN");
    console.keys({key::kRight, leave});
    UPD_SPECFILE();
    EXPECT_EQ(ACTION, 2);
    EXPECT_EQ(data_file(FileId::SPECFILE).buffer().text(SPC::PRINTER), "LPT1");
    PHONE_RPT();
    EXPECT_TRUE(std::filesystem::exists("LPT1.PRN"));
    ASSERT_EQ(data_file(FileId::SPECFILE).get(SPC::kSettingsRecord), 0);
    EXPECT_EQ(data_file(FileId::SPECFILE).buffer().text(SPC::PRINTER), "LPT1");
  }
}

TEST_F(OnFilesTest, SettingsFormLooksAsLaidOut) {
  // The form waits in the port choice on a first run; the window is 11 x 44, centred, so its
  // row r, column c is screen row 7 + r, column 18 + c.
  EXPECT_THROW(UPD_SPECFILE(), ScriptExhausted);
  const auto at = [&](int row, int col, int width) {
    return console.text(7 + row, 18 + col, width);
  };
  struct Text {
    int row, col;
    const char* text;
    std::uint8_t attr;
  };
  const Text texts[] = {
      {2, 18, "ZORVAN-TELI", 0x31},
      {3, 13, "SPEC FILE MAINTENANCE", 0x31},
      {5, 3, "Which Printer are Reports to go to:", 0x30},
      {6, 14, "LPT2 LPT3 COM1 COM2 COM3 COM4", 0x30},
      {8, 3, "History Date for Reports:", 0x30},
      {10, 3, "Time Zone Offset:", 0x30},
      {10, 21, " 0", 0x30},  // the offset of a blank record
  };
  for (const Text& t : texts) {
    const int width = static_cast<int>(std::string_view(t.text).size());
    EXPECT_EQ(at(t.row, t.col, width), t.text) << t.row << "," << t.col;
    EXPECT_EQ(console.attr(7 + t.row, 18 + t.col), t.attr) << t.text;
  }
  // The choice shows LPT1 at column 9, highlighted as the default of a first run.
  EXPECT_EQ(at(6, 9, 4), "LPT1");
  EXPECT_NE(console.attr(7 + 6, 18 + 9), 0x30);
  // The title lines are coloured only under their texts; the rest is black on cyan.
  EXPECT_EQ(console.attr(7 + 2, 18 + 17), 0x30);
  EXPECT_EQ(console.attr(7 + 4, 18 + 2), 0x30);
  // The box: rows 1 and 11, columns 1 and 44, white on cyan.
  for (auto [row, col] : {std::pair{1, 1}, {1, 44}, {11, 1}, {11, 44}, {6, 1}, {6, 44}}) {
    EXPECT_EQ(console.attr(7 + row, 18 + col), 0x3F) << row << "," << col;
  }
  EXPECT_EQ(console.attr(7, 18 + 1), 0x07) << "nothing above the window";
  EXPECT_EQ(console.attr(7 + 1, 18), 0x07) << "nothing left of the window";
}

TEST_F(OnFilesTest, TravelLogFollowsTheDateKeyAndPutsTheRecordBack) {
  save_settings("LPT1");
  RecordFile& log = data_file(FileId::LOG);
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
  log.set_to_start(LOG::DATE_KEY);
  while (log.next() == 0) in_key_order.push_back(log.buffer().trimmed(LOG::AIRLINE));
  const auto printed_airlines = [] {
    std::vector<std::string> names;
    const std::string listing = read_all("LPT1.PRN");
    // A detail's first line starts "\r   m/dd/yy  " after the header's last line end.
    for (std::size_t at = listing.find("\r\n\r"); at != std::string::npos;
         at = listing.find("\r\n\r", at + 1)) {
      const std::string line = listing.substr(at + 3, 33);
      if (line.size() == 33 && line[5] == '/') names.push_back(line.substr(13, 20));
    }
    for (std::string& name : names) name.erase(name.find_last_not_of(' ') + 1);
    return names;
  };
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::size_t printed;
  };
  const Case cases[] = {
      {"to the end", {}, 4},
      {"stopped after the first flight", {key::kCtrlEsc}, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(log.get(3), 0);
    for (int k : c.keys) console.keys({k});
    LOG_RPT();
    const std::vector<std::string> expected(in_key_order.begin(), in_key_order.begin() + c.printed);
    EXPECT_EQ(printed_airlines(), expected) << c.what;
    EXPECT_EQ(log.pointer(), 3) << c.what;
    EXPECT_EQ(log.buffer().trimmed(LOG::AIRLINE), "Second Air") << c.what;
    EXPECT_EQ(RPT_DEVICE, "") << c.what;
  }
  EXPECT_EQ(in_key_order.back(), "Late Air");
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

TEST_F(OnFilesTest, GroupsAndWorkedOutValuesPrintFromTheRecordsTheyBelongTo) {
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
