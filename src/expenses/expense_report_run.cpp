// EXP_RPT: the expense listing run on EXPENSE.DAT.
#include "expenses/expenses.h"
#include "engines/report_records.h"

namespace zt {

void EXP_RPT() {
  run_report_on_file(kExpenseReport);
}

}  // namespace zt
