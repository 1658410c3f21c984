// The expense sheets as CSV: one row per amount of a week, day by day down the sheet's twelve
// expense rows as the form enters them, each row carrying the week's own items, the day with its
// date and weekday as typed, the expense row with a user-named row's label, and the amount.
// Rows come back as sheets: consecutive rows of the same week, description and notes make one
// sheet until an amount's place comes round again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "exchange/record_reader.h"

namespace zt::exchange {

void append_expense_header(std::string& out);
void append_expense_rows(const RecordBuffer& week, std::string& out);

std::unique_ptr<RecordReader> expense_reader(InputText& input, const ImportOptions& options);

}  // namespace zt::exchange
