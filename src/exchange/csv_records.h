// Records as CSV rows: a header row of the items' names, then one row per record; and rows
// back, their columns found by the header in any order and any case, a column this program
// does not keep noted and ignored. The expense sheets have their own rows (expense_rows.h).
#pragma once

#include <string>
#include <string_view>

#include "exchange/exchanged_files.h"
#include "exchange/import_candidates.h"
#include "exchange/record_cells.h"

namespace zt::exchange {

void append_csv_header(const ExchangedFile& file, std::string& out);
void append_csv_record(const ExchangedFile& file, const RecordBuffer& record, std::string& out);

ReadFile read_csv_records(const ExchangedFile& file, std::string_view text);

// The report's name of a record: the values of its first label items, quoted.
std::string label_of(const ExchangedFile& file, const Cells& cells);

}  // namespace zt::exchange
