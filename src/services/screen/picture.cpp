// Number masks and date pictures: turning values into the exact characters a field shows,
// and turning what the user typed back into values.
#include "services/screen/picture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "services/time/day_number.h"

namespace zt {
namespace {

// The value's magnitude as decimal digits rounded half away from zero to `decimals` places:
// `whole` without leading zeros (empty for zero), `fraction` exactly `decimals` digits.
// Rounding works on the shortest decimal text of the double, so 2.675 rounds to 2.68 even
// though the nearest double lies just below it.
struct DecimalDigits {
  std::string whole;
  std::string fraction;
  bool is_zero() const {
    return whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  }
};

DecimalDigits round_to_decimals(double magnitude, int decimals) {
  char buffer[64];
  // 15 significant digits: every decimal the data files hold survives the trip exactly.
  std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
  std::string mantissa;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') mantissa.push_back(*p);
  }
  const int exponent = std::atoi(p + 1);
  // digits[i] has the place value 10^(exponent - i); keep those down to 10^-decimals.
  const int point = exponent + 1;  // digits before the decimal point
  int keep = point + decimals;
  std::string kept;
  if (keep > 0) {
    if (keep > static_cast<int>(mantissa.size())) mantissa.append(keep - mantissa.size(), '0');
    kept = mantissa.substr(0, keep);
  }
  const bool round_up = keep >= 0 && keep < static_cast<int>(mantissa.size()) &&
                        mantissa[static_cast<std::size_t>(keep)] >= '5';
  // Left-pad so that the fraction is always there to split off.
  if (static_cast<int>(kept.size()) < decimals + 1) kept.insert(0, decimals + 1 - kept.size(), '0');
  if (round_up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0)
      kept.insert(0, 1, '1');
    else
      ++kept[i];
  }
  DecimalDigits result;
  result.fraction = kept.substr(kept.size() - decimals);
  result.whole = kept.substr(0, kept.size() - decimals);
  const auto first = result.whole.find_first_not_of('0');
  result.whole = first == std::string::npos ? "" : result.whole.substr(first);
  return result;
}

bool is_digit_place(char c) {
  return c == 'Z' || c == '9' || c == '0';
}

// The digits in the mask's places: leading zeros blank up to the first digit a 9 or 0 shows,
// separators only between shown digits, the sign just before the first shown digit.
std::string format_digits(const DecimalDigits& digits, bool negative, std::string_view mask) {
  std::string overflow(mask.size(), '*');
  const auto point = mask.find('.');
  const std::size_t whole_end = point == std::string_view::npos ? mask.size() : point;

  std::string out(mask);
  // Integer places from the right: digits of the value, then zeros that only a 9 or 0 shows.
  std::size_t next_digit = digits.whole.size();
  std::size_t first_shown = whole_end;  // leftmost mask position showing a digit
  for (std::size_t i = whole_end; i-- > 0;) {
    if (!is_digit_place(mask[i])) continue;
    if (next_digit > 0) {
      out[i] = digits.whole[--next_digit];
      first_shown = i;
    } else {
      out[i] = '0';
      if (mask[i] != 'Z') first_shown = i;
    }
  }
  if (next_digit > 0) return overflow;
  // Everything left of the first shown digit is blank, separators included; a Z right of a
  // shown digit is an inner zero and stays.
  for (std::size_t i = 0; i < first_shown; ++i) {
    if (is_digit_place(mask[i]) || mask[i] == ',') out[i] = ' ';
  }
  if (negative) {
    if (first_shown == 0) return overflow;
    out[first_shown - 1] = '-';
  }
  // Decimal places show every digit, whatever letter the mask uses there.
  std::size_t next_fraction = 0;
  for (std::size_t i = whole_end; i < mask.size(); ++i) {
    if (is_digit_place(mask[i])) out[i] = digits.fraction[next_fraction++];
  }
  return out;
}

std::int64_t power_of_ten(int n) {
  std::int64_t value = 1;
  while (n-- > 0) value *= 10;
  return value;
}

}  // namespace

int mask_decimals(std::string_view mask) {
  const auto point = mask.find('.');
  if (point == std::string_view::npos) return 0;
  int decimals = 0;
  for (std::size_t i = point; i < mask.size(); ++i) decimals += is_digit_place(mask[i]);
  return decimals;
}

std::optional<ExactNumber> at_decimals(ExactNumber number, int decimals) {
  if (decimals >= number.decimals) {
    const int more = decimals - number.decimals;
    if (more > 18)
      return number.units == 0 ? std::optional(ExactNumber{0, decimals}) : std::nullopt;
    const std::int64_t factor = power_of_ten(more);
    if (number.units > kExactUnitsLimit / factor || number.units < -kExactUnitsLimit / factor)
      return std::nullopt;
    return ExactNumber{number.units * factor, decimals};
  }
  const int fewer = number.decimals - decimals;
  if (fewer > 18) return ExactNumber{0, decimals};
  const std::int64_t divisor = power_of_ten(fewer);
  const std::int64_t magnitude = number.units < 0 ? -number.units : number.units;
  std::int64_t kept = magnitude / divisor;
  if ((magnitude % divisor) * 2 >= divisor) ++kept;
  return ExactNumber{number.units < 0 ? -kept : kept, decimals};
}

double to_double(ExactNumber number) {
  return static_cast<double>(number.units) / static_cast<double>(power_of_ten(number.decimals));
}

std::optional<ExactNumber> parse_exact(std::string_view typed, int decimals) {
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return ExactNumber{0, decimals};
  const auto last = typed.find_last_not_of(' ');
  std::string text;
  for (char c : typed.substr(first, last - first + 1)) {
    if (c != ',') text.push_back(c);
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The digits without the point, and how many of them stand before it.
  std::string digits;
  int point = -1;
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
       ++i) {
    if (text[i] != '.') {
      digits.push_back(text[i]);
    } else if (point >= 0) {
      return std::nullopt;
    } else {
      point = static_cast<int>(digits.size());
    }
  }
  if (digits.empty()) return std::nullopt;
  long long places = point < 0 ? static_cast<long long>(digits.size()) : point;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    long long exponent = 0;
    const std::size_t exponent_start = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), 100'000LL);
    if (i == exponent_start) return std::nullopt;
    places += exponent_negative ? -exponent : exponent;
  }
  if (i != text.size()) return std::nullopt;

  const auto nonzero = digits.find_first_not_of('0');
  if (nonzero == std::string::npos) return ExactNumber{0, decimals};
  digits.erase(0, nonzero);
  places -= static_cast<long long>(nonzero);
  // digits[k] has the place value 10^(places - 1 - k); the units keep the first `keep` of them.
  const long long keep = places + decimals;
  if (keep > 18) return std::nullopt;
  std::int64_t units = 0;
  for (long long k = 0; k < keep; ++k)
    units = units * 10 + (k < static_cast<long long>(digits.size()) ? digits[k] - '0' : 0);
  if (keep >= 0 && keep < static_cast<long long>(digits.size()) && digits[keep] >= '5') ++units;
  if (units > kExactUnitsLimit) return std::nullopt;
  return ExactNumber{negative ? -units : units, decimals};
}

std::string format_exact(ExactNumber number, std::string_view mask) {
  const std::optional<ExactNumber> rounded = at_decimals(number, mask_decimals(mask));
  if (!rounded) return std::string(mask.size(), '*');
  const int decimals = rounded->decimals;
  const std::int64_t units = rounded->units;
  std::string all = std::to_string(units < 0 ? -units : units);
  if (static_cast<int>(all.size()) < decimals + 1) all.insert(0, decimals + 1 - all.size(), '0');
  DecimalDigits digits;
  digits.fraction = all.substr(all.size() - decimals);
  digits.whole = all.substr(0, all.size() - decimals);
  const auto first = digits.whole.find_first_not_of('0');
  digits.whole = first == std::string::npos ? "" : digits.whole.substr(first);
  return format_digits(digits, units < 0, mask);
}

std::string format_number(double value, std::string_view mask) {
  if (!std::isfinite(value)) return std::string(mask.size(), '*');
  const DecimalDigits digits = round_to_decimals(std::fabs(value), mask_decimals(mask));
  return format_digits(digits, value < 0 && !digits.is_zero(), mask);
}

std::optional<double> parse_number(std::string_view typed) {
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0.0;
  const auto last = typed.find_last_not_of(' ');
  std::string text;
  for (char c : typed.substr(first, last - first + 1)) {
    if (c != ',') text.push_back(c);
  }
  std::size_t start = 0;
  if (!text.empty() && text[0] == '+') {
    start = 1;
    if (text.size() > 1 && text[1] == '-') return std::nullopt;
  }
  // A bare sign, point or exponent is not a number.
  if (text.find_first_of("0123456789", start) == std::string::npos) return std::nullopt;
  double value = 0;
  const char* begin = text.data() + start;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool is_numeric_entry_char(int key_code) {
  return (key_code >= '0' && key_code <= '9') || key_code == '.' || key_code == '-' ||
         key_code == 'e' || key_code == 'E';
}

std::string format_date_picture(std::int32_t day, std::string_view mask) {
  const bool long_year = mask == "m/dd/yyyy";
  if (day == 0) return std::string(long_year ? 10 : 8, ' ');
  return format_date(day, long_year ? DateForm::kLongYear : DateForm::kShortYear);
}

std::optional<std::int32_t> parse_date_picture(std::string_view typed, std::int32_t today) {
  if (typed.find_first_not_of(' ') == std::string_view::npos) return 0;
  return parse_date(typed, today);
}

}  // namespace zt
