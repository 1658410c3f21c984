// A layout's grids: frames and lines inside the window joined where they meet, in the frame's
// colours unless they name their own, with the texts standing in the cells they make.
#include "engines/screen_layout.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zt::test
