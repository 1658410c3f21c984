// Start-up repairs a file whose keys were written by another key encoding: the row-25 notice is
// on the screen while the keys are rebuilt, the records stay, and the run goes on.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "tests/support/recording_console.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Rows count from 1, and each takes 81 characters in the text: 80 cells and a line separator. Row
// 25 therefore starts at offset 24 * 81 = 1944.
std::string row_text(const ScreenImage& image, int row) {
  return screen_text(image).substr((row - 1) * 81, 80);
}

// Changes the key-encoding part of a data file's stamp, as a file from another version has it.
void stamp_with_other_key_encoding(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* read = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
  const int stamp = sqlite3_column_int(read, 0);
  // The statement must be finalized before the close below, because sqlite3_close refuses a
  // connection that still has one.
  sqlite3_finalize(read);
  const std::string sql = "PRAGMA user_version = " + std::to_string(stamp ^ 0x01);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(Startup, KeysOfAnotherEncodingAreRebuiltUnderTheRowTwentyFiveNotice) {
  const TempDirectory temp;
  const fs::path& dir = temp.path();
  FakeClock clock;
  test::RecordingConsole console(clock);
  Screen screen(console, clock);
  install_screen(&screen);

  G_OPENFILES(dir);
  RecordFile& phone = data_file(FileId::PHONE);
  // The names are added out of alphabetical order, so the sorted list expected at the end can come
  // only from the name key.
  for (const char* name : {"Young, Ann", "Brown, Bo", "Marsh, Cy"}) {
    phone.clear();
    phone.buffer().set_text(PHO::NAME, name);
    ASSERT_EQ(phone.add(), 0) << phone.error_text();
  }
  // The file is closed before its stamp is changed directly through SQLite, and the second
  // G_OPENFILES then meets the changed stamp.
  close_data_files();
  stamp_with_other_key_encoding(dir / "PHONE.DAT");

  // Drops the frames of the first opening, so that a notice found below belongs to the second.
  console.screens.clear();
  G_OPENFILES(dir);
  const std::string notice = "REBUILDING KEY FILES FOR PHONE.DAT";
  // The notice has 34 characters, so 23 spaces go on each side to fill the 80 columns.
  const std::string centred = std::string((80 - notice.size()) / 2, ' ') + notice +
                              std::string(80 - (80 - notice.size()) / 2 - notice.size(), ' ');
  bool seen = false;
  for (const test::ShownScreen& shown : console.screens) {
    const ScreenImage& frame = shown.image;
    if (row_text(frame, 25) != centred) continue;
    seen = true;
    // at() counts from 0, so (24, 0) is the first cell of the row that row_text calls 25.
    EXPECT_EQ(frame.at(24, 0).attr, 0x70) << "black on light grey";
  }
  // Without this check the loop would pass even if no frame had shown the notice.
  EXPECT_TRUE(seen) << "the notice is shown while the keys are rebuilt";
  EXPECT_EQ(row_text(screen.image(), 25), std::string(80, ' ')) << "and taken away after";

  phone.set_position(PHO::NAME_KEY);
  std::vector<std::string> names;
  while (phone.next() == 0) names.push_back(phone.buffer().trimmed(PHO::NAME));
  EXPECT_EQ(names, (std::vector<std::string>{"Brown, Bo", "Marsh, Cy", "Young, Ann"}));

  close_data_files();
  // The screen is a local of this test, so it is uninstalled before it is destroyed.
  install_screen(nullptr);
}

}  // namespace
}  // namespace zt
