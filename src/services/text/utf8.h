// UTF-8 read one character at a time: for the conversions to code page 437, and for the
// keyboard, whose bytes arrive a few at a time and may end in the middle of a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace zt::utf8 {

struct Decoded {
  enum class Status {
    kCharacter,   // code_point, from `length` bytes
    kIncomplete,  // the `length` bytes there are begin a character that needs more
    kInvalid,     // not UTF-8: the lead byte and the continuation bytes that came with it
  };
  Status status;
  char32_t code_point;
  std::size_t length;
};

// The character at the start of `bytes` (not empty). Overlong forms, surrogates and code
// points past U+10FFFF are not UTF-8.
constexpr Decoded decode(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Decoded::Status::kCharacter, lead, 1};
  std::size_t extra = 0;
  char32_t code_point = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code_point = lead & 0x07;
  } else {
    return {Decoded::Status::kInvalid, 0, 1};
  }
  std::size_t length = 1;
  for (; length <= extra; ++length) {
    if (length == bytes.size()) return {Decoded::Status::kIncomplete, 0, length};
    const auto next = static_cast<unsigned char>(bytes[length]);
    if ((next & 0xC0) != 0x80) return {Decoded::Status::kInvalid, 0, length};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (code_point < kLeast[extra] || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {Decoded::Status::kInvalid, 0, length};
  return {Decoded::Status::kCharacter, code_point, length};
}

}  // namespace zt::utf8
