// The text room (services/text/): the character set that the terminal, the screen and the record
// files share. It uses no other room, so that each of them may use it.
//
// Code page 437, the character set of the screen and of every text field in the data files:
// conversions to and from Unicode and UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt::cp437 {

// The Unicode code point that code page 437 byte `byte` draws (0x00-0x1F as their glyphs).
char32_t to_unicode(std::uint8_t byte);

// The code page 437 byte for a code point, or nothing when the character set lacks it.
// Control characters 0x00-0x1F and 0x7F map to themselves so that plain ASCII round-trips.
std::optional<std::uint8_t> from_unicode(char32_t code_point);

// A code page 437 string as UTF-8; bytes below 0x20 and 0x7F (the house) become their glyphs,
// NUL a blank. from_utf8() reads every other byte back as it was.
std::string to_utf8(std::string_view cp437_text);

// UTF-8 as code page 437; characters outside the set, and malformed bytes, become `replacement`.
std::string from_utf8(std::string_view utf8_text, char replacement = '?');

// UTF-8 as code page 437 with nothing changed: `text` holds the bytes of every character up to
// the first one the set cannot hold, which is `missing` (U+FFFD for bytes that are not UTF-8).
// Control characters (U+0000-U+001F, U+007F) count as missing: the set's bytes there stand for
// glyphs, not for those characters.
struct ExactText {
  std::string text;
  bool complete = true;
  char32_t missing = 0;
};
ExactText from_utf8_exact(std::string_view utf8_text);

// The capital of a code page 437 letter: a-z and the accented small letters that have a
// capital in the set; every other byte as it is.
std::uint8_t capital(std::uint8_t byte);

// A lossy ASCII stand-in for a code page 437 byte, for terminals without UTF-8
// (box-drawing characters become + - |, letters lose their accents where possible).
char to_ascii(std::uint8_t byte);

}  // namespace zt::cp437
