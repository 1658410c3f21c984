// Date pictures: day numbers shown in m/dd/yy and m/dd/yyyy, and typed dates read back.
#include <gtest/gtest.h>

#include "services/screen/picture.h"
#include "services/time/day_number.h"

namespace zt {
namespace {

// Checks both directions between day numbers and date text, driven by one table for formatting and
// one for parsing. Parsing also takes today's day number, which settles the century of a two-digit
// year. Day 0 stands for no date and corresponds to blank text, while an impossible date yields
// nullopt, so the two outcomes stay distinct. The last test joins both directions in a round trip.
struct ShownDate {
  int year, month, day;
  std::string_view short_form, long_form;
};

// Year 10000 outgrows the long mask: the text becomes 11 characters instead of 10, and the short
// form keeps only the last two digits, 00.
constexpr ShownDate kShownDates[] = {
    {1995, 7, 4, " 7/04/95", " 7/04/1995"},
    {2026, 12, 31, "12/31/26", "12/31/2026"},
    {2000, 1, 1, " 1/01/00", " 1/01/2000"},
    {1996, 2, 29, " 2/29/96", " 2/29/1996"},
    {2007, 3, 5, " 3/05/07", " 3/05/2007"},
    {10'000, 11, 9, "11/09/00", "11/09/10000"},
};

TEST(DatePicture, ShowsBothMasksWithTheMonthBlankPadded) {
  for (const auto& c : kShownDates) {
    const std::int32_t day = day_number(c.year, c.month, c.day);
    EXPECT_EQ(format_date_picture(day, "m/dd/yy"), c.short_form);
    EXPECT_EQ(format_date_picture(day, "m/dd/yyyy"), c.long_form);
  }
}

TEST(DatePicture, NoDateIsABlankField) {
  EXPECT_EQ(format_date_picture(0, "m/dd/yy"), std::string(8, ' '));
  EXPECT_EQ(format_date_picture(0, "m/dd/yyyy"), std::string(10, ' '));
}

struct TypedDate {
  std::string_view typed;
  int year, month, day;  // year 0: refused
};

// For 70, 2070 is 44 years ahead and 1970 is 56 back, so 2070 wins; for 80, 2080 is 54 ahead and
// 1980 only 46 back, so 1980 wins.
constexpr TypedDate kTypedDates[] = {
    {"7/4/95", 1995, 7, 4},
    {" 7/04/1995", 1995, 7, 4},
    {"07/04/95", 1995, 7, 4},
    {" 7/04/95", 1995, 7, 4},
    {"12/31/2026", 2026, 12, 31},
    // Two-digit years: the one nearest today (spring 2026) within a hundred years.
    {"1/15/27", 2027, 1, 15},
    {"1/15/70", 2070, 1, 15},
    {"1/15/80", 1980, 1, 15},
    {"1/15/26", 2026, 1, 15},
    {"2/29/1996", 1996, 2, 29},
    // Not dates.
    {"2/30/1995", 0, 0, 0},
    {"2/29/1995", 0, 0, 0},
    {"13/01/95", 0, 0, 0},
    {"0/10/95", 0, 0, 0},
    {"4/31/95", 0, 0, 0},
    {"abc", 0, 0, 0},
};

TEST(DatePicture, ReadsTypedDatesAndRefusesImpossibleOnes) {
  const std::int32_t today = day_number(2026, 3, 1);
  for (const auto& c : kTypedDates) {
    const auto parsed = parse_date_picture(c.typed, today);
    if (c.year == 0) {
      EXPECT_EQ(parsed, std::nullopt) << "typed '" << c.typed << "'";
    } else {
      // An empty optional equals no day number, so a wrongly refused date fails here too.
      EXPECT_EQ(parsed, day_number(c.year, c.month, c.day)) << "typed '" << c.typed << "'";
    }
  }
}

TEST(DatePicture, BlankTypingMeansNoDate) {
  EXPECT_EQ(parse_date_picture("", 1000), 0);
  EXPECT_EQ(parse_date_picture("          ", 1000), 0);
}

TEST(DatePicture, ShownDatesReadBackAsTheSameDay) {
  const std::int32_t today = day_number(2026, 3, 1);
  // The range stays within the hundred years around today, otherwise the two-digit form would come
  // back in another century. Steps of 37 days vary both day and month.
  for (std::int32_t day = day_number(1980, 1, 1); day < day_number(2070, 1, 1); day += 37) {
    EXPECT_EQ(parse_date_picture(format_date_picture(day, "m/dd/yyyy"), today), day);
    EXPECT_EQ(parse_date_picture(format_date_picture(day, "m/dd/yy"), today), day);
  }
}

}  // namespace
}  // namespace zt
