// An exchanged record's items as texts and back: what every format writes for an item (UTF-8
// text, lines joined by line breaks, dates in ISO 8601, numbers with their decimals) and what it
// takes from one, through the rules of the file's form. A value the files cannot hold is named
// in a reason, never changed to fit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_buffer.h"
#include "engines/form_rules.h"
#include "exchange/exchanged_files.h"

namespace zt::exchange {

// The item's value as text, UTF-8.
std::string cell_of(const Item& item, const RecordBuffer& record);
// A text field's value as UTF-8, blanks on the right left out: the record's own bytes when they
// are printable ASCII (as most are), else converted into `scratch`.
std::string_view utf8_text(const RecordBuffer& record, const FieldRef& field, std::string& scratch);

// A day number as ISO 8601 (YYYY-MM-DD), "" for day 0; and back, nothing when the text is no
// date of that form (blank text is day 0).
std::string iso_date(std::int32_t day);
std::optional<std::int32_t> day_of_iso(std::string_view text);

// The rule of each field of one file's form, looked up once for the whole file.
class FormRules {
 public:
  explicit FormRules(const ExchangedFile& file);
  const FieldRule& of(const FieldRef& field);

 private:
  std::span<const FormField> form_;
  std::vector<std::optional<FieldRule>> by_offset_;
};

// The texts an import has for a record's items, by each item's place in its file's list:
// nothing for an item it has no value of.
using ItemCells = std::vector<std::optional<std::string_view>>;

// Fills the item's fields of `record` from its text through the form's rules: the reason it
// cannot go in, or nothing.
std::optional<std::string> fill_item(FormRules& rules, const Item& item, std::string_view cell,
                                     RecordBuffer& record);

// The code page 437 form of a UTF-8 text, or the reason it has none ("has a character the files
// cannot hold: 'Ł' (U+0141)"), after `what`.
std::optional<std::string> to_files_text(std::string_view utf8, std::string_view what,
                                         std::string* reason);

// A report's text as the terminal will show it: each control character (C0, DEL, and C1 as
// UTF-8 writes it) becomes a question mark, so no byte of an imported file can steer the
// terminal; line breaks and tabs stay.
std::string printable(std::string_view text);

// "Name", quoted text for a report: at most 40 characters, line breaks shown as " / ".
std::string quoted(std::string_view utf8);

}  // namespace zt::exchange
