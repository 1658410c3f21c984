// Calendar arithmetic for day numbers (proleptic Gregorian), and the typed and shown date texts.
#include "services/time/day_number.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace zt {
namespace {

// Days from 1 March of year 0 to the given date: the usual era-based conversion, exact for
// every Gregorian date.
std::int64_t days_from_civil(int y, int m, int d) {
  // The year is taken to begin in March, so January and February count with the year before. The
  // leap day then comes last and shifts no other month.
  y -= m <= 2;
  // Division rounds toward zero, so negative years are lowered first: year -1 gives era -1 and
  // year 399 of that era, never a negative remainder.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 is the number of days before the month. For 4
  // July the month is 4, giving 122, and the day of the year is 122 + 4 - 1 = 125.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

CivilDate civil_from_days(std::int64_t z) {
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The leap days are taken out before dividing by 365. On the last day of an era, 146096, this
  // gives 145999 / 365 = 399; a plain division would give 400, a year the era does not have.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  const int y = static_cast<int>(yoe + era * 400) + (m <= 2);
  return {y, m, d};
}

// The day before day 1, so that adding a day number to it gives the day count directly.
const std::int64_t kOrigin = days_from_civil(kFirstYear, 1, 1) - 1;

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Splits "m/d/y" into its three digit groups; nothing when the text has another shape.
struct DateParts {
  // The digit count is kept because 95 and 0095 have the same value, but only the first is to be
  // placed in a century.
  int month, day, year, year_digits;
};
std::optional<DateParts> split_date(std::string_view text) {
  int values[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int part = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  if (i == end) return std::nullopt;
  for (; i < end; ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // Four digits at most in a group also keeps the value below 10,000, so the sum cannot
      // overflow however long the text is.
      if (++digits[part] > 4) return std::nullopt;
      values[part] = values[part] * 10 + (c - '0');
    } else if ((c == '/' || c == '-') && part < 2 && digits[part] > 0) {
      ++part;
    } else if (c == ' ' && digits[part] == 0 && part > 0) {
      // a blank-padded day or month after a separator, as in " 7/ 4/95"
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits[0] > 2 || digits[1] > 2 || digits[1] == 0) return std::nullopt;
  if (digits[2] != 2 && digits[2] != 4) return std::nullopt;
  return DateParts{values[0], values[1], values[2], digits[2]};
}

}  // namespace

bool is_valid_date(int year, int month, int day) {
  static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1) return false;
  // The month was checked above, so the index stays inside the table; the leap test adds 1 in
  // February.
  const int last = kDaysIn[month - 1] + (month == 2 && is_leap(year));
  return day <= last;
}

std::int32_t day_number(int year, int month, int day) {
  return static_cast<std::int32_t>(days_from_civil(year, month, day) - kOrigin);
}

CivilDate civil_date(std::int32_t day) { return civil_from_days(kOrigin + day); }

int weekday(std::int32_t day) {
  // Day 1, 1 January 1900, was a Monday.
  return static_cast<int>(((day - 1) % 7 + 7) % 7) + 1;
}

std::optional<std::int32_t> parse_date(std::string_view text, std::int32_t today) {
  auto parts = split_date(text);
  if (!parts) return std::nullopt;
  int year = parts->year;
  if (parts->year_digits == 2) {
    const int this_year = civil_date(today).year;
    int best = 0;
    // Three centuries are tried because the nearest year may lie across a century's end. In 2026,
    // 76 is 50 years from both 1976 and 2076, and 1976 is kept.
    for (int century = (this_year / 100 - 1) * 100; century <= (this_year / 100 + 1) * 100;
         century += 100) {
      const int candidate = century + year;
      const int distance = std::abs(candidate - this_year);
      const int best_distance = std::abs(best - this_year);
      if (best == 0 || distance < best_distance ||
          (distance == best_distance && candidate < best)) {
        best = candidate;
      }
    }
    year = best;
  }
  // Checked only once the century is known, since 2/29 depends on the full year.
  if (!is_valid_date(year, parts->month, parts->day)) return std::nullopt;
  return day_number(year, parts->month, parts->day);
}

std::string format_date(std::int32_t day, DateForm form) {
  const bool long_year = form == DateForm::kLongYear;
  if (day <= 0) return std::string(long_year ? 10 : 8, ' ');
  const CivilDate date = civil_date(day);
  // The digits below cover four-digit years only; a later year is printed in full in the long
  // form, which then exceeds 10 characters.
  if (date.year < 0 || date.year > 9999) {
    char text[24];
    std::snprintf(text, sizeof text, long_year ? "%2d/%02d/%04d" : "%2d/%02d/%02d", date.month,
                  date.day, long_year ? date.year : date.year % 100);
    return text;
  }
  // The digits written out: a listing prints a date for every record it holds.
  const auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
  std::string text = {date.month < 10 ? ' ' : digit(date.month / 10), digit(date.month), '/',
                      digit(date.day / 10), digit(date.day), '/'};
  if (long_year) text += {digit(date.year / 1000), digit(date.year / 100)};
  text += {digit(date.year / 10), digit(date.year)};
  return text;
}

}  // namespace zt
