// Number masks and numeric entry: the exact characters each mask of the data files shows.
#include "services/screen/picture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt {
namespace {

// The shown text is compared whole, leading blanks included, so each row also fixes the alignment
// to the right edge of the mask.
struct MaskCase {
  std::string_view mask;
  double value;
  std::string_view shown;
};

// The result is as long as its mask, and a value that does not fit fills it with asterisks instead
// of losing digits. The fit is judged after rounding: 999.995 under ZZ0.99 becomes 1000.00, seven
// characters for six places, so it shows ******. A minus sign needs a place too, which is why -123
// fails where 123 would fit. A negative value that rounds to zero loses its sign, as -0.4 does.
constexpr MaskCase kMaskCases[] = {
    // Point balances: separators only between shown digits, a minus sign hugs the digits.
    {"Z,ZZZ,ZZ0", 0, "        0"},
    {"Z,ZZZ,ZZ0", 5, "        5"},
    {"Z,ZZZ,ZZ0", 999, "      999"},
    {"Z,ZZZ,ZZ0", 1000, "    1,000"},
    {"Z,ZZZ,ZZ0", 1234567, "1,234,567"},
    {"Z,ZZZ,ZZ0", 9999999, "9,999,999"},
    {"Z,ZZZ,ZZ0", 10000000, "*********"},
    {"Z,ZZZ,ZZ0", 999.5, "    1,000"},
    {"Z,ZZZ,ZZ0", 999.4, "      999"},
    {"Z,ZZZ,ZZ0", -1234, "   -1,234"},
    {"Z,ZZZ,ZZ0", -999999, " -999,999"},
    {"Z,ZZZ,ZZ0", -1234567, "*********"},
    {"Z,ZZZ,ZZ0", -0.4, "        0"},
    // Minimum points and miles.
    {"Z,ZZ0", 0, "    0"},
    {"Z,ZZ0", 1500, "1,500"},
    {"Z,ZZ0", 10000, "*****"},
    {"ZZ,ZZ0", 999, "   999"},
    {"ZZ,ZZ0", 1000, " 1,000"},
    {"ZZ,ZZ0", 12345, "12,345"},
    {"ZZ,ZZ0", 99999, "99,999"},
    {"ZZ,ZZ0", 100000, "******"},
    {"ZZ,ZZ0", -100, "  -100"},
    {"ZZ,ZZ0", -1000, "-1,000"},
    {"ZZ,ZZ0", -10000, "******"},
    // Hours with two decimals: rounding half away from zero on the decimal value.
    {"ZZ0.99", 0, "  0.00"},
    {"ZZ0.99", 3.5, "  3.50"},
    {"ZZ0.99", 2.675, "  2.68"},
    {"ZZ0.99", 2.665, "  2.67"},
    {"ZZ0.99", -2.675, " -2.68"},
    {"ZZ0.99", 0.004, "  0.00"},
    {"ZZ0.99", 0.005, "  0.01"},
    {"ZZ0.99", 9.999, " 10.00"},
    {"ZZ0.99", 999.994, "999.99"},
    {"ZZ0.99", 999.995, "******"},
    {"ZZ0.99", -12.5, "-12.50"},
    {"ZZ0.99", -123, "******"},
    {"ZZ0.99", -0.001, "  0.00"},
    // Multipliers: no room for a sign.
    {"0.99", 0, "0.00"},
    {"0.99", 1.5, "1.50"},
    {"0.99", 9.99, "9.99"},
    {"0.99", 9.995, "****"},
    {"0.99", -0.5, "****"},
    // Expense amounts, prices, the time-zone offset.
    {"ZZZ0.99", 0, "   0.00"},
    {"ZZZ0.99", 12.345, "  12.35"},
    {"ZZZ0.99", 1234.5, "1234.50"},
    {"ZZZ0.99", 10000, "*******"},
    {"ZZ0", 0, "  0"},
    {"ZZ0", 7, "  7"},
    {"ZZ0", 100, "100"},
    {"ZZ0", 1000, "***"},
    {"Z0", 0, " 0"},
    {"Z0", 24, "24"},
    {"Z0", -5, "-5"},
    {"Z0", 100, "**"},
    // 9 always shows its digit.
    {"999", 7, "007"},
    {"99.9", 1.25, "01.3"},
};

TEST(NumberMask, ShowsEachValueExactly) {
  for (const auto& c : kMaskCases) {
    EXPECT_EQ(format_number(c.value, c.mask), c.shown) << "mask " << c.mask << " value " << c.value;
  }
}

// NaN and infinity have no digits to show, so they take the same asterisks as a value too wide for
// the mask.
TEST(NumberMask, NonFiniteValuesFillTheField) {
  EXPECT_EQ(format_number(std::nan(""), "ZZ0.99"), "******");
  EXPECT_EQ(format_number(INFINITY, "Z0"), "**");
}

// The static_asserts make the picture functions usable in constant expressions: if one stops being
// constexpr, this file no longer compiles.
TEST(NumberPicture, WidthIsTheMaskLength) {
  constexpr Picture balance = number_picture("Z,ZZZ,ZZ0");
  static_assert(balance.width == 9 && balance.kind == PictureKind::kNumber);
  static_assert(date_picture("m/dd/yy").width == 8);
  static_assert(date_picture("m/dd/yyyy").width == 10);
  static_assert(text_picture(30).width == 30 && text_picture(30).mask.empty());
}

// An empty optional means the text is refused, which differs from a blank field, whose value is
// zero.
struct ParseCase {
  std::string_view typed;
  std::optional<double> value;
};

// Commas and outer blanks are passed over, but a blank between digits is an error. An exponent
// needs digits after it, and a result outside the range of a double, such as 1e999, is refused
// instead of becoming infinity.
const ParseCase kParseCases[] = {
    {"", 0.0},
    {"      ", 0.0},
    {"  12  ", 12.0},
    {"1,234", 1234.0},
    {"-5", -5.0},
    {"+5", 5.0},
    {"1.5e2", 150.0},
    {"2E-1", 0.2},
    {".5", 0.5},
    {"5.", 5.0},
    {"-0.25", -0.25},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"e", std::nullopt},
    {"1e", std::nullopt},
    {"12a", std::nullopt},
    {"1 2", std::nullopt},
    {"+-5", std::nullopt},
    {"--5", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1e999", std::nullopt},
    {"nan", std::nullopt},
};

TEST(NumberEntry, ParsesWhatAFieldHolds) {
  for (const auto& c : kParseCases) {
    EXPECT_EQ(parse_number(c.typed), c.value) << "typed '" << c.typed << "'";
  }
}

TEST(NumberEntry, FormattedValuesReadBackUnchanged) {
  for (const auto& c : kMaskCases) {
    const std::string shown = format_number(c.value, c.mask);
    // Asterisks hold no number to read back.
    if (shown.find('*') != std::string::npos) continue;
    const auto back = parse_number(shown);
    ASSERT_TRUE(back.has_value()) << shown;
    EXPECT_EQ(format_number(*back, c.mask), shown);
  }
}

// Typed amounts rounded on their own digits: no binary fraction on the way, so 1.005 rounds up.
TEST(NumberEntry, ParsesExactlyAndRoundsHalfAwayFromZero) {
  // Units count steps of the last decimal kept, so 1.005 at 2 decimals is 101 units. The limit is
  // 18 digits, not the range of the integer type: 999999999999999999.5 rounds up to 10^18, which
  // std::int64_t could hold, and is still refused. Extreme exponents are no error in themselves,
  // since 1e-999 and 0e999 both give zero.
  const struct {
    std::string_view typed;
    int decimals;
    std::optional<std::int64_t> units;
  } cases[] = {
      {"", 2, 0},
      {"1.005", 2, 101},
      {"-1.005", 2, -101},
      {"1.00499999", 2, 100},
      {"2.675", 2, 268},
      {"0.125", 2, 13},
      {"-0.004", 2, 0},
      {"0.005", 2, 1},
      {"99.5", 0, 100},
      {"-99.5", 0, -100},
      {"1,234.565", 2, 123457},
      {"+7", 1, 70},
      {"007.50", 2, 750},
      {"5.", 2, 500},
      {".5", 0, 1},
      {"1.5e2", 2, 15000},
      {"2E-3", 2, 0},
      {"5E-3", 2, 1},
      {"1e-999", 2, 0},
      {"0e999", 2, 0},
      {"999999999999999999", 0, 999999999999999999},
      {"999999999999999999.5", 0, std::nullopt},
      {"1e999", 2, std::nullopt},
      {"-", 2, std::nullopt},
      {".", 2, std::nullopt},
      {"1e", 2, std::nullopt},
      {"1e+", 2, std::nullopt},
      {"1-", 2, std::nullopt},
      {"+-5", 2, std::nullopt},
      {"1.2.3", 2, std::nullopt},
      {"1 2", 2, std::nullopt},
      {"nan", 2, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<ExactNumber> parsed = parse_exact(c.typed, c.decimals);
    // This must stop the test on a mismatch, because the lines below read both optionals.
    ASSERT_EQ(parsed.has_value(), c.units.has_value()) << "typed '" << c.typed << "'";
    if (parsed) {
      EXPECT_EQ(parsed->units, *c.units) << "typed '" << c.typed << "'";
      EXPECT_EQ(parsed->decimals, c.decimals);
    }
  }
}

// The mask table is run again through format_exact, so both formatters must agree on rounding,
// sign and overflow. For example 2.675 becomes 2675 units at 3 decimals and shows 2.68.
TEST(NumberMask, ShowsExactValuesAsTheirDoublesShowThem) {
  for (const auto& c : kMaskCases) {
    // The cases whose value has at most three decimals, taken exactly.
    const double thousandths = c.value * 1000;
    // Values that do not come out as whole thousandths are left out, and the finite check comes
    // first so that llround gets only numbers it can convert.
    if (!std::isfinite(thousandths) || thousandths != std::round(thousandths)) continue;
    const ExactNumber exact{static_cast<std::int64_t>(std::llround(thousandths)), 3};
    EXPECT_EQ(format_exact(exact, c.mask), c.shown) << "mask " << c.mask << " value " << c.value;
  }
  EXPECT_EQ(format_exact({1005, 3}, "ZZ0.99"), "  1.01");  // its double shows 1.00 or 1.01
  EXPECT_EQ(format_exact({-1005, 3}, "ZZ0.99"), " -1.01");
}

// Dropping decimals rounds half away from zero, so 0.5 becomes 1. Adding them multiplies the
// units: 12 at 2 decimals is 1200 units, while 18 nines times ten would pass the largest
// std::int64_t and give no value.
TEST(NumberEntry, ChangingTheDecimalsOfAnExactNumber) {
  const struct {
    ExactNumber from;
    int decimals;
    std::optional<ExactNumber> to;
  } cases[] = {
      {{1005, 3}, 2, ExactNumber{101, 2}}, {{-1005, 3}, 2, ExactNumber{-101, 2}},
      {{1004, 3}, 2, ExactNumber{100, 2}}, {{12, 0}, 2, ExactNumber{1200, 2}},
      {{5, 1}, 0, ExactNumber{1, 0}},      {{999'999'999'999'999'999, 0}, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(at_decimals(c.from, c.decimals), c.to) << c.from.units << "/" << c.from.decimals;
  }
}

// Plus and comma are not accepted as typed characters although parse_number reads both. The loop
// goes beyond one byte so that a check of the low byte alone would fail: 0x130 ends in the same
// byte as '0'.
TEST(NumberEntry, AcceptsOnlyDigitsPointSignAndExponent) {
  for (int code = 0; code < 0x1000; ++code) {
    const bool expected =
        (code >= '0' && code <= '9') || code == '.' || code == '-' || code == 'e' || code == 'E';
    EXPECT_EQ(is_numeric_entry_char(code), expected) << "code " << code;
  }
}

}  // namespace
}  // namespace zt
