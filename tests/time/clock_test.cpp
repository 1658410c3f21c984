// Clocks and the two time-of-day forms.
#include "services/time/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "services/time/day_number.h"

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

// The fake clock set to an instant on machines in different zones: the local date and time it
// tells, and the instant it gives back.
struct InstantCase {
  std::chrono::sys_seconds instant;
  int offset_minutes;
  CivilDate date;
  std::int32_t time;
};

using std::chrono::sys_days;
using namespace std::chrono_literals;
constexpr std::chrono::year_month_day kMarch20{std::chrono::year{2026}, std::chrono::March,
                                               std::chrono::day{20}};
const InstantCase kInstantCases[] = {
    {sys_days{kMarch20} + 12h, 0, {2026, 3, 20}, at(12, 0)},
    {sys_days{kMarch20} + 12h, -300, {2026, 3, 20}, at(7, 0)},
    {sys_days{kMarch20} + 2h, -300, {2026, 3, 19}, at(21, 0)},
    {sys_days{kMarch20} + 20h, 330, {2026, 3, 21}, at(1, 30)},
    {sys_days{kMarch20}, 0, {2026, 3, 20}, at(0, 0)},
};

TEST(FakeClock, SetToAnInstantTellsTheMachinesLocalTime) {
  for (const auto& c : kInstantCases) {
    FakeClock clock(c.instant, std::chrono::minutes{c.offset_minutes});
    const ClockReading reading = clock.now();
    EXPECT_EQ(civil_date(reading.today), c.date) << c.offset_minutes;
    EXPECT_EQ(reading.time_of_day, c.time) << c.offset_minutes;
    EXPECT_EQ(reading.instant, c.instant) << c.offset_minutes;
    // Moving it on moves the instant by as much.
    clock.advance(6'000);
    EXPECT_EQ(clock.now().instant, c.instant + 1min) << c.offset_minutes;
  }
}

TEST(SystemClock, OneReadingTellsTheInstantAndItsLocalDateAndTime) {
  SystemClock clock;
  const ClockReading reading = clock.now();
  EXPECT_GE(reading.time_of_day, 1);
  EXPECT_LE(reading.time_of_day, kHundredthsPerDay);
  // The machine's own zone turns the instant into the same date and time the reading holds.
  const std::time_t seconds =
      std::chrono::duration_cast<std::chrono::seconds>(reading.instant.time_since_epoch()).count();
  std::tm local{};
  localtime_r(&seconds, &local);
  EXPECT_EQ(civil_date(reading.today),
            (CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}));
  EXPECT_EQ((reading.time_of_day - 1) / 100,
            local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
  // A later reading is not earlier.
  EXPECT_GE(clock.now().instant, reading.instant);
}

}  // namespace
}  // namespace zt
