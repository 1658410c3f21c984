// Drawing straight into a screen image, for the programs that check the terminal writer without
// the screen service: texts and double-line boxes in code page 437.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/terminal/screen_image.h"

namespace zt::test {

// `text` from row, col (0-based), cut at the right edge of the screen.
inline void put_text(ScreenImage& image, int row, int col, std::string_view text,
                     std::uint8_t attr) {
  for (char c : text) {
    if (col >= ScreenImage::kCols) break;
    image.at(row, col++) = {static_cast<std::uint8_t>(c), attr};
  }
}

// A blank box with a double-line frame; top and left 0-based.
inline void draw_double_box(ScreenImage& image, int top, int left, int height, int width,
                            std::uint8_t attr) {
  for (int r = top; r < top + height; ++r) {
    for (int c = left; c < left + width; ++c) {
      const bool edge_row = r == top || r == top + height - 1;
      const bool edge_col = c == left || c == left + width - 1;
      std::uint8_t ch = ' ';
      if (edge_row && edge_col) {
        ch = r == top ? (c == left ? 0xC9 : 0xBB) : (c == left ? 0xC8 : 0xBC);
      } else if (edge_row) {
        ch = 0xCD;
      } else if (edge_col) {
        ch = 0xBA;
      }
      image.at(r, c) = {ch, attr};
    }
  }
}

}  // namespace zt::test
