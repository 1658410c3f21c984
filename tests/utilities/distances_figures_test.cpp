// Kilometres and flight times of the distance lists, for ordinary pairs and at the edges of
// their columns.
#include "utilities/distances_figures.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

struct PairCase {
  std::int64_t miles;
  std::string_view miles_shown, kilometres_shown, time_shown;
};

constexpr PairCase kPairCases[] = {
    {1000, " 1,000", " 1,609", " 2:43"},  // 163 minutes
    {250, "   250", "   402", " 1:03"},   // 63.25 minutes, the fraction dropped
    {0, "     0", "     0", " 0:30"},     // the time on the ground alone
    {1, "     1", "     2", " 0:30"},     // 1.609 km rounds to the nearest, not down
    {3, "     3", "     5", " 0:30"},
    {12345, "12,345", "19,867", "27:51"},  // a day or more keeps counting hours
    {10600, "10,600", "17,059", "23:59"},  // the last pair under a day
    {10609, "10,609", "17,074", "24:00"},
    {44887, "44,887", "72,239", "99:59"},  // the longest time that fits
    {44888, "44,888", "72,240", "*****"},  // 100 hours no longer fit
    {62136, "62,136", "99,998", "*****"},
    {62137, "62,137", "******", "*****"},  // 100,000 km overflows like any number
    {99999, "99,999", "******", "*****"},
};

TEST(DistanceFigures, EachColumnAsShown) {
  for (const PairCase& c : kPairCases) {
    EXPECT_EQ(air_miles_text(c.miles), c.miles_shown) << c.miles;
    EXPECT_EQ(air_kilometres_text(c.miles), c.kilometres_shown) << c.miles;
    EXPECT_EQ(flight_time_for_miles(c.miles), c.time_shown) << c.miles;
  }
}

TEST(DistanceFigures, MinutesAreExactForWholeMiles) {
  // 0.133 x 1000 is 132.99999... in binary floating point; the time must still be 163.
  EXPECT_EQ(flight_minutes(1000), 163);
  EXPECT_EQ(flight_minutes(3000), 429);
  EXPECT_EQ(kilometres_for_miles(1000), 1609);
}

TEST(DistanceFigures, NegativeTimeShowsTheOverflowMark) {
  EXPECT_EQ(flight_time_text(-1), "*****");
  EXPECT_EQ(flight_time_for_miles(-300), "*****");  // 30 - 39.9 minutes
  EXPECT_EQ(flight_time_text(0), " 0:00");
}

}  // namespace
}  // namespace zt
