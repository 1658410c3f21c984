// The totals of one week's sheet, worked out from the amounts in the EXPENSE.DAT buffer in
// whole cents, so that every sum is exact (1.15 + 3.20 is 4.35, never 4.3499...).
#pragma once

#include <cstdint>

#include "services/screen/picture.h"

namespace zt::expenses {

// Row 0 (BREAKFAST) to 11 (MISC4), its six days added.
std::int64_t row_total_cents(int row);
// Day 1 to 6, its twelve rows added.
std::int64_t day_total_cents(int day);
// The six day totals added: the grand total of the week.
std::int64_t week_total_cents();

constexpr ExactNumber in_cents(std::int64_t cents) {
  return {cents, 2};
}

}  // namespace zt::expenses
