// Points for one flight: the minimum is applied before the multiplier, and the product is
// rounded in whole hundredths so that 499.5 points is 500 and never 499.4999.
#include "members/points_credit.h"

#include <cmath>

namespace zt {
namespace {

// Hundredths of a point to whole points, an exact half rounding up (towards +infinity, so a
// negative half does not round away from zero either).
std::int64_t round_half_up(std::int64_t hundredths) {
  std::int64_t shifted = hundredths + 50;
  std::int64_t whole = shifted / 100;
  if (shifted % 100 < 0) --whole;  // floor division for negative values
  return whole;
}

}  // namespace

std::int64_t multiplier_hundredths(double multiplier) {
  return std::llround(multiplier * 100.0);
}

CreditRules credit_rules(double min_flight, double business_multiplier, double first_multiplier) {
  return {.min_flight = std::llround(min_flight),
          .business_hundredths = multiplier_hundredths(business_multiplier),
          .first_hundredths = multiplier_hundredths(first_multiplier)};
}

std::int64_t flight_points(std::int64_t miles, char flight_class, const CreditRules& rules) {
  const std::int64_t base = miles < rules.min_flight ? rules.min_flight : miles;
  std::int64_t multiplier = 100;
  if (flight_class == 'B' || flight_class == 'b') multiplier = rules.business_hundredths;
  if (flight_class == 'F' || flight_class == 'f') multiplier = rules.first_hundredths;
  return round_half_up(base * multiplier);
}

std::optional<std::int64_t> credited_balance(std::int64_t balance, std::int64_t points) {
  const std::int64_t result = balance + points;
  if (result > kMaxProgramBalance || result < -kMaxProgramBalance) return std::nullopt;
  return result;
}

}  // namespace zt
