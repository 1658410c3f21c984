// The CSV writer and reader. A field needs quotes when it holds a comma, a quote, a line break,
// or blanks at either end that a spreadsheet would otherwise drop.
#include "exchange/csv.h"

#include <cctype>
#include <string>

#include "exchange/ascii_case.h"

namespace zt::csv {

// Appends to what `out` already holds. Inner quotes are doubled, so a"b goes out as "a""b"; an
// empty value adds nothing, not even quotes.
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

RowReader::RowReader(zt::exchange::InputText& input, std::size_t most_fields,
                     std::size_t longest_field)
    : input_(input), most_fields_(most_fields), longest_field_(longest_field) {
  // Must come before the first next(): left in place, the mark would become part of the first
  // header name and that column would not be matched.
  if (input_.peek(3) == "\xEF\xBB\xBF") input_.skip(3);
}

bool RowReader::next(Row& row) {
  // Tested before a field is begun, so a line end after the last row yields no extra row, while a
  // blank line in between yields a row of one empty field.
  if (input_.peek_byte() < 0) return false;
  row.line = line_;
  row.fault.clear();
  row.cut.clear();
  row.more = false;
  std::size_t count = 0;  // fields begun, kept or not
  auto begin_field = [&]() -> std::string* {
    ++count;
    if (count > most_fields_) return nullptr;
    // A Row passed in again keeps its strings for reuse; fields left from a longer earlier row are
    // cut off at the end.
    if (row.fields.size() < count) row.fields.emplace_back();
    std::string& field = row.fields[count - 1];
    field.clear();
    return &field;
  };
  // The first fault found in a row stays; later ones do not replace it.
  auto fault = [&row](std::string_view what) {
    if (row.fault.empty()) row.fault = what;
  };
  std::string* field = begin_field();
  std::size_t length = 0;  // of the field, kept or not
  bool in_quotes = false, was_quoted = false, after_quote = false;
  int quote_line = 0;
  // Bytes of the field: kept up to the longest a field is kept, past the most fields only
  // noted.
  auto keep = [&](std::string_view bytes) {
    length += bytes.size();
    if (!field) {
      row.more = row.more || !bytes.empty();
      return;
    }
    // The min keeps the unsigned subtraction from wrapping. With a limit of 5 and 3 bytes held,
    // room is 2: "abcd" adds "ab" and the field's place goes into `cut`.
    const std::size_t room = longest_field_ - std::min(longest_field_, field->size());
    field->append(bytes.substr(0, room));
    // A field arrives in several pieces, so its place is noted only if it is not already the last
    // one in `cut`.
    if (bytes.size() > room && (row.cut.empty() || row.cut.back() != count - 1))
      row.cut.push_back(count - 1);
  };
  for (;;) {
    const std::string_view held = input_.held();
    if (held.empty()) break;
    // A run of bytes that mean nothing to the quoting goes in at once.
    std::size_t run = 0;
    // Inside quotes commas and CR are plain data; LF stops the run only so that the line can be
    // counted.
    if (in_quotes)
      while (run < held.size() && held[run] != '"' && held[run] != '\n') ++run;
    else
      while (run < held.size() && held[run] != '"' && held[run] != ',' && held[run] != '\r' &&
             held[run] != '\n')
        ++run;
    if (run > 0) {
      // The bytes are still kept: "ab"c reads as abc, with the fault set.
      if (!in_quotes && after_quote) fault("characters after a closing quote");
      keep(held.substr(0, run));
      input_.take(run);
      continue;
    }
    const char c = held[0];
    input_.take(1);
    if (in_quotes) {
      if (c == '\n') {
        ++line_;
        keep("\n");
      } else if (input_.peek_byte() == '"') {
        // Two quotes inside a quoted field stand for one; a quote followed by anything else, or by
        // the end of the input, closes it.
        keep("\"");
        input_.take(1);
      } else {
        in_quotes = false;
        after_quote = true;
      }
    } else if (c == ',') {
      // A comma begins a field even when nothing follows, so "a," at the end gives two fields, the
      // second empty.
      field = begin_field();
      length = 0;
      was_quoted = after_quote = false;
    } else if (c == '\r' || c == '\n') {
      // CRLF counts as one line end; a CR alone also ends the row.
      if (c == '\r' && input_.peek_byte() == '\n') input_.take(1);
      ++line_;
      break;
    } else if (length == 0 && !was_quoted) {
      // Tests `length`, not the string, because a field past the most has no string.
      in_quotes = was_quoted = true;
      quote_line = line_;
    } else {
      fault("a quote inside a field that does not begin with one");
      if (after_quote) fault("characters after a closing quote");
      keep("\"");
    }
  }
  // The input ended inside quotes: the row is incomplete and false is returned, so callers tell
  // this from a normal end by open_quote_line().
  if (in_quotes) {
    open_quote_line_ = quote_line;
    return false;
  }
  row.fields.resize(std::min(count, most_fields_));
  return true;
}

std::string stop_fault(const RowReader& reader) {
  if (reader.open_quote_line() == 0) return {};
  return "a quote opened on line " + std::to_string(reader.open_quote_line()) + " is never closed";
}

bool read_header(RowReader& reader, Row& header, std::string* fault) {
  if (!reader.next(header)) {
    *fault = reader.open_quote_line() > 0 ? stop_fault(reader)
                                          : "the file is empty: it has no header row";
    return false;
  }
  if (!header.fault.empty()) {
    *fault = "the header row has " + header.fault;
    return false;
  }
  return true;
}

std::optional<std::vector<Row>> read_all(std::string_view text, int* open_quote_line) {
  zt::exchange::InputText input(zt::exchange::text_in(text));
  RowReader reader(input);
  std::vector<Row> rows;
  for (Row row; reader.next(row);) rows.push_back(row);
  *open_quote_line = reader.open_quote_line();
  if (*open_quote_line > 0) return std::nullopt;
  return rows;
}

// Only the ends are trimmed: " City " matches "CITY", but a difference in inner spaces does not
// match.
bool same_column_name(std::string_view header, std::string_view name) {
  auto trimmed = [](std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
  };
  return zt::exchange::same_letters(trimmed(header), trimmed(name));
}

}  // namespace zt::csv
