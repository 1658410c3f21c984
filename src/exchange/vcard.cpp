// vCard content lines: folding and unfolding, parameters and the escapes of text values.
#include "exchange/vcard.h"

#include <algorithm>
#include <cctype>

namespace zt::vcard {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values other than EOF, so a char goes through unsigned char
  // first, as in same_word and parse_line.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool same_word(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// RFC 6868: ^n a line break, ^' a quote, ^^ a caret.
std::string uncaret(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '^' && i + 1 < value.size()) {
      const char next = value[i + 1];
      if (next == 'n' || next == 'N') {
        out += '\n';
        ++i;
        continue;
      }
      if (next == '\'') {
        out += '"';
        ++i;
        continue;
      }
      if (next == '^') {
        out += '^';
        ++i;
        continue;
      }
    }
    // A caret before any other character, or at the very end, stays as it is: "a^b" remains "a^b".
    out += value[i];
  }
  return out;
}

// One unfolded line into a property; false when it has no name or no colon.
bool parse_line(std::string_view line, Property& property) {
  // One position shared by take_name and the loops below, moving only forward. The property is
  // filled on the way, so after a false result it may be half filled and is to be dropped.
  std::size_t i = 0;
  auto take_name = [&] {
    const std::size_t start = i;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '-'))
      ++i;
    return line.substr(start, i - start);
  };
  std::string_view name = take_name();
  // A name followed by a dot was the group, and the property's name comes after it: "item1.TEL"
  // gives group "item1" and name "TEL".
  if (i < line.size() && line[i] == '.') {
    property.group = name;
    ++i;
    name = take_name();
  }
  if (name.empty()) return false;
  property.name = upper(name);
  // TEL;TYPE=WORK,"a;b":123 gives one parameter TYPE with the values "WORK" and "a;b", and the
  // property value "123".
  while (i < line.size() && line[i] == ';') {
    ++i;
    Parameter parameter;
    const std::size_t start = i;
    while (i < line.size() && line[i] != '=' && line[i] != ';' && line[i] != ':') ++i;
    if (i < line.size() && line[i] == '=') {
      parameter.name = upper(line.substr(start, i - start));
      ++i;
      for (;;) {
        std::string value;
        // Between quotes a comma, semicolon or colon is plain text. Without the closing quote the
        // end of the value is unknown, so the line is refused.
        if (i < line.size() && line[i] == '"') {
          const std::size_t close = line.find('"', i + 1);
          if (close == std::string_view::npos) return false;
          value = uncaret(line.substr(i + 1, close - i - 1));
          i = close + 1;
        } else {
          const std::size_t begin = i;
          while (i < line.size() && line[i] != ',' && line[i] != ';' && line[i] != ':') ++i;
          value = uncaret(line.substr(begin, i - begin));
        }
        // A quoted list such as "voice,home" stays one value here; has_value cuts it up with
        // list_of.
        parameter.values.push_back(std::move(value));
        if (i < line.size() && line[i] == ',') {
          ++i;
          continue;
        }
        break;
      }
    } else {
      parameter.values.push_back(std::string(line.substr(start, i - start)));
    }
    property.parameters.push_back(std::move(parameter));
  }
  // Also refuses a line with other text right after a closing quote. Later colons belong to the
  // value, as only this first one outside quotes ends the parameters.
  if (i >= line.size() || line[i] != ':') return false;
  property.value = line.substr(i + 1);
  return true;
}

}  // namespace

// Empty items are kept, so "a,,b" gives three and "" gives one. The views point into the caller's
// text, which must outlive them.
std::vector<std::string_view> list_of(std::string_view value) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i)
    if (i == value.size() || value[i] == ',') {
      items.push_back(value.substr(start, i - start));
      start = i + 1;
    }
  return items;
}

// Gives the first parameter of that name, or null. The pointer holds only while the property's
// parameters stay unchanged.
const Parameter* Property::parameter(std::string_view wanted) const {
  for (const Parameter& p : parameters)
    if (same_word(p.name, wanted)) return &p;
  return nullptr;
}

bool Property::has_value(std::string_view wanted_parameter, std::string_view wanted) const {
  for (const Parameter& p : parameters) {
    // A bare value stands for a TYPE, as vCard 2.1 writes it and many 3.0 writers still do.
    const bool is_it = same_word(p.name, wanted_parameter) ||
                       (p.name.empty() && same_word(wanted_parameter, "TYPE"));
    if (!is_it) continue;
    for (const std::string& value : p.values)
      for (std::string_view one : list_of(value))
        if (same_word(one, wanted)) return true;
  }
  return false;
}

std::vector<Card> read_cards(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Card> cards;
  // The card being filled, or null between cards. It points into `cards`, whose growth may move
  // them, so it is set anew whenever a card is added while one is open.
  Card* open = nullptr;
  std::size_t pos = 0;
  int line_number = 0;
  while (pos < text.size()) {
    // One logical line: a line break followed by a blank or a tab continues it.
    std::string line;
    // Counts physical lines: continuations raise line_number below, while first_line stays at the
    // start, which is what reports name.
    const int first_line = ++line_number;
    for (;;) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view piece = text.substr(pos, end - pos);
      if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
      line += piece;
      pos = end < text.size() ? end + 1 : end;
      // Only the one blank that marks the fold is dropped; further blanks are text. "NOTE:ab"
      // followed by " c" reads as "NOTE:abc".
      if (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
        ++line_number;
        continue;
      }
      break;
    }
    if (line.empty()) continue;
    Property property;
    property.line = first_line;
    const bool parsed = parse_line(line, property);
    const bool begin = parsed && property.name == "BEGIN" && same_word(property.value, "VCARD");
    const bool end = parsed && property.name == "END" && same_word(property.value, "VCARD");
    if (begin) {
      // The unfinished card stays in the list with its properties. A fault it already has is kept,
      // so the first one is reported.
      if (open && open->fault.empty()) open->fault = "no END:VCARD before the next card";
      open = &cards.emplace_back();
      open->line = first_line;
      continue;
    }
    // Tested before the END case, so an END:VCARD without a card is a stray line too. Each stray
    // line makes an empty card of its own.
    if (!open) {
      Card& stray = cards.emplace_back();
      stray.line = first_line;
      stray.fault = "a line outside any card";
      continue;
    }
    if (end) {
      open = nullptr;
      continue;
    }
    if (!parsed) {
      // Reading goes on after a bad line, so that the card's END is still found and the next card
      // starts properly.
      if (open->fault.empty())
        open->fault = "line " + std::to_string(first_line) + " is no property";
      continue;
    }
    open->properties.push_back(std::move(property));
  }
  if (open && open->fault.empty()) open->fault = "no END:VCARD at the end of the file";
  return cards;
}

std::string unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      // A backslash before any other character just falls away, so "\:" becomes ":"; a backslash
      // at the very end of the text is kept.
      out += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::vector<std::string> components(std::string_view value) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\') {
      // Steps over the escaped character, so that "a\;b;c" is cut into "a;b" and "c". Unescaping
      // has to wait until after the cut, or the two kinds of semicolon would look alike.
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == ';') {
      parts.push_back(unescape(value.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

// For a structured value, escape each part before joining them, or the semicolons between the
// parts are escaped as well. Carriage returns are dropped, so CRLF becomes a single \n.
std::string escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == ',' || c == ';') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// The value goes in unchecked, so a raw line break in it would end the content line early.
void append_line(std::string& out, std::string_view name,
                 const std::vector<std::pair<std::string, std::string>>& parameters,
                 std::string_view value) {
  std::string line(name);
  for (const auto& [parameter, text] : parameters) {
    line += ';';
    line += parameter;
    line += '=';
    std::string careted;
    // Known only once the whole text has been seen, so the text is built apart first. A quote
    // inside it is already written as ^' and cannot close the quoting.
    bool quote = false;
    for (const char c : text) {
      if (c == '^') {
        careted += "^^";
      } else if (c == '"') {
        careted += "^'";
      } else if (c == '\n') {
        careted += "^n";
      } else if (c != '\r') {
        quote = quote || c == ',' || c == ';' || c == ':';
        careted += c;
      }
    }
    if (quote) line += '"';
    line += careted;
    if (quote) line += '"';
  }
  line += ':';
  line += value;
  // Lines of at most 75 octets; a continuation begins with a blank, which counts.
  std::size_t start = 0;
  std::size_t room = 75;
  // 200 octets of ASCII go out as 75, 74 and 51, each continuation having its blank on top.
  while (line.size() - start > room) {
    // The cut moves back while it stands on a UTF-8 continuation byte: a two-byte character at
    // offsets 74 and 75 goes whole to the next line, leaving 74 octets on this one.
    std::size_t cut = start + room;
    while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line, start, cut - start);
    out += "\r\n ";
    start = cut;
    room = 74;
  }
  out.append(line, start, std::string::npos);
  out += "\r\n";
}

}  // namespace zt::vcard
