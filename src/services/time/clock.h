// The time room (services/time/): today's date and the time of day behind an injectable clock,
// the day numbers that dates are kept as, and the monotonic clock that time limits are measured
// on; time zones belong here too. It reads the system's clocks and uses no other room, so that
// every other room may use it.
//
// The clock behind today's date and the time of day: its interface, the real clock and a fake
// one for tests, plus the two ways a time of day is shown.
#pragma once

#include <cstdint>
#include <string>

namespace zt {

inline constexpr std::int32_t kHundredthsPerDay = 8'640'000;

// Today's date and the time of day, injectable so that tests run on a fixed clock.
class Clock {
 public:
  virtual ~Clock() = default;
  // Day number of today (the origin is the one of services/time/day_number.h).
  virtual std::int32_t today() = 0;
  // Hundredths of a second since midnight plus one: 1 to 8,640,000.
  virtual std::int32_t time_of_day() = 0;
};

// Reads the local date and time of the machine.
class SystemClock : public Clock {
 public:
  std::int32_t today() override;
  std::int32_t time_of_day() override;
};

// A clock that moves only when told; starts at day 1, time 1 (midnight).
class FakeClock : public Clock {
 public:
  FakeClock() = default;
  FakeClock(std::int32_t today, std::int32_t time_of_day) : today_(today), time_(time_of_day) {}

  std::int32_t today() override { return today_; }
  std::int32_t time_of_day() override { return time_; }

  void set_today(std::int32_t day) { today_ = day; }
  void set_time(std::int32_t time_of_day) { time_ = time_of_day; }
  // Moves the time on; passing midnight starts the next day.
  void advance(std::int32_t hundredths);

 private:
  std::int32_t today_ = 1;
  std::int32_t time_ = 1;
};

// Time of day (1..8,640,000 hundredths) as "hh:mm" with a blank-padded hour: " 7:05", "17:30".
std::string format_time_hhmm(std::int32_t time_of_day);
// Time of day as "h:mmAM" / "h:mmPM", 7 characters with a blank-padded hour: " 7:05AM", "12:00PM".
std::string format_time_ampm(std::int32_t time_of_day);

}  // namespace zt
