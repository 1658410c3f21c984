// The 80x25 character-cell image that every screen is drawn into and that a console shows:
// one code page 437 character and one PC attribute byte (background * 16 + foreground) per cell.
#pragma once

#include <array>
#include <cstdint>

namespace zt {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenImage {
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  std::array<Cell, kRows * kCols> cells{};
  // Cursor position counts from 0; it is drawn only while visible.
  int cursor_row = 0;
  int cursor_col = 0;
  bool cursor_visible = false;

  Cell& at(int row, int col) { return cells[row * kCols + col]; }
  const Cell& at(int row, int col) const { return cells[row * kCols + col]; }
  friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

}  // namespace zt
