// What screens are written with besides the engines: the window looks that many screens share,
// and concat, which joins constant tables into one (a screen's own texts after those its family
// shares), so that a screen's data is still read as its table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engines/colours.h"
#include "services/screen/screen.h"

namespace zt {

// Lists and look-ups: yellow on black in a white double frame, centred.
constexpr WindowSpec list_window(int rows, int cols) {
  return {.rows = rows,
          .cols = cols,
          .attr = kYellowOnBlack,
          .frame = Frame::kDouble,
          .frame_attr = kWhiteOnBlack};
}

// Update forms and views: black on cyan in a white double frame, centred.
constexpr WindowSpec form_window(int rows, int cols) {
  return {.rows = rows,
          .cols = cols,
          .attr = kBlackOnCyan,
          .frame = Frame::kDouble,
          .frame_attr = kWhiteOnCyan};
}

// The same window with its top-left corner (the frame) at screen row `row`, column `col`.
constexpr WindowSpec placed(WindowSpec window, int row, int col) {
  window.row = row;
  window.col = col;
  return window;
}

// The same window and frame, the inside in other colours.
constexpr WindowSpec inside(WindowSpec window, std::uint8_t attr) {
  window.attr = attr;
  return window;
}

namespace kit_detail {

template <class Part>
struct Table;
template <class T, std::size_t N>
struct Table<T[N]> {
  using Row = T;
  static constexpr std::size_t kRows = N;
  static constexpr bool kIsArray = false;
};
template <class T, std::size_t N>
struct Table<std::array<T, N>> {
  using Row = T;
  static constexpr std::size_t kRows = N;
  static constexpr bool kIsArray = true;
};

}  // namespace kit_detail

// The rows of every table in turn, as one table. Tables written in place need their row type
// named: concat<ScreenText>(kLabels, {{3, 23, "GENERAL CITY INFORMATION"}}).
template <class T, std::size_t... N>
constexpr std::array<T, (N + ...)> concat(const T (&... tables)[N]) {
  std::array<T, (N + ...)> all{};
  std::size_t n = 0;
  (
      [&] {
        for (const T& row : tables) all[n++] = row;
      }(),
      ...);
  return all;
}

// The same where some tables are worked out (std::array) rather than written.
template <class First, class... Rest>
requires(kit_detail::Table<First>::kIsArray ||
         (kit_detail::Table<Rest>::kIsArray || ...)) constexpr auto concat(const First& first,
                                                                           const Rest&... rest) {
  using T = typename kit_detail::Table<First>::Row;
  std::array<T, (kit_detail::Table<First>::kRows + ... + kit_detail::Table<Rest>::kRows)> all{};
  std::size_t n = 0;
  for (const T& row : first) all[n++] = row;
  (
      [&] {
        for (const T& row : rest) all[n++] = row;
      }(),
      ...);
  return all;
}

}  // namespace zt
