// Sums over the week's grid of amounts, each amount read as its stored cents.
#include "expenses/week_totals.h"

#include "data/expense_layout.h"
#include "engines/record_access.h"

namespace zt::expenses {
namespace {

// Amounts are decimal 5.2: their stored units are cents.
std::int64_t cents_of(const FieldRef& amount) {
  return rec::exact(amount).units;
}

}  // namespace

std::int64_t row_total_cents(int row) {
  std::int64_t sum = 0;
  for (const FieldRef& amount : EXP::kAmounts[row]) sum += cents_of(amount);
  return sum;
}

std::int64_t day_total_cents(int day) {
  std::int64_t sum = 0;
  for (const auto& row : EXP::kAmounts) sum += cents_of(row[day - 1]);
  return sum;
}

std::int64_t week_total_cents() {
  std::int64_t sum = 0;
  for (int day = 1; day <= EXP::kDays; ++day) sum += day_total_cents(day);
  return sum;
}

}  // namespace zt::expenses
