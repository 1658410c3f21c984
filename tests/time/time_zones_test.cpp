// Zone times from the system's time-zone database at fixed instants of the past (rules for the
// future may still change): daylight saving on and off, its changes on either side, a half-hour
// zone, dates that differ from UTC's, and names that cannot be loaded.
#include "services/time/time_zones.h"

#include <gtest/gtest.h>

#include "services/time/day_number.h"

namespace zt {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr Instant utc(int y, unsigned m, unsigned d, hours h, minutes min = 0min, seconds s = 0s) {
  return Instant{sys_days{year{y} / month{m} / day{d}} + h + min + s};
}

struct ZoneCase {
  std::string_view zone;
  Instant instant;
  CivilDate date;
  int hour, minute, second;
};

// clang-format off
constexpr ZoneCase kZoneCases[] = {
    // zone               instant (UTC)                        local date       local time
    // The US has changed to summer time, Europe has not yet; Sydney's summer is ending.
    {"America/New_York",  utc(2026, 3, 20, 12h),               {2026, 3, 20},    8,  0,  0},
    {"Europe/Paris",      utc(2026, 3, 20, 12h),               {2026, 3, 20},   13,  0,  0},
    {"Europe/London",     utc(2026, 3, 20, 12h),               {2026, 3, 20},   12,  0,  0},
    {"Asia/Kolkata",      utc(2026, 3, 20, 12h),               {2026, 3, 20},   17, 30,  0},
    {"Australia/Sydney",  utc(2026, 3, 20, 12h),               {2026, 3, 20},   23,  0,  0},
    {"Pacific/Honolulu",  utc(2026, 3, 20, 7h),                {2026, 3, 19},   21,  0,  0},
    {"Asia/Tokyo",        utc(2026, 3, 20, 15h),               {2026, 3, 21},    0,  0,  0},
    // Summer in the north.
    {"Europe/Moscow",     utc(2026, 7, 15, 14h),               {2026, 7, 15},   17,  0,  0},
    {"Europe/Paris",      utc(2026, 7, 15, 14h),               {2026, 7, 15},   16,  0,  0},
    {"America/Denver",    utc(2026, 7, 15, 14h),               {2026, 7, 15},    8,  0,  0},
    // Each side of a change of the clocks.
    {"America/New_York",  utc(2026, 3, 8, 6h, 59min, 59s),     {2026, 3, 8},     1, 59, 59},
    {"America/New_York",  utc(2026, 3, 8, 7h),                 {2026, 3, 8},     3,  0,  0},
    {"Europe/Paris",      utc(2026, 3, 29, 0h, 59min, 59s),    {2026, 3, 29},    1, 59, 59},
    {"Europe/Paris",      utc(2026, 3, 29, 1h),                {2026, 3, 29},    3,  0,  0},
    {"Australia/Sydney",  utc(2026, 4, 4, 15h, 59min, 59s),    {2026, 4, 5},     2, 59, 59},
    {"Australia/Sydney",  utc(2026, 4, 4, 16h),                {2026, 4, 5},     2,  0,  0},
    {"Europe/London",     utc(2026, 10, 25, 0h, 59min, 59s),   {2026, 10, 25},   1, 59, 59},
    {"Europe/London",     utc(2026, 10, 25, 1h),               {2026, 10, 25},   1,  0,  0},
    // A new year that comes at half past the UTC hour.
    {"Asia/Kolkata",      utc(1999, 12, 31, 18h, 29min, 59s),  {1999, 12, 31},  23, 59, 59},
    {"Asia/Kolkata",      utc(1999, 12, 31, 18h, 30min),       {2000, 1, 1},     0,  0,  0},
};
// clang-format on

TEST(TimeInZone, FollowsEachZonesRulesAtFixedInstants) {
  for (const ZoneCase& c : kZoneCases) {
    const std::optional<ZoneTime> got = time_in_zone(c.instant, c.zone);
    ASSERT_TRUE(got.has_value()) << c.zone;
    const std::int32_t want_time = ((c.hour * 60 + c.minute) * 60 + c.second) * 100 + 1;
    EXPECT_EQ(civil_date(got->day), c.date) << c.zone << " " << c.instant.time_since_epoch();
    EXPECT_EQ(got->time_of_day, want_time) << c.zone << " " << c.instant.time_since_epoch();
  }
}

TEST(TimeInZone, KeepsTheHundredthsOfTheInstant) {
  const std::optional<ZoneTime> got = time_in_zone(utc(2026, 3, 20, 12h) + 999ms, "Asia/Kolkata");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->time_of_day, (17 * 3600 + 30 * 60) * 100 + 99 + 1);
}

TEST(TimeInZone, AZoneThatCannotBeLoadedGivesNothing) {
  for (std::string_view zone : {"Atlantis/Capital", "", "America/New York", "../../etc/passwd"})
    EXPECT_FALSE(time_in_zone(utc(2026, 3, 20, 12h), zone).has_value()) << zone;
}

}  // namespace
}  // namespace zt
