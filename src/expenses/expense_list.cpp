// EXPENSE_MAIN: the weeks of EXPENSE.DAT in the order of their week-of text (months 1 to 9,
// which begin with a blank, before 10 to 12; then day, then year). It has no locator.
#include "data/expense_layout.h"
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "expenses/expenses.h"

namespace zt {
namespace {

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text
    { 2, 19, "ZORVAN-TELI"},
    { 3, 15, "EXPENSE MAINTENANCE"},
    {21,  2, "(INS to add, DEL to delete, ENTER to change)"},
};
constexpr PaintedArea kPainted[] = {
    // row col rows cols attr
    { 2, 12, 2, 25, kLightGreenOnBlack},
    {21,  2, 1, 45, kLightGreenOnBlack},
};
constexpr BrowseColumn kColumns[] = {
    // entry row  col  width  field
    {0,  3, 10, EXP::WEEK_OF},
    {0, 15, 30, EXP::DESC},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kExpenseMain = {
    .file = FileId::EXPENSE,
    .key = EXP::WEEK_KEY,
    .layout = {.window = list_window(22, 46),
               .help = "TABLE",
               .painted = kPainted,
               .texts = kTexts},
    .page = {.row = 5, .col = 2, .entries = 16, .rows_per_entry = 1, .bar_width = 44},
    .columns = kColumns,
    .form = EXPENSE,
};

void EXPENSE_MAIN() {
  run_browse(kExpenseMain);
}

}  // namespace zt
