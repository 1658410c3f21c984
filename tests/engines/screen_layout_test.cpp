// A layout's grids: frames and lines inside the window joined where they meet, in the frame's
// colours unless they name their own, with the texts standing in the cells they make; and its
// painted areas, which keep to the window's inside.
#include "engines/screen_layout.h"

#include <gtest/gtest.h>

#include <utility>

#include "screen/screen_fixture.h"

namespace zt::test {
namespace {

constexpr BoxFrame kGridOutline[] = {{.row = 2, .col = 4, .rows = 5, .cols = 7}};
constexpr BoxLine kGridLines[] = {
    // A wall down the middle of the grid, and a line that runs in from the left.
    {.row = 2, .col = 7, .length = 5, .direction = LineDirection::kDown, .attr = 0x1E},
    {.row = 4, .col = 2, .length = 9},
};
constexpr ScreenText kTexts[] = {{3, 5, "ab"}, {3, 8, "cd"}};
constexpr ScreenLayout kLayout = {
    .window = {.rows = 8, .cols = 12, .row = 1, .col = 1, .attr = 0x1F, .frame_attr = 0x1B},
    .texts = kTexts,
    .boxes = kGridOutline,
    .lines = kGridLines,
};

using LayoutGrids = ScreenTest;

TEST_F(LayoutGrids, FramesAndLinesJoinAndTheTextsStandInTheirCells) {
  const OpenLayout open(screen, kLayout);
  screen.present();
  EXPECT_EQ(console.text(2, 1, 12), "║  ┌──┬──┐ ║");
  EXPECT_EQ(console.text(3, 1, 12), "║  │ab│cd│ ║");
  EXPECT_EQ(console.text(4, 1, 12), "║──┼──┼──┤ ║");
  EXPECT_EQ(console.text(6, 1, 12), "║  └──┴──┘ ║");
  EXPECT_EQ(console.attr(2, 4), 0x1B);  // the frame's colours
  EXPECT_EQ(console.attr(4, 7), 0x1B);  // the last line drawn colours the cross
  EXPECT_EQ(console.attr(3, 7), 0x1E);  // the wall's own
  EXPECT_EQ(console.attr(3, 5), 0x1F);  // the window's
}

// Painted areas colour the window's inside: one that runs onto the frame, as the last column
// of a footer line may, leaves the frame in its own colours.
constexpr PaintedArea kOverTheFrame[] = {{.row = 3, .col = 2, .rows = 1, .cols = 11, .attr = 0x0A},
                                         {.row = 1, .col = 5, .rows = 8, .cols = 1, .attr = 0x0C}};
constexpr ScreenLayout kPaintedLayout = {
    .window = {.rows = 8, .cols = 12, .row = 1, .col = 1, .attr = 0x1F, .frame_attr = 0x1B},
    .painted = kOverTheFrame,
};

TEST_F(LayoutGrids, PaintedAreasStopAtTheFrame) {
  const OpenLayout open(screen, kPaintedLayout);
  screen.present();
  EXPECT_EQ(console.attr(3, 2), 0x0A);
  EXPECT_EQ(console.attr(3, 11), 0x0A);
  EXPECT_EQ(console.attr(4, 5), 0x0C);
  for (const auto& [row, col] : {std::pair{3, 12}, {1, 5}, {8, 5}})
    EXPECT_EQ(console.attr(row, col), 0x1B) << row << "," << col;
}

}  // namespace
}  // namespace zt::test
