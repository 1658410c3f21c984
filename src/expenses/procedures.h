// The expense sheets' procedures by their system names, with the screen each opens: the app
// joins this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "expenses/expenses.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kExpenseProcedures[] = {
    // name           procedure      screen
    {"EXPENSE_MAIN",  EXPENSE_MAIN,  kExpenseMain},
    {"EXPENSE",       EXPENSE,       kExpenseForm},
    {"EXP_RPT",       EXP_RPT},
};
// clang-format on

}  // namespace zt
