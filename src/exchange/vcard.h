// The content lines of vCard (RFC 6350 for 4.0, RFC 2426 for 3.0, and 2.1 as most phones write
// it): writing a property with its parameters, folded at 75 octets without cutting a UTF-8
// character; reading the cards of an input back one by one with folded lines joined (and the
// soft line breaks of quoted-printable values), groups, parameters (quoted, RFC 6868 carets),
// the backslash escapes of text values, and values in quoted-printable and other character
// sets made UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/input_text.h"

namespace zt::vcard {

struct Parameter {
  std::string name;  // upper case; "" for a bare value ("TEL;WORK:", as older writers put it)
  std::vector<std::string> values;
};

struct Property {
  int line = 0;       // the line it starts on
  std::string group;  // "item1" of "item1.TEL", as written
  std::string name;   // upper case
  std::vector<Parameter> parameters;
  std::string value;  // as written: escapes still in
  bool cut = false;   // the line was longer than a line is kept: `value` is its beginning
  // Whether the parameter lists the value, in any case; a bare value counts as a TYPE.
  bool has_value(std::string_view parameter, std::string_view value) const;
  const Parameter* parameter(std::string_view name) const;
};

// The items of a parameter value that lists several: TYPE="voice,home" is voice and home.
std::vector<std::string_view> list_of(std::string_view value);

struct Card {
  int line = 0;  // the line of its BEGIN:VCARD
  std::vector<Property> properties;
  std::string fault;  // what makes the card unreadable, empty when nothing does
};

// The cards of an input one by one; a line outside any card, or a card without its END, is a
// fault of that card (or of an empty one at the line). A line keeps at most kLongestLine
// bytes and a card at most kLargestCard, so that no card of any file takes more memory.
class CardReader {
 public:
  static constexpr std::size_t kLongestLine = std::size_t{1} << 20;
  static constexpr std::size_t kLargestCard = std::size_t{4} << 20;

  explicit CardReader(zt::exchange::InputText& input);
  bool next(Card& card);

 private:
  // The next content line with its folds (and quoted-printable soft breaks) joined; false at
  // the end of the input.
  bool logical_line(std::string& line, int* first_line, bool* cut);

  zt::exchange::InputText& input_;
  std::string line_, physical_;
  int line_number_ = 0;
  // A BEGIN:VCARD met inside a card that had no END: the next card begins at that line.
  int pending_begin_ = 0;
};

// The cards of a whole text.
std::vector<Card> read_cards(std::string_view text);

// The text of a value as UTF-8: quoted-printable decoded (ENCODING=QUOTED-PRINTABLE, or the bare
// QUOTED-PRINTABLE of 2.1) and made UTF-8 from its CHARSET; the reason when its character set is
// none that is read (UTF-8, US-ASCII, ISO-8859-1).
std::optional<std::string> decoded(const Property& property, std::string value,
                                   std::string* reason);

// A text value with its escapes undone: \n and \N a line break, \, \; \\ the character.
std::string unescape(std::string_view value);
// A structured value (N, ADR) cut at its unescaped semicolons, each part unescaped.
std::vector<std::string> components(std::string_view value);

// A text value escaped for writing: backslash, comma, semicolon and line breaks.
std::string escape(std::string_view text);

// One content line written into `out` as it is made, folded at 75 octets (a continuation
// begins with a blank, which counts) and never inside a UTF-8 character; each piece handed
// over must be whole characters.
class FoldedLine {
 public:
  FoldedLine(std::string& out, std::string_view name);
  // ";NAME=VALUE": quoted when the value holds , ; or :, with RFC 6868 carets for quotes, line
  // breaks and carets.
  void parameter(std::string_view name, std::string_view value);
  // Text of the value as it is given (already escaped), or escaped as a text value.
  void raw(std::string_view text);
  void escaped(std::string_view text);
  // The line's end.
  void end();

 private:
  void begin_value();
  void put(std::string_view bytes);

  std::string& out_;
  std::size_t length_ = 0;  // octets on the current physical line
  bool in_value_ = false;
};

// Appends one content line, folded: `name`, then each parameter as NAME=VALUE (quoted when the
// value holds , ; or :, with RFC 6868 carets for quotes, line breaks and carets), then the
// value as given (already escaped), CRLF.
void append_line(std::string& out, std::string_view name,
                 const std::vector<std::pair<std::string, std::string>>& parameters,
                 std::string_view value);

}  // namespace zt::vcard
