// The machine's clock in the program's terms (day numbers, hundredths since midnight), the
// fake clock that tests move by hand, and the two ways a time of day is shown.
#include "services/time/clock.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

#include "services/time/day_number.h"

namespace zt {
namespace {

using std::chrono::milliseconds;

// The day number of 1 January 1970, the first day of the system clock's count.
std::int32_t unix_epoch_day() {
  static const std::int32_t day = day_number(1970, 1, 1);
  return day;
}

// Hundredths since midnight, 0 .. 8,639,999, for any value on the 1-based clock, so that
// sums such as a time plus a zone offset taken modulo a day show sensibly.
std::int32_t hundredths_since_midnight(std::int32_t time_of_day) {
  const std::int32_t t = (time_of_day - 1) % kHundredthsPerDay;
  return t < 0 ? t + kHundredthsPerDay : t;
}

}  // namespace

ClockReading SystemClock::now() {
  // One read of the clock; the local date and time are both worked out from it.
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm civil{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &civil);
  // A leap second (tm_sec 60) stays inside the day.
  const int local_seconds =
      civil.tm_hour * 3600 + civil.tm_min * 60 + (civil.tm_sec > 59 ? 59 : civil.tm_sec);
  ClockReading reading;
  reading.instant =
      Instant{milliseconds{static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000}};
  reading.today = day_number(civil.tm_year + 1900, civil.tm_mon + 1, civil.tm_mday);
  reading.time_of_day = local_seconds * 100 + static_cast<std::int32_t>(now.tv_usec / 10000) + 1;
  return reading;
}

ClockReading FakeClock::now() {
  const std::int64_t local_ms =
      (static_cast<std::int64_t>(today_ - unix_epoch_day()) * kHundredthsPerDay + time_ - 1) * 10;
  return {Instant{milliseconds{local_ms}} - local_offset_, today_, time_};
}

void FakeClock::set_instant(Instant instant, std::chrono::minutes local_offset) {
  local_offset_ = local_offset;
  const std::int64_t local_hundredths = (instant + local_offset).time_since_epoch().count() / 10;
  std::int64_t days = local_hundredths / kHundredthsPerDay;
  std::int64_t rest = local_hundredths % kHundredthsPerDay;
  if (rest < 0) {
    rest += kHundredthsPerDay;
    --days;
  }
  today_ = static_cast<std::int32_t>(days + unix_epoch_day());
  time_ = static_cast<std::int32_t>(rest + 1);
}

void FakeClock::advance(std::int32_t hundredths) {
  std::int64_t t = static_cast<std::int64_t>(time_) + hundredths;
  while (t > kHundredthsPerDay) {
    t -= kHundredthsPerDay;
    ++today_;
  }
  while (t < 1) {
    t += kHundredthsPerDay;
    --today_;
  }
  time_ = static_cast<std::int32_t>(t);
}

std::string format_time_hhmm(std::int32_t time_of_day) {
  const std::int32_t minutes = hundredths_since_midnight(time_of_day) / 6000;
  // Room for any int pair, so that the compiler can see nothing is ever cut off.
  char text[24];
  std::snprintf(text, sizeof text, "%2d:%02d", minutes / 60, minutes % 60);
  return text;
}

std::string format_time_ampm(std::int32_t time_of_day) {
  const std::int32_t minutes = hundredths_since_midnight(time_of_day) / 6000;
  const int hour = minutes / 60;
  const int clock_hour = hour % 12 == 0 ? 12 : hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d%s", clock_hour, minutes % 60, hour < 12 ? "AM" : "PM");
  return text;
}

}  // namespace zt
