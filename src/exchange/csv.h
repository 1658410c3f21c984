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

#include "exchange/input_text.h"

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
  // The fields cut at the longest a field is kept (their places), and whether the row went on
  // with fields past the most a row keeps, any of them not empty.
  std::vector<std::size_t> cut;
  bool more = false;
};

// The rows of a CSV input one by one, a byte-order mark at its start skipped. A row keeps at
// most `most_fields` fields of at most `longest_field` bytes each, so that no row of any file
// takes more memory than that.
class RowReader {
 public:
  static constexpr std::size_t kMostFields = 4096;
  static constexpr std::size_t kLongestField = std::size_t{1} << 20;

  explicit RowReader(zt::exchange::InputText& input, std::size_t most_fields = kMostFields,
                     std::size_t longest_field = kLongestField);
  // The next row; false at the end of the text, and at a quoted field left open at its end,
  // which cannot be told from the rest of the file (open_quote_line() is then the line where
  // the quote opened).
  bool next(Row& row);
  int open_quote_line() const { return open_quote_line_; }

 private:
  zt::exchange::InputText& input_;
  std::size_t most_fields_, longest_field_;
  int line_ = 1;
  int open_quote_line_ = 0;
};

// The header row a CSV input opens with: false when there is none (the text is empty, a quote
// never closes) or it is quoted wrongly, with the reason in `fault`.
bool read_header(RowReader& reader, Row& header, std::string* fault);
// The reason a RowReader stopped before the end of its text, or "".
std::string stop_fault(const RowReader& reader);

// Every row of a CSV text. A quoted field left open at the end of the text spoils the whole
// text: nothing then, with the line where the quote opened in `open_quote_line`.
std::optional<std::vector<Row>> read_all(std::string_view text, int* open_quote_line);

// Whether a header cell names a column: the same letters whatever their case, spaces around
// them aside.
bool same_column_name(std::string_view header, std::string_view name);

}  // namespace zt::csv
