// CSV rows of the files whose records are one row each.
#include "exchange/csv_records.h"

#include <vector>

#include "data/layouts.h"
#include "exchange/csv.h"
#include "exchange/record_cells.h"

namespace zt::exchange {

// Writes records as CSV lines and turns CSV rows into import candidates, both driven by the file's
// item table. The writer follows the table's order for header and records alike, so cells and
// headings line up. The reader first ties each header cell to an item, then gives fill_record a
// lookup that finds a row's cell by item, whatever the column order. A row with any reason against
// it stays a candidate, but without an image.
void append_csv_header(const ExchangedFile& file, std::string& out) {
  for (std::size_t i = 0; i < file.items.size(); ++i) {
    if (i > 0) out += ',';
    csv::append_field(out, file.items[i].name);
  }
  out += "\r\n";
}

void append_csv_record(const ExchangedFile& file, const RecordBuffer& record, std::string& out) {
  for (std::size_t i = 0; i < file.items.size(); ++i) {
    if (i > 0) out += ',';
    csv::append_field(out, cell_of(file.items[i], record));
  }
  out += "\r\n";
}

// Absent and empty cells are skipped, so a label of two items with the second empty has no
// trailing blank.
std::string label_of(const ExchangedFile& file, const Cells& cells) {
  std::string label;
  for (int i = 0; i < file.label_items && i < static_cast<int>(file.items.size()); ++i) {
    const std::string_view value = cells(file.items[i]).value_or("");
    if (value.empty()) continue;
    if (!label.empty()) label += ' ';
    label += value;
  }
  return quoted(label);
}

ReadFile read_csv_records(const ExchangedFile& file, std::string_view text) {
  ReadFile read;
  std::optional<std::vector<csv::Row>> rows = csv::read_with_header(text, &read.fault);
  if (!rows) return read;
  const csv::Row& header = rows->front();
  std::vector<const Item*> columns;
  bool any_known = false;
  for (const std::string& name : header.fields) {
    const Item* item = item_named(file, name);
    // Items are compared by address, so "City" and "CITY" count as the same column twice. Unknown
    // columns are null and may repeat.
    for (const Item* seen : columns)
      if (item && seen == item) {
        read.fault = "the column \"" + std::string(item->name) + "\" is there twice";
        return read;
      }
    if (item)
      any_known = true;
    else if (!name.empty())
      read.notes.push_back("the column \"" + name + "\" is not one this program keeps: ignored");
    // Unknown columns are stored too, as null, to keep columns[i] in step with row.fields[i].
    columns.push_back(item);
  }
  if (!any_known) {
    std::string expected;
    for (const Item& item : file.items)
      expected += (expected.empty() ? "" : ", ") + std::string(item.name);
    read.fault = "the header row names none of the columns " + expected;
    return read;
  }

  RecordBuffer record(layout_of(file.file));
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const csv::Row& row = (*rows)[r];
    // A row of nothing but empty cells, such as ",,,", is passed over without becoming a
    // candidate, so it is not counted or reported.
    bool blank = true;
    for (const std::string& field : row.fields) blank = blank && field.empty();
    if (blank) continue;
    Candidate& candidate = read.candidates.emplace_back();
    candidate.where = "line " + std::to_string(row.line);
    if (!row.fault.empty()) candidate.reasons.push_back("the row has " + row.fault);
    // Surplus cells matter only when filled: under three columns "a,b,c,," passes and "a,b,c,,d"
    // is refused.
    for (std::size_t i = columns.size(); i < row.fields.size(); ++i)
      if (!row.fields[i].empty()) {
        candidate.reasons.push_back("the row has more fields than the header row");
        break;
      }
    // Nothing means that the column is missing or the row too short; an empty cell comes back as
    // an empty text, so fill_record can tell the two apart.
    const Cells cells = [&](const Item& item) -> std::optional<std::string_view> {
      for (std::size_t i = 0; i < columns.size() && i < row.fields.size(); ++i)
        if (columns[i] == &item) return row.fields[i];
      return std::nullopt;
    };
    // Run even when the row already has a fault, so that the report gives all its reasons at once.
    std::vector<std::string> reasons = fill_record(file, cells, record);
    candidate.reasons.insert(candidate.reasons.end(), reasons.begin(), reasons.end());
    candidate.label = label_of(file, cells);
    // The record buffer is reused for the next row, so the image is taken now, and only for a row
    // that may be added.
    if (candidate.reasons.empty()) candidate.image = record.snapshot();
  }
  return read;
}

}  // namespace zt::exchange
