// A phone book on a headless screen: PHONE.DAT created empty in a temporary folder, a fake
// clock, a scripted keyboard, and helpers to fill the book and read it back in name order.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/help.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"

namespace zt::test {

// A headless console that runs a test's action where the script holds kActionKey: things that
// happen behind a procedure's back (another procedure deleting a record). `presented` runs each
// time the program shows its screen, to watch what the user saw between keys.
class ActingConsole : public HeadlessConsole {
 public:
  static constexpr int kActionKey = key::ctrl_f(12);
  using HeadlessConsole::HeadlessConsole;
  std::function<void()> action;
  std::function<void()> presented;
  void present(const ScreenImage& image) override {
    HeadlessConsole::present(image);
    if (presented) presented();
  }
  int read_key(int timeout_hundredths = -1) override {
    for (;;) {
      const int code = HeadlessConsole::read_key(timeout_hundredths);
      if (code != kActionKey) return code;
      if (action) action();
    }
  }
};

// Window origins on the 80 x 25 screen of the three phone-book windows (centred).
struct Origin {
  int row, col;  // screen position of the window's top-left corner
};
inline constexpr Origin kMaintWindow{2, 15};  // 22 x 52
inline constexpr Origin kFormWindow{6, 4};    // 14 x 73
inline constexpr Origin kInqWindow{1, 5};     // 25 x 72

class PhoneBookTest : public ::testing::Test {
 protected:
  // Files the test uses besides PHONE.DAT.
  explicit PhoneBookTest(std::vector<FileId> files = {FileId::PHONE}) : files_(std::move(files)) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zt-phone-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (FileId id : files_) ASSERT_EQ(data_file(id).create(dir_), 0);
    clock_.set_time(3'600'001);  // 10:00
    install_screen(&screen_);
    ACTION = 0;
    MESSAGE.clear();
  }

  void TearDown() override {
    install_screen(nullptr);
    for (FileId id : files_) data_file(id).close();
    std::filesystem::remove_all(dir_);
  }

  // Adds an entry; returns its record number.
  std::int32_t add(std::string_view name, std::string_view phone = "", std::string_view city = "") {
    RecordBuffer& b = record_buffer(FileId::PHONE);
    b.clear();
    b.set_text(PHO::NAME, name);
    b.set_text(PHO::PHONE, phone);
    b.set_text(PHO::CITY, city);
    EXPECT_EQ(data_file(FileId::PHONE).add(), 0);
    return data_file(FileId::PHONE).pointer();
  }
  // Entries "Name 01" .. "Name nn" with phone "555-00nn".
  void add_numbered(int count) {
    for (int i = 1; i <= count; ++i) add(numbered(i), "555-" + pad2(i));
  }
  static std::string pad2(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }
  static std::string numbered(int i) { return "Name " + pad2(i); }

  // The names of the book in key order, trailing blanks removed.
  std::vector<std::string> names() {
    RecordFile& f = data_file(FileId::PHONE);
    std::vector<std::string> result;
    f.set_position(PHO::NAME_KEY);
    while (f.next() == 0) result.push_back(record_buffer(FileId::PHONE).trimmed(PHO::NAME));
    return result;
  }

  // Keys and typing; a key script ends a run where the test looks at the screen.
 public:
  void keys(std::initializer_list<int> codes) { console_.keys(codes); }
  void type(std::string_view text) { console_.type(text); }
  void pause(int hundredths) { console_.pause(hundredths); }

 protected:
  // Runs the procedure until it returns (true) or waits for a key the script lacks (false).
  bool run(const std::function<void()>& procedure) {
    try {
      procedure();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  // Text and colours at a window position of a window placed at `origin`.
  std::string text(Origin origin, int row, int col, int width) const {
    return console_.text(origin.row + row - 1, origin.col + col - 1, width);
  }
  std::uint8_t attr(Origin origin, int row, int col) const {
    return console_.attr(origin.row + row - 1, origin.col + col - 1);
  }
  // The list line `line` (1..16) of PHONE_MAINT: name and phone columns.
  std::string maint_name(int line) const { return trim(text(kMaintWindow, 4 + line, 4, 30)); }
  // The line of PHONE_MAINT the bar is on (0: none), read from the bar's colours.
  int maint_bar_line() const {
    for (int line = 1; line <= 16; ++line)
      if (attr(kMaintWindow, 4 + line, 4) != 0x0E) return line;
    return 0;
  }
  static std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::filesystem::path dir_;
  std::vector<FileId> files_;
  FakeClock clock_;
  ActingConsole console_{clock_};
  Screen screen_{console_, clock_};
};

}  // namespace zt::test
