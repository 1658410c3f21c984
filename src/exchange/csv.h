// Comma-separated values as RFC 4180 writes them: a header row, fields quoted when they hold a
// comma, a quote or a line break (quotes doubled), CRLF at the end of every row. The reader also
// takes what spreadsheets and other tools write: a UTF-8 byte-order mark, LF or CRLF line ends,
// and no line end after the last row.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::csv {

// One field as RFC 4180 writes it, appended to `out`.
void append_field(std::string& out, std::string_view value);
// Fields separated by commas, then CRLF.
void append_row(std::string& out, const std::vector<std::string>& fields);

struct Row {
  int line = 0;  // the line the row starts on, counted from 1
  std::vector<std::string> fields;
  // What is wrong with the row's quoting, empty when nothing is; such a row's fields are what
  // could be read of it.
  std::string fault;
};

// Every row of a CSV text. A quoted field left open at the end of the text cannot be told from
// the rest of the file, so it spoils the whole text: nothing then, with the line where the
// quote opened in `open_quote_line`.
std::optional<std::vector<Row>> read_all(std::string_view text, int* open_quote_line);

// The rows of a CSV text that opens with its header row, the header first; nothing when the
// text cannot be read as such (a quote never closed, no header row, a header row quoted
// wrongly), with the reason in `fault`.
std::optional<std::vector<Row>> read_with_header(std::string_view text, std::string* fault);

// Whether a header cell names a column: the same letters whatever their case, spaces around
// them aside.
bool same_column_name(std::string_view header, std::string_view name);

}  // namespace zt::csv
