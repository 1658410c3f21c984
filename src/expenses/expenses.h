// The weekly expense sheets: the list of the weeks, the form of one week with its live totals,
// and the printed listing of the weeks.
#pragma once

#include <span>

#include "engines/report_engine.h"

namespace zt {

struct BrowseSpec;
struct FormField;
struct FormSpec;

// The weeks of EXPENSE.DAT in the order of their week-of text, without a locator; Ins, Enter
// and Del go through EXPENSE. With ACTION 4 on entry, Enter picks the highlighted week.
void EXPENSE_MAIN();
// The sheet of one week, by ACTION (1 add, 2 change, 3 delete): twelve expense rows by six
// days, entered down each day's column, with every row, day and grand total kept current.
void EXPENSE();
// The fields of EXPENSE with their pictures and rules, so that values reaching the file without
// the screen (an import) pass the rules that typing them would.
std::span<const FormField> expense_form_fields();
// Every week with its description, stored grand total and notes, in week-of order.
void EXP_RPT();

// The listing's layout, for the tests.
extern const ReportSpec kExpenseReport;

// The screens of these procedures.
extern const BrowseSpec kExpenseMain;
extern const FormSpec kExpenseForm;

}  // namespace zt
