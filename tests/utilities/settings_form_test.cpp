// The settings form on a real SPECFILE.DAT: LPT1 and the values on a first run, record 1
// rewritten and never a second, leaving without a write, a port change forgotten when left
// unsaved, and the form as laid out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "data/layouts.h"
#include "phone/phone_reports.h"
#include "services/terminal/keys.h"
#include "tests/support/reports_on_files.h"
#include "utilities/upd_specfile.h"

namespace zt {
namespace {

using SettingsForm = test::ReportsOnFilesTest;

TEST_F(SettingsForm, SettingsFormOnTheFirstRunStoresLpt1AndTheValues) {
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

TEST_F(SettingsForm, SettingsFormRewritesRecordOneAndNeverAddsASecond) {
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

TEST_F(SettingsForm, SettingsFormLeftWithEscWritesNothing) {
  console.keys({key::kEsc, key::kEsc});
  UPD_SPECFILE();
  EXPECT_EQ(data_file(FileId::SPECFILE).count(), 0);
  EXPECT_EQ(ACTION, 1);
}

// Another port chosen and the form left without saving: the reports and the printer prompt
// see the stored port, not the abandoned one (LPT2 has no map line and no device here).
TEST_F(SettingsForm, APortChangeLeftWithoutSavingIsForgotten) {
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

TEST_F(SettingsForm, SettingsFormLooksAsLaidOut) {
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

}  // namespace
}  // namespace zt
