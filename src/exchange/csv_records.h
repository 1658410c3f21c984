// Records as CSV rows: a header row of the items' names, then one row per record; and rows
// back, their columns found by the header in any order and any case, a column this program
// does not keep noted and ignored. The expense sheets have their own rows (expense_rows.h).
#pragma once

#include <memory>
#include <string>

#include "exchange/exchanged_files.h"
#include "exchange/record_reader.h"

namespace zt::exchange {

void append_csv_header(const ExchangedFile& file, std::string& out);
void append_csv_record(const ExchangedFile& file, const RecordBuffer& record, std::string& out);

std::unique_ptr<RecordReader> csv_reader(const ExchangedFile& file, InputText& input,
                                         const ImportOptions& options);

}  // namespace zt::exchange
