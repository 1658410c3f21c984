// The exchange area (src/exchange/): the records of the phone book, the travel log, the expense
// sheets, the task list, the memberships and the partnerships written out in the formats other
// tools read (CSV, vCard, iCalendar) and read back in. It reaches the data files only through
// the record-file service, which holds each file locked while it works on it, and the outside
// only through the input it is handed and the writers it is given (the command line, src/app,
// reads and writes the files), and a temporary file of the files room for a report too long
// to hold in memory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "exchange/exchanged_files.h"
#include "exchange/input_text.h"
#include "exchange/record_reader.h"
#include "services/time/clock.h"

namespace zt::exchange {

enum class Format { kCsv, kVcard3, kVcard4, kIcal };

// Whether `format` can carry `file`'s records: CSV every file, vCard the phone book, iCalendar
// the task list.
bool can_write(const ExchangedFile& file, Format format);

// Takes the output piece by piece; false when it could not be written (export then stops).
using TextOut = std::function<bool(std::string_view)>;

// Writes every record of `file` in `directory` in its key order. Returns "" when done, or what
// stopped it ("PHONE.DAT: FILE IS ALREADY LOCKED", "the output could not be written").
std::string export_records(const ExchangedFile& file, Format format,
                           const std::filesystem::path& directory, const TextOut& out, Instant now);

struct ImportOutcome {
  int read = 0, added = 0, duplicates = 0, refused = 0;
  // Why nothing was added at all (the file cannot be read, the data file cannot be opened or
  // written); empty when the import went through.
  std::string fault;
};

// Reads the input (a CSV file, or vCards for the phone book, or an iCalendar file for the task
// list, told apart by their content) into `file` in `directory`, record by record as the input
// comes, all in one transaction. Each record is added, skipped as a duplicate of one already
// there (every field the same), or refused with its reasons; `report` gets a line for each
// (with `summary` only for the refused ones), then a summary. An input that cannot be read to
// its end, a failing disk or a data file that cannot be opened add nothing. With `dry_run` the
// report is the same and nothing is written (a missing data file counts as empty and is not
// made).
// Why `value` cannot be the item `name` of `file` as an import option gives it ("Priority is
// too long for the field ..."), or "" when it can.
std::string refusal_of(const ExchangedFile& file, std::string_view name, std::string_view value);

ImportOutcome import_records(const ExchangedFile& file, const TextIn& in,
                             const std::filesystem::path& directory, const ImportOptions& options,
                             const TextOut& report);

}  // namespace zt::exchange
