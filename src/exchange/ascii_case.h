// Letters compared and changed without regard to case, as the exchange formats want their
// names (CSV headers, vCard and iCalendar property and parameter names): ASCII letters only,
// whatever the locale, and without the cost of asking it for every character.
#pragma once

#include <string>
#include <string_view>

namespace zt::exchange {

constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

inline std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

}  // namespace zt::exchange
