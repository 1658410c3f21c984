// vCard content lines: folding and unfolding, parameters and the escapes of text values.
#include "exchange/vcard.h"

#include <algorithm>
#include <cctype>

namespace zt::vcard {
namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool same_word(std::string_view a, std::string_view b) {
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
    out += value[i];
  }
  return out;
}

// One unfolded line into a property; false when it has no name or no colon.
bool parse_line(std::string_view line, Property& property) {
  std::size_t i = 0;
  auto take_name = [&] {
    const std::size_t start = i;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '-'))
      ++i;
    return line.substr(start, i - start);
  };
  std::string_view name = take_name();
  if (i < line.size() && line[i] == '.') {
    property.group = name;
    ++i;
    name = take_name();
  }
  if (name.empty()) return false;
  property.name = upper(name);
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
  if (i >= line.size() || line[i] != ':') return false;
  property.value = line.substr(i + 1);
  return true;
}

}  // namespace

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

CardReader::CardReader(zt::exchange::InputText& input) : input_(input) {
  if (input_.peek(3) == "\xEF\xBB\xBF") input_.skip(3);
}

namespace {

// Whether a content line's parameters say its value is quoted-printable.
bool quoted_printable(std::string_view line) {
  bool quoted = false;
  std::size_t colon = 0;
  while (colon < line.size() && (quoted || line[colon] != ':')) {
    if (line[colon] == '"') quoted = !quoted;
    ++colon;
  }
  std::string head = upper(line.substr(0, colon));
  return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

}  // namespace

bool CardReader::logical_line(std::string& line, int* first_line, bool* cut) {
  std::size_t length = 0;
  if (!input_.line(line, kLongestLine, &length)) return false;
  *first_line = ++line_number_;
  *cut = length > line.size();
  auto append = [&](std::string_view more, std::size_t more_length) {
    const std::size_t room = kLongestLine > line.size() ? kLongestLine - line.size() : 0;
    line.append(more.substr(0, room));
    *cut = *cut || more.size() > room || more_length > more.size();
  };
  for (;;) {
    const int next = input_.peek_byte();
    // A line break followed by a blank or a tab continues the line.
    if (next == ' ' || next == '\t') {
      input_.line(physical_, kLongestLine, &length);
      ++line_number_;
      append(std::string_view(physical_).substr(1), length > 0 ? length - 1 : 0);
      continue;
    }
    // A quoted-printable value that ends in "=" goes on in the next line (a soft line break).
    if (next >= 0 && !*cut && !line.empty() && line.back() == '=' && quoted_printable(line)) {
      line.pop_back();
      input_.line(physical_, kLongestLine, &length);
      ++line_number_;
      append(physical_, length);
      continue;
    }
    return true;
  }
}

bool CardReader::next(Card& card) {
  card.line = 0;
  card.properties.clear();
  card.fault.clear();
  bool open = false;
  if (pending_begin_ > 0) {
    open = true;
    card.line = pending_begin_;
    pending_begin_ = 0;
  }
  std::size_t kept = 0;
  std::string line;
  int first_line = 0;
  bool cut = false;
  while (logical_line(line, &first_line, &cut)) {
    if (line.empty()) continue;
    Property property;
    property.line = first_line;
    const bool parsed = parse_line(line, property);
    const bool begin = parsed && property.name == "BEGIN" && same_word(property.value, "VCARD");
    const bool end = parsed && property.name == "END" && same_word(property.value, "VCARD");
    if (begin) {
      if (!open) {
        open = true;
        card.line = first_line;
        continue;
      }
      if (card.fault.empty()) card.fault = "no END:VCARD before the next card";
      pending_begin_ = first_line;
      return true;
    }
    if (!open) {
      card.line = first_line;
      card.fault = "a line outside any card";
      return true;
    }
    if (end) return true;
    if (!parsed) {
      if (card.fault.empty()) card.fault = "line " + std::to_string(first_line) + " is no property";
      continue;
    }
    kept += line.size();
    if (kept > kLargestCard) {
      if (card.fault.empty())
        card.fault = "the card is larger than " + std::to_string(kLargestCard) + " bytes";
      continue;
    }
    property.cut = cut;
    card.properties.push_back(std::move(property));
  }
  if (!open) return false;
  if (card.fault.empty()) card.fault = "no END:VCARD at the end of the file";
  return true;
}

std::vector<Card> read_cards(std::string_view text) {
  zt::exchange::InputText input(zt::exchange::text_in(text));
  CardReader reader(input);
  std::vector<Card> cards;
  for (Card card; reader.next(card);) cards.push_back(card);
  return cards;
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> decoded(const Property& property, std::string_view value,
                                   std::string* reason) {
  std::string bytes;
  bool qp = false;
  for (const Parameter& p : property.parameters)
    for (const std::string& v : p.values)
      if ((p.name.empty() || p.name == "ENCODING") && same_word(v, "QUOTED-PRINTABLE")) qp = true;
  if (qp) {
    bytes.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      const int high = i + 2 < value.size() && value[i] == '=' ? hex_digit(value[i + 1]) : -1;
      const int low = high >= 0 ? hex_digit(value[i + 2]) : -1;
      if (value[i] == '=' && high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
      } else {
        bytes += value[i];
      }
    }
  } else {
    bytes = value;
  }
  const Parameter* charset = property.parameter("CHARSET");
  const std::string set = charset && !charset->values.empty() ? upper(charset->values[0]) : "";
  if (set.empty() || set == "UTF-8" || set == "UTF8" || set == "US-ASCII" || set == "ASCII")
    return bytes;
  if (set == "ISO-8859-1" || set == "ISO8859-1" || set == "LATIN1" || set == "LATIN-1") {
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    for (const char c : bytes) {
      const unsigned char b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        utf8 += c;
      } else {
        utf8 += static_cast<char>(0xC0 | (b >> 6));
        utf8 += static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    return utf8;
  }
  *reason = property.name + " is in the character set " + charset->values[0] +
            ", which is not read (UTF-8, US-ASCII and ISO-8859-1 are)";
  return std::nullopt;
}

std::string unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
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

void append_line(std::string& out, std::string_view name,
                 const std::vector<std::pair<std::string, std::string>>& parameters,
                 std::string_view value) {
  std::string line(name);
  for (const auto& [parameter, text] : parameters) {
    line += ';';
    line += parameter;
    line += '=';
    std::string careted;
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
  while (line.size() - start > room) {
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
