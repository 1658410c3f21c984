// The PC text attributes the screens are drawn in (background x 16 + foreground), named by how
// they look, so that every instance table says kYellowOnBlack where the screen is yellow on
// black and no file keeps its own copy of the numbers.
#pragma once

#include <cstdint>

namespace zt {

// The sixteen colours of a PC text screen, by their numbers.
enum class PcColour : std::uint8_t {
  kBlack = 0x0,
  kBlue = 0x1,
  kGreen = 0x2,
  kCyan = 0x3,
  kRed = 0x4,
  kMagenta = 0x5,
  kBrown = 0x6,
  kLightGrey = 0x7,
  kDarkGrey = 0x8,
  kLightBlue = 0x9,
  kLightGreen = 0xA,
  kLightCyan = 0xB,
  kLightRed = 0xC,
  kLightMagenta = 0xD,
  kYellow = 0xE,
  kWhite = 0xF,
};

// The attribute of `foreground` characters on a `background` cell.
constexpr std::uint8_t pc_attr(PcColour foreground, PcColour background) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(background) * 16 +
                                   static_cast<unsigned>(foreground));
}

// Lists and look-ups: yellow text, white frames and light green titles on black.
inline constexpr std::uint8_t kYellowOnBlack = pc_attr(PcColour::kYellow, PcColour::kBlack);
inline constexpr std::uint8_t kWhiteOnBlack = pc_attr(PcColour::kWhite, PcColour::kBlack);
inline constexpr std::uint8_t kLightGreenOnBlack = pc_attr(PcColour::kLightGreen, PcColour::kBlack);
inline constexpr std::uint8_t kLightGreyOnBlack = pc_attr(PcColour::kLightGrey, PcColour::kBlack);

// Update forms: black text, white frames and blue titles on cyan.
inline constexpr std::uint8_t kBlackOnCyan = pc_attr(PcColour::kBlack, PcColour::kCyan);
inline constexpr std::uint8_t kWhiteOnCyan = pc_attr(PcColour::kWhite, PcColour::kCyan);
inline constexpr std::uint8_t kBlueOnCyan = pc_attr(PcColour::kBlue, PcColour::kCyan);

// Menus: yellow, white, light cyan and cyan on blue.
inline constexpr std::uint8_t kYellowOnBlue = pc_attr(PcColour::kYellow, PcColour::kBlue);
inline constexpr std::uint8_t kWhiteOnBlue = pc_attr(PcColour::kWhite, PcColour::kBlue);
inline constexpr std::uint8_t kLightCyanOnBlue = pc_attr(PcColour::kLightCyan, PcColour::kBlue);
inline constexpr std::uint8_t kCyanOnBlue = pc_attr(PcColour::kCyan, PcColour::kBlue);

static_assert(kYellowOnBlack == 0x0E && kBlackOnCyan == 0x30 && kWhiteOnBlue == 0x1F);

}  // namespace zt
