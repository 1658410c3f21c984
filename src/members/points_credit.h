// The points a logged flight earns in a membership programme, and the balance they lead to.
// Pure arithmetic on whole numbers, so an exact half point and the balance limit come out the
// same on every machine.
#pragma once

#include <cstdint>
#include <optional>

namespace zt {

// FFC:BALANCE is a decimal of seven integer digits.
inline constexpr std::int64_t kMaxProgramBalance = 9'999'999;

// A programme's earning rules, with its multipliers in hundredths (1.50 is 150).
struct CreditRules {
  std::int64_t min_flight = 0;
  std::int64_t business_hundredths = 100;
  std::int64_t first_hundredths = 100;
};

// A stored multiplier (decimal 1.2, such as 1.5) in whole hundredths.
std::int64_t multiplier_hundredths(double multiplier);

// The rules of a programme record's FFC:MIN_FLIGHT, FFC:BUS_MULT and FFC:FIRST_MULT values.
CreditRules credit_rules(double min_flight, double business_multiplier, double first_multiplier);

// Miles raised to the programme's minimum first, then times the multiplier of the class ("B"
// business, "F" first, either case; any other class earns none); an exact half point counts
// as a whole one.
std::int64_t flight_points(std::int64_t miles, char flight_class, const CreditRules& rules);

// The balance after adding `points`, or nothing when it would leave the field's range, in which
// case the programme must be left as it is.
std::optional<std::int64_t> credited_balance(std::int64_t balance, std::int64_t points);

}  // namespace zt
