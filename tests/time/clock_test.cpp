// Clocks and the two time-of-day forms.
#include "services/time/clock.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

constexpr std::int32_t kMinute = 6'000;
constexpr std::int32_t kHour = 360'000;
constexpr std::int32_t at(int hour, int minute) {
  return hour * kHour + minute * kMinute + 1;
}

struct TimeCase {
  std::int32_t time;
  std::string_view hhmm;
  std::string_view ampm;
};

constexpr TimeCase kTimeCases[] = {
    {1, " 0:00", "12:00AM"},
    {at(0, 59), " 0:59", "12:59AM"},
    {at(1, 0), " 1:00", " 1:00AM"},
    {at(9, 5), " 9:05", " 9:05AM"},
    {at(10, 0), "10:00", "10:00AM"},
    {at(11, 59) + kMinute - 2, "11:59", "11:59AM"},
    {at(12, 0), "12:00", "12:00PM"},
    {at(13, 30), "13:30", " 1:30PM"},
    {at(23, 59), "23:59", "11:59PM"},
    {kHundredthsPerDay, "23:59", "11:59PM"},
    // Sums taken modulo a day: 0 is the last hundredth before midnight, a day later wraps.
    {0, "23:59", "11:59PM"},
    {kHundredthsPerDay + at(2, 15), " 2:15", " 2:15AM"},
    {at(0, 30) - kHour, "23:30", "11:30PM"},
};

TEST(TimeOfDay, ShowsBothForms) {
  for (const auto& c : kTimeCases) {
    EXPECT_EQ(format_time_hhmm(c.time), c.hhmm) << c.time;
    EXPECT_EQ(format_time_ampm(c.time), c.ampm) << c.time;
  }
}

TEST(TimeOfDay, ZoneShiftsModuloADay) {
  // 10:00 local, zones 14 hours ahead and one behind.
  const std::int32_t local = at(10, 0);
  EXPECT_EQ(format_time_ampm((local + 14 * kHour) % kHundredthsPerDay), "12:00AM");
  EXPECT_EQ(format_time_ampm((local + 23 * kHour) % kHundredthsPerDay), " 9:00AM");
  EXPECT_EQ(format_time_ampm((local + 6 * kHour) % kHundredthsPerDay), " 4:00PM");
}

struct AdvanceCase {
  std::int32_t day, time, step;
  std::int32_t want_day, want_time;
};

constexpr AdvanceCase kAdvanceCases[] = {
    {10, 1, 50, 10, 51},
    {10, kHundredthsPerDay - 10, 10, 10, kHundredthsPerDay},
    {10, kHundredthsPerDay - 10, 20, 11, 10},
    {10, kHundredthsPerDay, 1, 11, 1},
    {10, 5, 3 * kHundredthsPerDay, 13, 5},
    {10, 5, -4, 10, 1},
    {10, 5, -5, 9, kHundredthsPerDay},
};

TEST(FakeClock, AdvancePastMidnightStartsTheNextDay) {
  for (const auto& c : kAdvanceCases) {
    FakeClock clock(c.day, c.time);
    clock.advance(c.step);
    EXPECT_EQ(clock.today(), c.want_day) << c.time << " + " << c.step;
    EXPECT_EQ(clock.time_of_day(), c.want_time) << c.time << " + " << c.step;
  }
}

TEST(SystemClock, ReadsAPlausibleMoment) {
  SystemClock clock;
  const std::int32_t day = clock.today();
  const std::int32_t time = clock.time_of_day();
  EXPECT_GE(time, 1);
  EXPECT_LE(time, kHundredthsPerDay);
  // Unless midnight fell between the two reads, a second read is the same day, not earlier.
  const std::int32_t later = clock.time_of_day();
  if (clock.today() == day) {
    EXPECT_GE(later, time);
  }
}

}  // namespace
}  // namespace zt
