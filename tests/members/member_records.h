// Records for the membership, travel-log and distance scenarios, written through the record
// buffers the procedures share, and the screen places of their centred windows.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engines/record_access.h"

namespace zt::test {

struct Program {
  std::string_view name;
  std::string_view type = "A";
  std::int64_t balance = 0;
  std::int64_t min_flight = 0;
  double business = 1.0;
  double first = 1.0;
  std::string_view member_no = "";
};

inline void set_number(FieldRef field, double value) {
  rec::buffer(field.file).set_number(field, value);
}

// Adds the programme; returns its record number.
inline std::uint32_t add_program(const Program& p) {
  rec::clear(FileId::FFCLUBS, rec::Fill::kBlanks);
  rec::set_text(FFC::DESC, p.name);
  rec::set_text(FFC::TYPE, p.type);
  rec::set_text(FFC::MEMBER_NO, p.member_no);
  set_number(FFC::BALANCE, static_cast<double>(p.balance));
  set_number(FFC::MIN_FLIGHT, static_cast<double>(p.min_flight));
  set_number(FFC::BUS_MULT, p.business);
  set_number(FFC::FIRST_MULT, p.first);
  EXPECT_EQ(rec::add(FileId::FFCLUBS), 0);
  return rec::pointer(FileId::FFCLUBS);
}

inline std::int64_t balance_of(std::uint32_t program) {
  EXPECT_TRUE(rec::get_by_pointer(FileId::FFCLUBS, program));
  return std::llround(rec::number(FFC::BALANCE));
}

struct Pair {
  std::string_view from, from_abbr, to, to_abbr;
  int miles;
  std::string_view from_state = "", to_state = "";
};

inline int add_pair(const Pair& p) {
  rec::clear(FileId::MILEAGE, rec::Fill::kBlanks);
  rec::set_text(MIL::FROM_CITY, p.from);
  rec::set_text(MIL::FROM_STATE, p.from_state);
  rec::set_text(MIL::FROM_COUNTRY, "USA");
  rec::set_text(MIL::FROM_ABBR, p.from_abbr);
  rec::set_text(MIL::TO_CITY, p.to);
  rec::set_text(MIL::TO_STATE, p.to_state);
  rec::set_text(MIL::TO_COUNTRY, "USA");
  rec::set_text(MIL::TO_ABBR, p.to_abbr);
  set_number(MIL::MILES, p.miles);
  set_number(MIL::SPARE, 0);
  return rec::add(FileId::MILEAGE);
}

// A CITY.DAT record of `type` with `rating` (an airport's abbreviation, a hotel's stars).
inline void add_place(std::string_view type, std::string_view city, std::string_view name,
                      std::string_view rating, std::string_view country = "USA",
                      std::string_view desc1 = "") {
  rec::clear(FileId::CITY, rec::Fill::kBlanks);
  rec::set_text(CIT::TYPE, type);
  rec::set_text(CIT::CITY, city);
  rec::set_text(CIT::COUNTRY, country);
  rec::set_text(CIT::BASE_DESC, name);
  rec::set_text(CIT::RATING, rating);
  rec::set_text(CIT::DESC1, desc1);
  EXPECT_EQ(rec::add(FileId::CITY), 0);
}

// Screen place of a position inside a window of rows x cols centred on the 80 x 25 screen.
struct Place {
  int row, col;
};
inline Place in_window(int rows, int cols, int row, int col) {
  return {(25 - rows) / 2 + row, (80 - cols) / 2 + col};
}

}  // namespace zt::test
