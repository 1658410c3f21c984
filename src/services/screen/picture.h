// Pictures: how a field's value is shown and how what the user typed becomes a value again.
// A picture is plain text of a width, a number mask such as "Z,ZZZ,ZZ0" or a date mask.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

enum class PictureKind { kText, kNumber, kDate };

struct Picture {
  PictureKind kind = PictureKind::kText;
  int width = 0;          // characters on screen
  std::string_view mask;  // number or date mask; empty for text
};

constexpr Picture text_picture(int width) {
  return {PictureKind::kText, width, {}};
}

// Mask characters: 9 a digit; Z a digit shown blank while it is a leading zero; 0 the
// last integer digit, always shown; "," printed only between shown digits; "." the point.
constexpr Picture number_picture(std::string_view mask) {
  return {PictureKind::kNumber, static_cast<int>(mask.size()), mask};
}

// "m/dd/yy" (8 characters, month blank-padded) or "m/dd/yyyy" (10 characters).
constexpr Picture date_picture(std::string_view mask) {
  return {PictureKind::kDate, mask == std::string_view("m/dd/yyyy") ? 10 : 8, mask};
}

// A number held exactly as decimal digits: `units` of 10^-decimals, so 12.34 is {1234, 2}.
// Typed amounts reach the record fields this way, never through binary floating point.
struct ExactNumber {
  std::int64_t units = 0;
  int decimals = 0;
  friend bool operator==(const ExactNumber&, const ExactNumber&) = default;
};
// The largest magnitude of `units`: 18 digits.
inline constexpr std::int64_t kExactUnitsLimit = 999'999'999'999'999'999;

// The same value with `decimals` places, rounded half away from zero when places are dropped
// (1.005 at 2 places is 1.01, -1.005 is -1.01); nullopt when it would pass 18 digits.
std::optional<ExactNumber> at_decimals(ExactNumber number, int decimals);
// The nearest double (for variables that hold doubles).
double to_double(ExactNumber number);
// The decimal places a number mask shows: 2 for "ZZZ0.99", 0 for "Z,ZZ0".
int mask_decimals(std::string_view mask);

// What an entry field holds -> its value, rounded half away from zero to `decimals` places,
// worked on the typed digits themselves. Accepts what parse_number() accepts; nullopt for
// anything else and for a value past 18 digits.
std::optional<ExactNumber> parse_exact(std::string_view typed, int decimals);
// As format_number(), from the exact value: rounded half away from zero to the mask's decimals.
std::string format_exact(ExactNumber number, std::string_view mask);

// Exactly mask.size() characters, right-aligned, rounded half away from zero to the
// mask's decimals. A negative value carries "-" just before its first shown digit; a value
// (or its sign) that does not fit fills the whole field with '*'.
std::string format_number(double value, std::string_view mask);

// What an entry field holds -> its value: blanks around are ignored, all blank is 0;
// accepts an optional sign, digits, one point, an exponent and "," group separators.
std::optional<double> parse_number(std::string_view typed);

// The characters a numeric entry field accepts: 0-9 . - e E
bool is_numeric_entry_char(int key_code);

// A day number in a date mask; day 0 (no date) shows as blanks of the mask's width.
std::string format_date_picture(std::int32_t day, std::string_view mask);

// A typed date ("7/4/95", " 7/04/1995", "07/04/95"): all blank -> 0; not a real date -> nullopt.
// A two-digit year is the one nearest `today` within a 100-year window.
std::optional<std::int32_t> parse_date_picture(std::string_view typed, std::int32_t today);

}  // namespace zt
