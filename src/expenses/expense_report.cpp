// The expense listing as band tables: one entry of three lines per week, the last one empty,
// with the stored grand total. Printed lines end LF CR; a band's last line ends as its table
// says, and an LF LF inside a band leaves a line empty.
#include "data/expense_layout.h"
#include "expenses/expenses.h"

namespace zt {
namespace {

// Header: printed lines 1, 2, (3 empty from the LF LF), 4, 5, 6.
constexpr BandLine kHeaderLines[] = {
    {0, "\n\r"}, {0, "\n\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\r\n\r"}};
// clang-format off
constexpr BandField kHeader[] = {
    // band line, col  content
    time_of_printing(1, 4),
    text(1, 32, "ZORVAN-TELI"),
    date_of_printing(1, 60),
    text(2, 27, "EXPENSE REPORT LISTING"),
    text(3, 4, "Week                                                    Expense"),  // printed line 4
    text(4, 4, "Of                Description                           Total"),    // printed line 5
    text(5, 3, "-----------        ------------------------------        ----------"),
};

// The total has up to six integer digits (999,999.99): a week's largest, 719,999.28, prints.
constexpr BandLine kDetailLines[] = {{0, "\n\r"}, {0, "\r\n\n\r"}};
constexpr BandField kDetail[] = {
    // line col  source        width
    field(1,  4, EXP::WEEK_OF, 10),
    field(1, 22, EXP::DESC,    30),
    field(1, 60, EXP::TOTAL,   10, "ZZZ,ZZ0.99"),
    field(2,  4, EXP::NOTE,    60),
};
// clang-format on

}  // namespace

const ReportSpec kExpenseReport{
    .key = EXP::WEEK_KEY,
    .names_device = true,
    .header = {kHeaderLines, kHeader},
    .detail = {kDetailLines, kDetail},
};

}  // namespace zt
