// A phone book on a headless screen: PHONE.DAT created empty in a temporary folder, a fake
// clock, a scripted keyboard, and helpers to fill the book and read it back in name order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/screen/help.h"
#include "services/terminal/keys.h"
#include "tests/support/files_on_screen.h"

namespace zt::test {

// Window origins on the 80 x 25 screen of the three phone-book windows (centred).
inline constexpr Origin kMaintWindow{2, 15};  // 22 x 52
inline constexpr Origin kFormWindow{6, 4};    // 14 x 73
inline constexpr Origin kInqWindow{1, 5};     // 25 x 72

class PhoneBookTest : public FilesOnScreenTest {
 protected:
  // Files the test uses besides PHONE.DAT.
  explicit PhoneBookTest(std::vector<FileId> files = {FileId::PHONE})
      : FilesOnScreenTest(std::move(files)) {}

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

  // The list line `line` (1..16) of PHONE_MAINT: name and phone columns.
  std::string maint_name(int line) const { return trim(text(kMaintWindow, 4 + line, 4, 30)); }
  // The line of PHONE_MAINT the bar is on (0: none), read from the bar's colours.
  int maint_bar_line() const {
    for (int line = 1; line <= 16; ++line)
      if (attr(kMaintWindow, 4 + line, 4) != 0x0E) return line;
    return 0;
  }
};

}  // namespace zt::test
