// Items to texts and texts to items: the conversions every format shares, and the form's rules
// applied to each field an item fills.
#include "exchange/record_cells.h"

#include <cstdio>

#include "services/text/cp437.h"
#include "services/time/day_number.h"

namespace zt::exchange {
namespace {

// An all-blank text gives npos from the search, and npos + 1 wraps to 0, so the erase empties the
// string.
std::string trimmed_right(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The text for one field, chosen by its type: a day number goes through iso_date(), where day 0
// becomes "", a decimal keeps the text the record gives, and the other texts lose their blanks on
// the right before conversion from code page 437.
std::string field_text(const FieldRef& field, const RecordBuffer& record) {
  switch (field.type) {
    case FieldType::kLong:
      return iso_date(record.long_value(field));
    case FieldType::kDecimal:
      return record.text(field);
    case FieldType::kDateText: {
      const std::string text = trimmed_right(record.text(field));
      if (text.empty()) return {};
      // A stored date text that is no date goes out as it is, for the reader to see.
      if (const std::optional<std::int32_t> day = parse_date(text, 0)) return iso_date(*day);
      return cp437::to_utf8(text);
    }
    default:
      return cp437::to_utf8(trimmed_right(record.text(field)));
  }
}

// The lines are views into `text`, so they hold only as long as its bytes do. Blank lines at the
// end are dropped and those in between are kept, so that each later line still falls to its own
// field; an empty text gives no lines at all.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The loop runs one step past the last character, so that a last line without a line break is
  // pushed too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF is one break: in "a\r\nb" the CR at 1 ends "a", i moves on to the LF at 2 and the next
    // line starts at 3. Without the skip an empty line would come between them.
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
  return lines;
}

std::string code_point_name(char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  return hex;
}

// The number of bytes follows from the size of the code point, with six bits in each byte after
// the first. U+0141 takes two: 0xC0 | 5 = 0xC5, then 0x80 | 1 = 0x81.
std::string utf8_of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string as_number(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string choices_of(const FieldRule& rule) {
  std::string list;
  for (const ChoiceOption& option : rule.options) {
    if (!list.empty()) list += ", ";
    list += option.value;
  }
  return list;
}

// One field from one text: the reason it cannot go in, or nothing.
std::optional<std::string> fill_field(const FieldRule& rule, std::string_view utf8,
                                      const Item& item, std::string_view what,
                                      RecordBuffer& record) {
  // A required value that an option of the command line can give says so.
  const auto required = [&] {
    return std::string(what) + " is required" +
           (item.filled_by.empty() ? "" : " (" + std::string(item.filled_by) + " fills it in)");
  };
  std::string reason;
  const FieldRef& field = rule.field;
  if (field.type == FieldType::kLong || field.type == FieldType::kDateText) {
    const std::optional<std::int32_t> day = day_of_iso(utf8);
    if (!day) return std::string(what) + " is not a date of the form YYYY-MM-DD: " + quoted(utf8);
    // A blank text comes back from day_of_iso() as day 0 and not as a failure, so the required
    // check is made here; a blank date that is not required goes in as day 0.
    if (*day == 0 && (rule.attributes & REQUIRED)) return required();
    enter_day(rule, *day, record);
    return std::nullopt;
  }
  // Printable ASCII is the same text in code page 437: most cells need no conversion.
  bool ascii = true;
  // Where char is signed, a byte from 0x80 up is negative and fails the first comparison; where it
  // is unsigned, it fails the second. Either way such a text goes on to the conversion.
  for (const char c : utf8) ascii = ascii && c >= 0x20 && c < 0x7F;
  std::optional<std::string> converted;
  if (!ascii) {
    converted = to_files_text(utf8, what, &reason);
    if (!converted) return reason;
  }
  // The view may point into `converted`, which is declared outside the branch above so that it
  // lives until enter_typed() is done.
  const std::string_view text = ascii ? utf8 : std::string_view(*converted);
  switch (enter_typed(rule, text, record)) {
    case Refusal::kNone:
      return std::nullopt;
    case Refusal::kTooLong: {
      std::string value(text);
      // Blanks at both ends are left out of the length reported: "  abc " counts as 3 characters.
      value.erase(value.find_last_not_of(' ') + 1);
      value.erase(0, value.find_first_not_of(' '));
      return std::string(what) + " is too long for the field (" + std::to_string(value.size()) +
             " characters, at most " + std::to_string(rule.text_width()) + ")";
    }
    case Refusal::kRequired:
      return required();
    case Refusal::kNotANumber:
      return std::string(what) + " is not a number: " + quoted(utf8);
    case Refusal::kTooLarge:
      return std::string(what) + " is too large for the field: " + quoted(utf8);
    case Refusal::kOutOfRange:
      return std::string(what) + " must be between " + as_number(rule.range.low, rule.decimals()) +
             " and " + as_number(rule.range.high, rule.decimals()) + ": " + quoted(utf8);
    case Refusal::kNotAChoice:
      return std::string(what) + " must be one of " + choices_of(rule) + ": " + quoted(utf8);
  }
  return std::nullopt;
}

}  // namespace

std::string iso_date(std::int32_t day) {
  if (day <= 0) return {};
  const CivilDate date = civil_date(day);
  char text[16];
  // The zero padding keeps every part at its fixed place, as day_of_iso() expects: 7 March 2024 is
  // "2024-03-07".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// There are three outcomes to tell apart: day 0 for a blank text, nothing for a text that is no
// date, and otherwise the day number. Callers must test for day 0 themselves where a date is
// needed.
std::optional<std::int32_t> day_of_iso(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return 0;
  // The form is strict once the blanks around it are gone: "2024-3-7" has 8 characters and is
  // refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  // Year, month and day begin at 0, 5 and 8, on either side of the hyphens just checked, so
  // "2024-03-07" gives 2024, 3 and 7.
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  if (parts[0] < kFirstYear || !is_valid_date(parts[0], parts[1], parts[2])) return std::nullopt;
  return day_number(parts[0], parts[1], parts[2]);
}

// The result points either into the record or into `scratch`, so it must be used or copied before
// the record changes or `scratch` is used again.
std::string_view utf8_text(const RecordBuffer& record, const FieldRef& field,
                           std::string& scratch) {
  const char* bytes = reinterpret_cast<const char*>(record.bytes().data()) + field.offset;
  std::size_t length = field.width;
  while (length > 0 && bytes[length - 1] == ' ') --length;
  bool ascii = true;
  for (std::size_t i = 0; i < length && ascii; ++i) ascii = bytes[i] >= 0x20 && bytes[i] < 0x7F;
  if (ascii) return std::string_view(bytes, length);
  scratch = cp437::to_utf8(std::string_view(bytes, length));
  return scratch;
}

// Empty lines at the end are left out but inner ones stay: the fields "a", "", "b", "" give
// "a\n\nb", which split_lines() cuts back into the same three lines.
std::string cell_of(const Item& item, const RecordBuffer& record) {
  if (!item.lines()) return field_text(item.field(), record);
  std::vector<std::string> lines;
  for (const FieldRef& field : item.fields) lines.push_back(field_text(field, record));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// `reason` is written only on failure and must not be null then.
std::optional<std::string> to_files_text(std::string_view utf8, std::string_view what,
                                         std::string* reason) {
  cp437::ExactText exact = cp437::from_utf8_exact(utf8);
  if (exact.complete) return std::move(exact.text);
  const char32_t c = exact.missing;
  // The order of the tests matters: line breaks also lie below 0x20, and would be named as control
  // characters if that range were tested first.
  if (c == 0xFFFD)
    *reason = std::string(what) + " is not UTF-8 text";
  else if (c == '\n' || c == '\r')
    *reason = std::string(what) + " has a line break";
  else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
    *reason = std::string(what) + " has a control character (" + code_point_name(c) + ")";
  else
    *reason = std::string(what) + " has a character the files cannot hold: '" + utf8_of(c) + "' (" +
              code_point_name(c) + ")";
  return std::nullopt;
}

// One empty slot for each offset from 0 to the record size; of() fills them as fields are asked
// for.
FormRules::FormRules(const ExchangedFile& file)
    : form_(file.form_fields()), by_offset_(layout_of(file.file).record_size + 1) {}

const FieldRule& FormRules::of(const FieldRef& field) {
  std::optional<FieldRule>& rule = by_offset_.at(field.offset);
  // Fields may begin at the same offset, so the slot's rule is used only if it is for this very
  // field, and is looked up anew otherwise. A reference given out earlier for that offset then
  // shows the new rule, so it should not be kept across calls.
  if (!rule || !(rule->field == field)) rule = rule_of(form_, field);
  return *rule;
}

std::optional<std::string> fill_item(FormRules& rules, const Item& item, std::string_view cell,
                                     RecordBuffer& record) {
  if (!item.lines()) return fill_field(rules.of(item.field()), cell, item, item.name, record);
  const std::vector<std::string_view> lines = split_lines(cell);
  // Too many lines are refused before any field is written; nothing is cut off to fit.
  if (lines.size() > item.fields.size())
    return std::string(item.name) + " has more than " + std::to_string(item.fields.size()) +
           " lines";
  std::optional<std::string> first_reason;
  // The loop covers the fields, not the lines: a field without a line gets "", so that its rule
  // still applies. It goes on after a refusal, but only the first reason is reported, which keeps
  // an item to one reason.
  for (std::size_t i = 0; i < item.fields.size(); ++i) {
    const std::string what = std::string(item.name) + " line " + std::to_string(i + 1);
    std::optional<std::string> reason =
        fill_field(rules.of(item.fields[i]), i < lines.size() ? lines[i] : "", item, what, record);
    if (reason && !first_reason) first_reason = std::move(reason);
  }
  return first_reason;
}

std::string printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F || c1) {
      shown += '?';
      // The second byte belongs to the same character, so the pair becomes one question mark.
      if (c1) ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string quoted(std::string_view utf8) {
  std::string shown;
  int characters = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Characters are counted, not bytes, so the cut never falls inside one; the 41st is replaced
    // by the dots.
    if (++characters > 40) {
      shown += "...";
      break;
    }
    const unsigned char c = utf8[i];
    // The first byte tells the length; 0 marks a byte that cannot begin a character, such as a
    // stray continuation byte.
    const std::size_t length = c < 0x80             ? 1
                               : (c & 0xE0) == 0xC0 ? 2
                               : (c & 0xF0) == 0xE0 ? 3
                               : (c & 0xF8) == 0xF0 ? 4
                                                    : 0;
    bool whole = length > 0 && i + length <= utf8.size();
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    // A report is UTF-8 whatever the file held: a byte that is not becomes a question mark.
    if (!whole) {
      shown += '?';
      // Only the one bad byte is passed over, as the next may begin a good character: 0xC5
      // followed by "A" shows as "?A".
      ++i;
      continue;
    }
    // A CR shows as nothing, so CR LF gives a single " / ".
    if (c == '\n')
      shown += " / ";
    else if (c == '\t')
      shown += ' ';
    else if (c != '\r')
      shown.append(utf8, i, length);
    i += length;
  }
  return "\"" + shown + "\"";
}

}  // namespace zt::exchange
