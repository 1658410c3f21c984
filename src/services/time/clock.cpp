// The machine's clock in the program's terms (day numbers, hundredths since midnight), the
// fake clock that tests move by hand, and the two ways a time of day is shown.
#include "services/time/clock.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

#include "services/time/day_number.h"

namespace zt {
namespace {

struct LocalNow {
  std::tm civil;
  long microseconds;
};

LocalNow local_now() {
  timeval now{};
  gettimeofday(&now, nullptr);
  LocalNow result{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &result.civil);
  result.microseconds = now.tv_usec;
  return result;
}

// Hundredths since midnight, 0 .. 8,639,999, for any value on the 1-based clock, so that
// sums such as a time plus a zone offset taken modulo a day show sensibly.
std::int32_t hundredths_since_midnight(std::int32_t time_of_day) {
  const std::int32_t t = (time_of_day - 1) % kHundredthsPerDay;
  return t < 0 ? t + kHundredthsPerDay : t;
}

}  // namespace

std::int32_t SystemClock::today() {
  const LocalNow now = local_now();
  return day_number(now.civil.tm_year + 1900, now.civil.tm_mon + 1, now.civil.tm_mday);
}

std::int32_t SystemClock::time_of_day() {
  const LocalNow now = local_now();
  // A leap second (tm_sec 60) stays inside the day.
  const int seconds = now.civil.tm_hour * 3600 + now.civil.tm_min * 60 +
                      (now.civil.tm_sec > 59 ? 59 : now.civil.tm_sec);
  return seconds * 100 + static_cast<std::int32_t>(now.microseconds / 10000) + 1;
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
