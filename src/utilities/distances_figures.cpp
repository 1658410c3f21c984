// Kilometres and flight times for the distance lists.
#include "utilities/distances_figures.h"

#include <cmath>

#include "services/screen/picture.h"

namespace zt {
namespace {

constexpr double kKilometresPerMile = 1.609344;
constexpr std::int64_t kThousandthsMinutesPerMile = 133;
constexpr std::int64_t kGroundMinutes = 30;
constexpr std::string_view kDistanceMask = "ZZ,ZZ0";
constexpr std::string_view kTimeOverflow = "*****";

// C++ division cuts towards zero, so the quotient goes down by one when there is a remainder and
// the signs differ: -133 over 1000 gives 0, then -1. The divisor must not be zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

std::int64_t kilometres_for_miles(std::int64_t miles) {
  return std::llround(static_cast<double>(miles) * kKilometresPerMile);
}

std::int64_t flight_minutes(std::int64_t miles) {
  // Multiplying before dividing keeps the fraction until the end: 500 miles give 66,500
  // thousandths, cut to 66, plus 30 makes 96 minutes.
  return kGroundMinutes + floor_div(miles * kThousandthsMinutesPerMile, 1000);
}

std::string flight_time_text(std::int64_t minutes) {
  if (minutes < 0) return std::string(kTimeOverflow);
  const std::int64_t hours = minutes / 60;
  // The last time that fits is 99:59, which is 5,999 minutes; 6,000 would need a third hour digit.
  if (hours > 99) return std::string(kTimeOverflow);
  const std::int64_t rest = minutes % 60;
  std::string text;
  text += hours >= 10 ? static_cast<char>('0' + hours / 10) : ' ';
  text += static_cast<char>('0' + hours % 10);
  text += ':';
  text += static_cast<char>('0' + rest / 10);
  text += static_cast<char>('0' + rest % 10);
  return text;
}

std::string air_miles_text(std::int64_t miles) {
  return format_number(static_cast<double>(miles), kDistanceMask);
}

std::string air_kilometres_text(std::int64_t miles) {
  // Rounding comes before formatting, so 62,137 miles (99,999.8 km) become 100,000 and already
  // overflow the mask.
  return format_number(static_cast<double>(kilometres_for_miles(miles)), kDistanceMask);
}

std::string flight_time_for_miles(std::int64_t miles) {
  return flight_time_text(flight_minutes(miles));
}

}  // namespace zt
