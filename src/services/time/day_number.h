// Day numbers, the one date representation of every long date field and of the clock:
// day 1 is 1 January 1900 and consecutive days have consecutive numbers. Day 0 stands for
// "no date" (a blank date field). Texts are the two date forms the screens and reports show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

enum class DateForm {
  kShortYear,  // "m/dd/yy", 8 characters, month blank-padded: " 7/04/95"
  kLongYear,   // "m/dd/yyyy", 10 characters, month blank-padded: " 7/04/1995"
};

struct CivilDate {
  int year;
  int month;  // 1..12
  int day;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

inline constexpr int kFirstYear = 1900;  // earliest year a day number can hold
inline constexpr int kLastYear = 9999;

bool is_valid_date(int year, int month, int day);

// The day number of a valid calendar date from kFirstYear on; no check is made here.
std::int32_t day_number(int year, int month, int day);
CivilDate civil_date(std::int32_t day);

// Monday = 1 ... Sunday = 7.
int weekday(std::int32_t day);

// Reads a typed date: month/day/year with "/" or "-" between, blanks around, one or two digits
// for month and day, two or four for the year. A two-digit year becomes the year nearest to
// today's within a 100-year window (27 is 2027 and 95 is 1995 in 2026; a tie goes to the past).
// Blank text, and a date that is not a date (2/30/1995), give nothing.
std::optional<std::int32_t> parse_date(std::string_view text, std::int32_t today);

// The date in the given form; day 0 (or a day before day 1) shows as blanks of that width.
std::string format_date(std::int32_t day, DateForm form);

}  // namespace zt
