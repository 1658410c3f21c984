// vCard content lines: folding and unfolding, parameters and the escapes of text values.
#include "exchange/vcard.h"

#include <algorithm>
#include <cctype>

#include "exchange/ascii_case.h"

namespace zt::vcard {
namespace {

using exchange::same_letters;
std::string upper(std::string_view text) {
  return exchange::ascii_upper(text);
}

// RFC 6868: ^n a line break, ^' a quote, ^^ a caret.
void uncaret_into(std::string& out, std::string_view value) {
  // A caret before any other character, or at the very end, stays as written. Skipping both
  // characters of a pair matters: "^^n" gives "^n" and not a caret followed by a line break.
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char next = value[i] == '^' && i + 1 < value.size() ? value[i + 1] : '\0';
    if (next == 'n' || next == 'N' || next == '\'' || next == '^') {
      out += next == '\'' ? '"' : next == '^' ? '^' : '\n';
      ++i;
    } else {
      out += value[i];
    }
  }
}

// assign() reuses the capacity `out` already has, which is why names are rewritten in place while
// cards are read instead of being built anew.
void upper_into(std::string& out, std::string_view text) {
  out.assign(text);
  for (char& c : out) c = exchange::ascii_upper(c);
}

// One unfolded line into a property, reusing the storage it has; false when the line has no
// name or no colon.
bool parse_line(std::string_view line, Property& property) {
  // The slot may still hold the property of an earlier line. Group and cut are reset here because
  // a line need not set them, while name, parameters and value are overwritten further down. On a
  // false return the slot is half filled and must not be kept.
  property.group.clear();
  property.cut = false;
  std::size_t i = 0;
  auto take_name = [&] {
    const std::size_t start = i;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '-'))
      ++i;
    return line.substr(start, i - start);
  };
  // The first name is a group only when a dot follows: "item1.TEL:5" gives group "item1" and name
  // "TEL", while "TEL:5" leaves the group empty.
  std::string_view name = take_name();
  if (i < line.size() && line[i] == '.') {
    property.group = name;
    ++i;
    name = take_name();
  }
  if (name.empty()) return false;
  upper_into(property.name, name);
  // Counts the parameters of this line. The vector may be longer, with strings left from an
  // earlier line, and is cut to this count only after the loop; the values of each parameter work
  // the same way.
  std::size_t parameters = 0;
  bool parsed = true;
  while (parsed && i < line.size() && line[i] == ';') {
    ++i;
    if (parameters == property.parameters.size()) property.parameters.emplace_back();
    Parameter& parameter = property.parameters[parameters++];
    std::size_t values = 0;
    auto next_value = [&]() -> std::string& {
      if (values == parameter.values.size()) parameter.values.emplace_back();
      return parameter.values[values++];
    };
    const std::size_t start = i;
    while (i < line.size() && line[i] != '=' && line[i] != ';' && line[i] != ':') ++i;
    if (i < line.size() && line[i] == '=') {
      upper_into(parameter.name, line.substr(start, i - start));
      ++i;
      for (;;) {
        if (i < line.size() && line[i] == '"') {
          // Between quotes the characters , ; and : are plain text, so the value runs to the next
          // quote. A quote that is never closed makes the whole line unparsable.
          const std::size_t close = line.find('"', i + 1);
          if (close == std::string_view::npos) {
            parsed = false;
            break;
          }
          uncaret_into(next_value(), line.substr(i + 1, close - i - 1));
          i = close + 1;
        } else {
          const std::size_t begin = i;
          while (i < line.size() && line[i] != ',' && line[i] != ';' && line[i] != ':') ++i;
          // An unquoted value may be empty: "TYPE=" still yields one value, the empty string.
          uncaret_into(next_value(), line.substr(begin, i - begin));
        }
        if (i < line.size() && line[i] == ',') {
          ++i;
          continue;
        }
        break;
      }
    } else {
      // No "=" was met, so the text is a bare value: "TEL;WORK:" yields a parameter with an empty
      // name and the value WORK. Clearing the name is needed because the slot may hold an old one.
      parameter.name.clear();
      next_value().assign(line.substr(start, i - start));
    }
    parameter.values.resize(values);
  }
  property.parameters.resize(parameters);
  // After the parameters only the colon may follow. Text behind a closing quote, as in TYPE="a"b:,
  // stops the loops early and is refused here.
  if (!parsed || i >= line.size() || line[i] != ':') return false;
  property.value.assign(line.substr(i + 1));
  return true;
}

}  // namespace

// The views point into `value`, which must outlive them. Empty items are kept: "a,,b" gives three
// items and an empty value gives one.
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

// The first match wins, and the pointer holds only as long as the parameter vector is not changed.
const Parameter* Property::parameter(std::string_view wanted) const {
  for (const Parameter& p : parameters)
    if (same_letters(p.name, wanted)) return &p;
  return nullptr;
}

// Looks through each matching parameter, so TYPE=home;TYPE=work answers for both. Values are split
// again at commas because a quoted "voice,home" arrives from the parser as one value.
bool Property::has_value(std::string_view wanted_parameter, std::string_view wanted) const {
  for (const Parameter& p : parameters) {
    // A bare value stands for a TYPE, as vCard 2.1 writes it and many 3.0 writers still do.
    const bool is_it = same_letters(p.name, wanted_parameter) ||
                       (p.name.empty() && same_letters(wanted_parameter, "TYPE"));
    if (!is_it) continue;
    for (const std::string& value : p.values)
      for (std::string_view one : list_of(value))
        if (same_letters(one, wanted)) return true;
  }
  return false;
}

CardReader::CardReader(zt::exchange::InputText& input) : input_(input) {
  // A UTF-8 byte order mark would otherwise stick to the first BEGIN, which would then not parse
  // as a name.
  if (input_.peek(3) == "\xEF\xBB\xBF") input_.skip(3);
}

namespace {

// Whether a content line's parameters say its value is quoted-printable.
bool quoted_printable(std::string_view line) {
  // The head ends at the first colon outside quotes, so a colon inside a quoted parameter value
  // doesn't end it early.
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

// Joins continuation lines by peeking at the next byte before reading on. Once the line is full,
// further folds are still consumed but their bytes dropped and `cut` set, so they don't turn up as
// lines of their own. `first_line` keeps the number of the first physical line while line_number_
// moves on with each one read.
bool CardReader::logical_line(std::string& line, int* first_line, bool* cut) {
  std::size_t length = 0;
  if (!input_.line(line, kLongestLine, &length)) return false;
  *first_line = ++line_number_;
  *cut = length > line.size();
  auto append = [&](std::string_view more, std::size_t more_length) {
    // The room left under the limit; with a full line it is 0 and nothing more is appended. The
    // second test catches a physical line that was itself longer than what was kept of it.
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
      // Only the one blank that marks the fold is removed, further blanks belong to the text. The
      // length is reduced by one to match.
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

// Returns true for a faulty card too, so the caller has to look at `fault`; false means the input
// is used up. Only the first fault is kept, and reading goes on to the card's END so that the next
// call starts at a card boundary.
bool CardReader::next(Card& card) {
  card.line = 0;
  card.fault.clear();
  // The card's properties reuse the storage of the last card's.
  std::size_t count = 0;
  // Each return goes through here to drop the slots beyond `count`, which hold properties of the
  // last card or a line parsed but not kept.
  const auto done = [&](bool given) {
    card.properties.resize(count);
    return given;
  };
  bool open = false;
  // The last call already consumed this card's BEGIN line, so the card counts as open from the
  // start.
  if (pending_begin_ > 0) {
    open = true;
    card.line = pending_begin_;
    pending_begin_ = 0;
  }
  std::size_t kept = 0;
  std::string& line = line_;
  int first_line = 0;
  bool cut = false;
  while (logical_line(line, &first_line, &cut)) {
    if (line.empty()) continue;
    // Each line is parsed into the slot at `count`, and the slot is kept only when `count` is
    // raised at the end of the loop. BEGIN, END and refused lines are simply overwritten by the
    // next one.
    if (count == card.properties.size()) card.properties.emplace_back();
    Property& property = card.properties[count];
    property.line = first_line;
    const bool parsed = parse_line(line, property);
    const bool begin = parsed && property.name == "BEGIN" && same_letters(property.value, "VCARD");
    const bool end = parsed && property.name == "END" && same_letters(property.value, "VCARD");
    if (begin) {
      if (!open) {
        open = true;
        card.line = first_line;
        continue;
      }
      if (card.fault.empty()) card.fault = "no END:VCARD before the next card";
      pending_begin_ = first_line;
      return done(true);
    }
    // Each stray line comes back as an empty card of its own, an END without a BEGIN included.
    if (!open) {
      card.line = first_line;
      card.fault = "a line outside any card";
      return done(true);
    }
    if (end) return done(true);
    if (!parsed) {
      if (card.fault.empty()) card.fault = "line " + std::to_string(first_line) + " is no property";
      continue;
    }
    // Counts unfolded bytes. The sum never shrinks, so once past the limit all later properties of
    // the card are dropped while its END is still recognised.
    kept += line.size();
    if (kept > kLargestCard) {
      if (card.fault.empty())
        card.fault = "the card is larger than " + std::to_string(kLargestCard) + " bytes";
      continue;
    }
    property.cut = cut;
    ++count;
  }
  if (!open) return done(false);
  if (card.fault.empty()) card.fault = "no END:VCARD at the end of the file";
  return done(true);
}

std::vector<Card> read_cards(std::string_view text) {
  zt::exchange::InputText input(zt::exchange::text_in(text));
  CardReader reader(input);
  std::vector<Card> cards;
  // Each card is copied, as the reader goes on filling the same `card`. Faulty cards are in the
  // result as well.
  for (Card card; reader.next(card);) cards.push_back(card);
  return cards;
}

namespace {

// Takes both cases and gives -1 for anything else, which lets the caller tell an encoded byte from
// a plain "=".
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> decoded(const Property& property, std::string value,
                                   std::string* reason) {
  std::string bytes;
  bool qp = false;
  for (const Parameter& p : property.parameters)
    for (const std::string& v : p.values)
      if ((p.name.empty() || p.name == "ENCODING") && same_letters(v, "QUOTED-PRINTABLE"))
        qp = true;
  if (qp) {
    bytes.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      // Both digits must lie inside the value. "=C3" becomes the byte 12 * 16 + 3 = 195, while
      // "=4" at the end or "=ZZ" stays as written.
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
    bytes = std::move(value);
  }
  const Parameter* charset = property.parameter("CHARSET");
  // Without a CHARSET the bytes are returned as they are, like those marked UTF-8 or ASCII.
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
        // Latin-1 codes equal the Unicode code points, so bytes from 0x80 up become two: 0xE9
        // gives 0xC3 and 0xA9. Hence the doubled reserve.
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

// A backslash before any other character is dropped and the character kept; a lone one at the end
// stays.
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
    // Steps over the escaped character so that "\;" is no cut. Unescaping has to wait until after
    // the cut: "Doe;Ann\;Marie" gives "Doe" and "Ann;Marie".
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
      // Carriage returns are dropped, so CR LF comes out as a single \n.
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

FoldedLine::FoldedLine(std::string& out, std::string_view name) : out_(out) {
  put(name);
}

// Exactly 75 octets still fit. After a fold the leading blank already counts as one, leaving 74
// for text.
void FoldedLine::put(std::string_view bytes) {
  constexpr std::size_t kLongest = 75;
  while (length_ + bytes.size() > kLongest) {
    // bytes[cut] would be the first byte of the next line; while it is a UTF-8 continuation byte
    // the cut moves back. With 70 octets used, cut starts at 5, and a two-byte character at 4 and
    // 5 moves it to 4.
    std::size_t cut = kLongest - length_;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    out_.append(bytes.substr(0, cut));
    out_ += "\r\n ";
    length_ = 1;
    bytes.remove_prefix(cut);
  }
  out_.append(bytes);
  length_ += bytes.size();
}

// Must come before any value text, since the colon ends the parameters.
void FoldedLine::parameter(std::string_view name, std::string_view value) {
  put(";");
  put(name);
  put("=");
  bool quote = false;
  for (const char c : value) quote = quote || c == ',' || c == ';' || c == ':';
  if (quote) put("\"");
  std::size_t start = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    const char c = i < value.size() ? value[i] : '\0';
    // "-" marks a character that needs no change and stays in the current run; an empty string
    // drops a carriage return. Runs are written whole, and the extra round at i == size() writes
    // the last one.
    const std::string_view caret = c == '^'    ? "^^"
                                   : c == '"'  ? "^'"
                                   : c == '\n' ? "^n"
                                   : c == '\r' ? ""
                                               : "-";
    if (i < value.size() && caret == "-") continue;
    put(value.substr(start, i - start));
    if (i < value.size()) put(caret);
    start = i + 1;
  }
  if (quote) put("\"");
}

// The colon goes out once, so raw() and escaped() may be called several times to build one value.
void FoldedLine::begin_value() {
  if (in_value_) return;
  in_value_ = true;
  put(":");
}

void FoldedLine::raw(std::string_view text) {
  begin_value();
  put(text);
}

// Gives the same text as escape() but without a temporary string. A fold may fall between a
// backslash and its character, which a reader undoes by joining lines before it unescapes.
void FoldedLine::escaped(std::string_view text) {
  begin_value();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\' && c != ',' && c != ';' && c != '\n' && c != '\r') continue;
    put(text.substr(start, i - start));
    put(c == '\\' ? "\\\\" : c == ',' ? "\\," : c == ';' ? "\\;" : c == '\n' ? "\\n" : "");
    start = i + 1;
  }
  put(text.substr(start));
}

// A line without a value still gets its colon. in_value_ stays set, so an object serves for one
// line only.
void FoldedLine::end() {
  begin_value();
  out_ += "\r\n";
  length_ = 0;
}

void append_line(std::string& out, std::string_view name,
                 const std::vector<std::pair<std::string, std::string>>& parameters,
                 std::string_view value) {
  FoldedLine line(out, name);
  for (const auto& [parameter, text] : parameters) line.parameter(parameter, text);
  line.raw(value);
  line.end();
}

}  // namespace zt::vcard
