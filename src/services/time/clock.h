// The time room (services/time/): today's date and the time of day behind an injectable clock,
// the day numbers that dates are kept as, and the monotonic clock that time limits are measured
// on; time zones belong here too. It reads the system's clocks and uses no other room, so that
// every other room may use it.
//
// The clock behind the present moment, today's date and the time of day: its interface, the real
// clock and a fake one for tests, plus the two ways a time of day is shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zt {

inline constexpr std::int32_t kHundredthsPerDay = 8'640'000;

// A moment, the same all over the world: milliseconds on the UTC time line.
using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

// One reading of the clock: the moment and the machine's own date and time of day at it, taken
// together, so that a date and a time shown side by side never come from either side of midnight.
struct ClockReading {
  Instant instant;
  // Day number of the local date (the origin is the one of services/time/day_number.h).
  std::int32_t today = 0;
  // Local hundredths of a second since midnight plus one: 1 to 8,640,000.
  std::int32_t time_of_day = 1;
};

// The present moment, injectable so that tests run on a fixed clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading now() = 0;
  // Parts of a reading, for callers that need only one of them.
  std::int32_t today() { return now().today; }
  std::int32_t time_of_day() { return now().time_of_day; }
};

// Reads the machine's clock, and its local date and time in the machine's own zone.
class SystemClock : public Clock {
 public:
  ClockReading now() override;
};

// A clock that moves only when told; starts at day 1, time 1 (midnight). It stands for a machine
// whose local time is `local_offset` east of UTC (0 unless set with an instant).
class FakeClock : public Clock {
 public:
  FakeClock() = default;
  FakeClock(std::int32_t today, std::int32_t time_of_day) : today_(today), time_(time_of_day) {}
  explicit FakeClock(Instant instant, std::chrono::minutes local_offset = {}) {
    set_instant(instant, local_offset);
  }

  ClockReading now() override;

  void set_today(std::int32_t day) { today_ = day; }
  void set_time(std::int32_t time_of_day) { time_ = time_of_day; }
  // The clock at `instant` on a machine whose local time is `local_offset` east of UTC; the
  // hundredths are what the clock holds, so the instant is cut to them.
  void set_instant(Instant instant, std::chrono::minutes local_offset = {});
  // Moves the time on; passing midnight starts the next day.
  void advance(std::int32_t hundredths);

 private:
  std::int32_t today_ = 1;
  std::int32_t time_ = 1;
  std::chrono::minutes local_offset_{0};
};

// Time of day (1..8,640,000 hundredths) as "hh:mm" with a blank-padded hour: " 7:05", "17:30".
std::string format_time_hhmm(std::int32_t time_of_day);
// Time of day as "h:mmAM" / "h:mmPM", 7 characters with a blank-padded hour: " 7:05AM", "12:00PM".
std::string format_time_ampm(std::int32_t time_of_day);

}  // namespace zt
