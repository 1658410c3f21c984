// The content lines of vCard (RFC 6350 for 4.0, RFC 2426 for 3.0): writing a property with its
// parameters, folded at 75 octets without cutting a UTF-8 character; reading a file's cards
// back with folded lines joined, groups, parameters (quoted, RFC 6868 carets) and the
// backslash escapes of text values.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The cards of a text; a line outside any card, or a card without its END, is a fault of that
// card (or of an empty one at the line).
std::vector<Card> read_cards(std::string_view text);

// A text value with its escapes undone: \n and \N a line break, \, \; \\ the character.
std::string unescape(std::string_view value);
// A structured value (N, ADR) cut at its unescaped semicolons, each part unescaped.
std::vector<std::string> components(std::string_view value);

// A text value escaped for writing: backslash, comma, semicolon and line breaks.
std::string escape(std::string_view text);

// Appends one content line, folded: `name`, then each parameter as NAME=VALUE (quoted when the
// value holds , ; or :, with RFC 6868 carets for quotes, line breaks and carets), then the
// value as given (already escaped), CRLF.
void append_line(std::string& out, std::string_view name,
                 const std::vector<std::pair<std::string, std::string>>& parameters,
                 std::string_view value);

}  // namespace zt::vcard
