// What the look-ups of CITY.DAT share (the category lists, states and countries): one row of
// their family table becomes a list restricted to its record type, searched by name from row 5,
// its lines from row 7; and the look of the views they open.
#pragma once

#include <span>
#include <string_view>

#include "data/layouts.h"
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "engines/screen_layout.h"

namespace zt::city_family {

// Look-up windows: yellow on black, white frame, light green titles, light grey prompt and
// locator, green column headings.
inline constexpr std::uint8_t kTitle = kLightGreenOnBlack;
inline constexpr std::uint8_t kPrompt = kLightGreyOnBlack;
inline constexpr std::uint8_t kHeading = pc_attr(PcColour::kGreen, PcColour::kBlack);
inline constexpr std::string_view kLookUpCity = "Look up City: ";

inline constexpr int kLocatorRow = 5;
inline constexpr int kLocatorWidth = 19;
inline constexpr int kFirstLine = 7;
inline constexpr int kPanelRule = 16;  // the split above the panel of the hotel, restaurant
                                       // and airport lists

// One row of the family table.
struct LookUp {
  std::string_view category;          // CIT:TYPE of every record the list shows
  int rows = 1, cols = 1;             // the window ...
  int row = 1, col = 1;               // ... and its place on the screen
  std::span<const ScreenText> texts;  // title lines, the prompt, column headings, panel labels
  int locator_col = 1;                // right after the prompt
  std::string_view help;
  int lines = 1;
  std::span<const BrowseColumn> columns;  // the first one's column starts the bar, one to its left
  int bar_width = 1;
  void (*view)() = nullptr;  // the view Enter opens; none: a panel list
  std::span<const ShownField> panel = {};
  std::span<const RuleLine> rules = {};
};

constexpr BrowseSpec list_of(const LookUp& l) {
  return {
      .file = FileId::CITY,
      .key = CIT::TYPE_KEY,
      .layout = {.window = placed(list_window(l.rows, l.cols), l.row, l.col),
                 .help = l.help,
                 .texts = l.texts,
                 .rules = l.rules},
      // An arrow key empties the typed text, also when the bar only moves within the page.
      .locator = {.row = kLocatorRow,
                  .col = l.locator_col,
                  .width = kLocatorWidth,
                  .fills = CIT::CITY,
                  .attr = kPrompt,
                  .any_key_empties = true},
      .page = {.row = kFirstLine,
               .col = l.columns.front().col - 1,
               .entries = l.lines,
               .rows_per_entry = 1,
               .bar_width = l.bar_width},
      .columns = l.columns,
      // The whole key is carried in the page table: the type, and the state and country that a
      // list may not show.
      .hidden_keys = CIT::kTypeKeyParts,
      .view = l.view,
      .prefix = l.category,
      .detail = l.panel,
  };
}

// Views: form windows with blue titles; "ZORVAN-TELI" at row 2, column 29.
inline constexpr std::uint8_t kViewTitle = kBlueOnCyan;

}  // namespace zt::city_family
