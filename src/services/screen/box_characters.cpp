// The box characters of code page 437 by the lines that leave each of their four sides, so that
// lines drawn over each other can be joined into the right corner, tee or cross.
#include <array>

#include "services/screen/screen.h"

namespace zt::box {
namespace {

constexpr Weight N = Weight::kNone, S = Weight::kSingle, D = Weight::kDouble;

struct BoxCharacter {
  std::uint8_t ch;
  Joins joins;  // up, down, left, right
};

// clang-format off
constexpr std::array<BoxCharacter, 40> kBoxCharacters = {{
    {0xB3, {S, S, N, N}}, {0xB4, {S, S, S, N}}, {0xB5, {S, S, D, N}}, {0xB6, {D, D, S, N}},
    {0xB7, {N, D, S, N}}, {0xB8, {N, S, D, N}}, {0xB9, {D, D, D, N}}, {0xBA, {D, D, N, N}},
    {0xBB, {N, D, D, N}}, {0xBC, {D, N, D, N}}, {0xBD, {D, N, S, N}}, {0xBE, {S, N, D, N}},
    {0xBF, {N, S, S, N}}, {0xC0, {S, N, N, S}}, {0xC1, {S, N, S, S}}, {0xC2, {N, S, S, S}},
    {0xC3, {S, S, N, S}}, {0xC4, {N, N, S, S}}, {0xC5, {S, S, S, S}}, {0xC6, {S, S, N, D}},
    {0xC7, {D, D, N, S}}, {0xC8, {D, N, N, D}}, {0xC9, {N, D, N, D}}, {0xCA, {D, N, D, D}},
    {0xCB, {N, D, D, D}}, {0xCC, {D, D, N, D}}, {0xCD, {N, N, D, D}}, {0xCE, {D, D, D, D}},
    {0xCF, {S, N, D, D}}, {0xD0, {D, N, S, S}}, {0xD1, {N, S, D, D}}, {0xD2, {N, D, S, S}},
    {0xD3, {D, N, N, S}}, {0xD4, {S, N, N, D}}, {0xD5, {N, S, N, D}}, {0xD6, {N, D, N, S}},
    {0xD7, {D, D, S, S}}, {0xD8, {S, S, D, D}}, {0xD9, {S, N, S, N}}, {0xDA, {N, S, N, S}},
}};
// clang-format on

constexpr bool in_code_order() {
  for (std::size_t i = 0; i < kBoxCharacters.size(); ++i)
    if (kBoxCharacters[i].ch != kBoxCharacters.front().ch + i) return false;
  return true;
}
static_assert(in_code_order(), "joins_of() finds a character by its place in the table");

}  // namespace

Joins joins_of(std::uint8_t ch) {
  if (ch < kBoxCharacters.front().ch || ch > kBoxCharacters.back().ch) return {};
  return kBoxCharacters[ch - kBoxCharacters.front().ch].joins;
}

std::uint8_t character_of(Joins joins) {
  for (const BoxCharacter& b : kBoxCharacters)
    if (b.joins == joins) return b.ch;
  return 0;
}

}  // namespace zt::box
