// The week form's section of the screen benchmark: bytes sent to the terminal when one amount
// is completed on the expense sheet.
#pragma once

namespace zt::bench {

// Prints the figures beside their goal; false when one is over it.
bool print_expense_sheet_bytes();

}  // namespace zt::bench
