// The points a flight earns and the balance limit, case by case from the earning rules.
#include "members/points_credit.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

// One flight with its programme's rules and the points expected; the reason is printed when a row
// fails.
struct PointsCase {
  std::int64_t miles;
  char flight_class;
  double min_flight, business, first;
  std::int64_t points;
  const char* why;
};

// The miles are raised to the minimum first, then multiplied for the class, then rounded with
// halves going up. For 300 miles in B, 500 x 1.50 gives 750; multiplying first would give 450,
// which the minimum would lift only to 500. The largest row comes to 998,990.01 and drops its
// fraction.
constexpr PointsCase kPointsCases[] = {
    {300, 'B', 500, 1.50, 2.00, 750, "minimum raises the miles before the business multiplier"},
    {1000, 'F', 500, 1.50, 2.00, 2000, "first class above the minimum"},
    {300, 'F', 500, 1.50, 2.00, 1000, "minimum before the first-class multiplier, not 600"},
    {300, 'Y', 500, 1.50, 2.00, 500, "coach below the minimum earns exactly the minimum"},
    {1200, ' ', 500, 1.50, 2.00, 1200, "blank class: miles as they are"},
    {1200, 'C', 500, 1.50, 2.00, 1200, "any other letter earns no multiplier"},
    {1000, 'b', 0, 1.25, 2.00, 1250, "lower-case class still counts"},
    {333, 'B', 0, 1.50, 1.00, 500, "an exact half point (499.5) rounds up"},
    {1, 'B', 0, 1.50, 1.00, 2, "1.5 points rounds up"},
    {1, 'B', 0, 1.49, 1.00, 1, "below the half rounds down"},
    {1000, 'B', 0, 1.15, 1.00, 1150, "a multiplier with no exact binary form"},
    {99999, 'F', 0, 1.00, 9.99, 998990, "largest miles with the largest multiplier"},
    {0, ' ', 0, 1.00, 1.00, 0, "nothing flown, no minimum"},
    {0, 'B', 250, 2.00, 1.00, 500, "no miles typed: the minimum still applies"},
};

TEST(FlightPoints, FollowTheProgrammesRules) {
  for (const PointsCase& c : kPointsCases) {
    const CreditRules rules = credit_rules(c.min_flight, c.business, c.first);
    EXPECT_EQ(flight_points(c.miles, c.flight_class, rules), c.points) << c.why;
  }
}

// A stored 0.29 times 100 comes to just under 29 in binary floating point, so cutting off the
// fraction would give 28. The conversion has to round to the nearest hundredth.
TEST(FlightPoints, StoredMultipliersBecomeExactHundredths) {
  const struct {
    double stored;
    std::int64_t hundredths;
  } cases[] = {{1.00, 100}, {1.15, 115}, {0.29, 29}, {9.99, 999}, {0.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(multiplier_hundredths(c.stored), c.hundredths) << c.stored;
}

// Both limits are themselves allowed: 9,999,000 + 999 reaches 9,999,999, while one point more
// gives no result instead of a balance cut to the limit. The negative side works the same way.
TEST(CreditedBalance, StopsAtTheFieldsLimit) {
  const struct {
    std::int64_t balance, points;
    // Empty means refused, which keeps a refusal distinct from a balance of 0.
    std::optional<std::int64_t> result;
  } cases[] = {
      {0, 750, 750},
      {12'000, 2'000, 14'000},
      {9'999'000, 999, 9'999'999},
      {9'999'000, 1'000, std::nullopt},
      {9'999'999, 1, std::nullopt},
      {-9'999'999, 0, -9'999'999},
      {-9'999'999, -1, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(credited_balance(c.balance, c.points), c.result) << c.balance << " + " << c.points;
}

}  // namespace
}  // namespace zt
