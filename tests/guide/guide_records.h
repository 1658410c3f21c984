// Records of CITY.DAT and USR_CITY.DAT for the travel guide's scenarios, written through the
// record buffers the procedures share, and what a test reads back of a list on the screen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/record_buffer.h"
#include "engines/record_access.h"
#include "services/records/record_file.h"
#include "services/text/cp437.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_directory.h"

namespace zt::test {

struct Place {
  std::string type;
  std::string city;
  std::string state = "";
  std::string country = "";
  std::string base_desc = "";
  std::string rating = "";
  int price = 0;
  std::string desc1 = "", desc2 = "", desc3 = "";
  std::int32_t rating_date = 0;
};

// Texts of the tests are UTF-8; the records hold code page 437, as the master data does.
inline void write_place(RecordBuffer& b, const Place& p) {
  b.clear(Fill::kBlanks);
  const std::pair<FieldRef, const std::string&> texts[] = {
      {CIT::TYPE, p.type},       {CIT::CITY, p.city},           {CIT::STATE, p.state},
      {CIT::COUNTRY, p.country}, {CIT::BASE_DESC, p.base_desc}, {CIT::RATING, p.rating},
      {CIT::DESC1, p.desc1},     {CIT::DESC2, p.desc2},         {CIT::DESC3, p.desc3},
  };
  for (const auto& [field, text] : texts) b.set_text(field, cp437::from_utf8(text));
  b.set_scaled(CIT::PRICE, p.price);
  b.set_long(CIT::RATING_DATE, p.rating_date);
}

// A CITY.DAT built once in one transaction (many records cost no durable write each), which
// every scenario that asks for it finds in its folder. Build it before the scenario starts.
class CityFile {
 public:
  explicit CityFile(std::vector<Place> places) : places_(std::move(places)) {
    RecordFile& file = data_file(FileId::CITY);
    EXPECT_EQ(file.create(dir_), 0);
    std::size_t next = 0;
    EXPECT_EQ(file.add_all([&](RecordBuffer& b) {
      if (next == places_.size()) return false;
      write_place(b, places_[next++]);
      return true;
    }),
              0);
    file.close();
  }
  CityFile(const CityFile&) = delete;
  CityFile& operator=(const CityFile&) = delete;

  const std::vector<Place>& places() const { return places_; }
  // Scenario options that put this CITY.DAT into the scenario's folder.
  Scenario::Options in_folder() const {
    const std::filesystem::path from = dir_ / "CITY.DAT";
    return {.prepare = [from](const std::filesystem::path& to) {
      std::filesystem::copy_file(from, to / "CITY.DAT");
    }};
  }

 private:
  std::vector<Place> places_;
  TempDirectory temp_;
  std::filesystem::path dir_ = temp_.path();
};

// Adds a notes record; `notes` is the memo as its 8 lines of 60 characters run together.
inline std::uint32_t add_notes(std::string_view city, std::string_view state,
                               std::string_view country, std::string_view notes = "") {
  rec::clear(FileId::USR_CITY, rec::Fill::kBlanks);
  rec::set_text(USR::CITY, city);
  rec::set_text(USR::STATE, state);
  rec::set_text(USR::COUNTRY, country);
  rec::set_text(USR::NOTES, notes);
  EXPECT_EQ(rec::add(FileId::USR_CITY), 0);
  return rec::pointer(FileId::USR_CITY);
}

// A memo of 8 lines, each blank-padded to 60 characters.
inline std::string memo_of(std::initializer_list<std::string_view> lines) {
  std::string memo;
  for (std::string_view line : lines) {
    std::string padded(line);
    padded.resize(60, ' ');
    memo += padded;
  }
  memo.resize(480, ' ');
  return memo;
}

inline std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Every byte of the files in `dir`, by name: what a look-up must leave unchanged.
inline std::map<std::string, std::string> file_bytes(const std::filesystem::path& dir) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    bytes[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return bytes;
}

// A window's top-left corner on the screen, and the text at a place inside it.
struct Corner {
  int row, col;
};
constexpr Corner centred(int rows, int cols) {
  return {(25 - rows) / 2 + 1, (80 - cols) / 2 + 1};
}
inline std::string text_at(const Scenario& s, Corner w, int row, int col, int width) {
  return s.text(w.row + row - 1, w.col + col - 1, width);
}
inline std::uint8_t attr_at(const Scenario& s, Corner w, int row, int col) {
  return s.attr(w.row + row - 1, w.col + col - 1);
}

}  // namespace zt::test
