// The CSV writer and reader. A field needs quotes when it holds a comma, a quote, a line break,
// or blanks at either end that a spreadsheet would otherwise drop.
#include "exchange/csv.h"

#include <cctype>
#include <string>

namespace zt::csv {

// Turns fields into CSV text and CSV text back into rows. Writing scans a value first to decide on
// quotes and copies it only then. Reading goes through the text once, character by character,
// keeping track of whether it is inside quotes; a quoting fault stays with its row, while a quote
// never closed ends the whole read. read_with_header adds the demand for a sound first row and
// puts each failure into words.
void append_field(std::string& out, std::string_view value) {
  bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ');
  for (const char c : value) {
    if (c == ',' || c == '"' || c == '\n' || c == '\r') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out += value;
    return;
  }
  out += '"';
  for (const char c : value) {
    // Doubling keeps an inner quote from ending the field: say "hi" is written as "say ""hi""".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_row(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    append_field(out, fields[i]);
  }
  out += "\r\n";
}

std::optional<std::vector<Row>> read_all(std::string_view text, int* open_quote_line) {
  *open_quote_line = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Row> rows;
  std::size_t pos = 0;
  int line = 1;
  while (pos < text.size()) {
    // One turn reads one row. A line break that ends the text starts no further row, while a blank
    // line between rows gives a row with one empty field.
    Row& row = rows.emplace_back();
    row.line = line;
    std::string field;
    bool in_quotes = false, was_quoted = false, after_quote = false;
    int quote_line = 0;
    auto fault = [&row](std::string_view what) {
      if (row.fault.empty()) row.fault = what;
    };
    while (pos < text.size()) {
      const char c = text[pos++];
      if (in_quotes) {
        // pos is already past c here, so text[pos] is the character after the quote: a second
        // quote makes the pair one literal quote, anything else closes the field.
        if (c == '"' && pos < text.size() && text[pos] == '"') {
          field += '"';
          ++pos;
        } else if (c == '"') {
          in_quotes = false;
          after_quote = true;
        } else {
          // Breaks inside quotes belong to the field but still count, so the next row's line
          // number stays right.
          if (c == '\n') ++line;
          field += c;
        }
      } else if (c == ',') {
        row.fields.push_back(std::move(field));
        // A moved-from string has no promised content; clear makes it empty for the next field.
        field.clear();
        was_quoted = after_quote = false;
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        ++line;
        break;
      } else if (c == '"' && field.empty() && !was_quoted) {
        in_quotes = was_quoted = true;
        quote_line = line;
      } else {
        // Reading goes on after a fault, and the first one is kept: "ab"c gives the field abc and
        // the fault about characters after a closing quote.
        if (c == '"') fault("a quote inside a field that does not begin with one");
        if (after_quote) fault("characters after a closing quote");
        field += c;
      }
    }
    if (in_quotes) {
      *open_quote_line = quote_line;
      return std::nullopt;
    }
    // The last field has no comma after it, so it is stored here, even when empty: "a," gives two
    // fields.
    row.fields.push_back(std::move(field));
  }
  return rows;
}

// Later rows keep their own faults for the caller to judge; only the header's fault spoils the
// text, since the columns are found through it. On success `fault` is left untouched.
std::optional<std::vector<Row>> read_with_header(std::string_view text, std::string* fault) {
  int open_quote = 0;
  std::optional<std::vector<Row>> rows = read_all(text, &open_quote);
  if (!rows) {
    *fault = "a quote opened on line " + std::to_string(open_quote) + " is never closed";
  } else if (rows->empty()) {
    *fault = "the file is empty: it has no header row";
    rows.reset();
  } else if (!rows->front().fault.empty()) {
    *fault = "the header row has " + rows->front().fault;
    rows.reset();
  }
  return rows;
}

// Only the ends are trimmed: " PHONE 2 " matches "Phone 2", "Phone2" does not.
bool same_column_name(std::string_view header, std::string_view name) {
  auto trimmed = [](std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
  };
  header = trimmed(header);
  name = trimmed(name);
  if (header.size() != name.size()) return false;
  for (std::size_t i = 0; i < header.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(header[i])) !=
        std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

}  // namespace zt::csv
