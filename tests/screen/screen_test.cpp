// Drawing and windows: positions inside windows, save and restore of what lies beneath,
// frames, scrolling, repeated rows, colours and the cursor.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "services/terminal/keys.h"

namespace zt::test {
namespace {

using Windows = ScreenTest;

// With neither row nor column given, the window is centred on the 25 by 80 screen. The frame is
// part of the 5 by 20 size, which leaves 3 rows of 18 columns inside.
TEST_F(Windows, CentredWindowSitsInTheMiddleWithItsFrame) {
  screen.open_window({.rows = 5, .cols = 20, .attr = 0x1E, .frame_attr = 0x1B});
  screen.present();
  // (25 - 5) / 2 + 1 = 11 and (80 - 20) / 2 + 1 = 31.
  EXPECT_EQ(console.text(11, 31, 20), "╔══════════════════╗");
  EXPECT_EQ(console.text(12, 31, 3), "║  ");
  EXPECT_EQ(console.text(15, 31, 2), "╚═");
  EXPECT_EQ(console.attr(11, 31), 0x1B);
  EXPECT_EQ(console.attr(12, 32), 0x1E);
  EXPECT_EQ(console.attr(10, 31), 0x07);  // the row above is untouched
}

// Position 1, 1 is the corner of the frame, not the first place inside it. Row 2, column 3 of a
// window at row 3, column 5 is therefore screen row 3 + 2 - 1 = 4 and column 5 + 3 - 1 = 7.
TEST_F(Windows, PositionsCountFromTheFrameOfTheWindowOnTop) {
  screen.open_window({.rows = 10, .cols = 30, .row = 3, .col = 5, .frame = Frame::kSingle});
  screen.show(2, 3, "Name:");
  screen.present();
  EXPECT_EQ(console.text(4, 7, 5), "Name:");
  EXPECT_EQ(console.text(3, 5, 1), "┌");
  EXPECT_EQ(screen.screen_row(2), 4);
  EXPECT_EQ(screen.screen_col(3), 7);
}

TEST_F(Windows, DrawingIsClippedToTheWindow) {
  screen.show(1, 1, std::string(80, 'x'));
  screen.open_window({.rows = 3, .cols = 10, .row = 1, .col = 1, .frame = Frame::kNone});
  screen.show(2, 8, "abcdef");  // only "abc" fits
  // The area starts before the window and ends far beyond it, so it needs clipping on all four
  // sides.
  screen.fill(-5, -5, 100, 100, '#', 0x70);
  screen.close_window();
  screen.present();
  // Row 1 lay beneath the window and must be back. Columns 11 and 12 lay beside it, so a fill that
  // ran over the edge would show there.
  EXPECT_EQ(console.text(1, 1, 12), "xxxxxxxxxxxx");
  EXPECT_EQ(console.text(2, 1, 12), "            ");
}

// Each window keeps what it covers, together with the cursor and colours in force when it opened.
// Closing therefore has to go from the top down, and each step is compared with the image taken
// just before that window opened.
TEST_F(Windows, NestedWindowsRestoreWhatLayBeneathInTurn) {
  screen.show(5, 10, "base text under the windows");
  screen.cursor_on(5, 10);
  const ScreenImage base = screen.image();

  screen.open_window({.rows = 12, .cols = 40, .attr = 0x30, .frame_attr = 0x3F});
  screen.show(3, 3, "first window");
  screen.cursor_on(3, 3);
  const ScreenImage first = screen.image();

  screen.open_window({.rows = 5, .cols = 30, .row = 4, .col = 8, .attr = 0x4F, .frame_attr = 0x4F});
  screen.cursor_off();
  screen.show(2, 2, "second");
  EXPECT_EQ(screen.window_count(), 2);

  screen.close_window();
  EXPECT_EQ(screen.image(), first);
  EXPECT_EQ(screen.colours(), 0x30);
  screen.close_window();
  EXPECT_EQ(screen.image(), base);
  EXPECT_EQ(screen.colours(), 0x07);
  screen.close_window();  // one close too many does nothing
  EXPECT_EQ(screen.image(), base);
}

// A reset goes back to the colours of the window now on top, 0x1F here, and to the screen's own
// 0x07 once no window is open.
TEST_F(Windows, ColoursSetAndResetToTheWindowsOwn) {
  screen.open_window({.rows = 6, .cols = 20, .row = 1, .col = 1, .attr = 0x1F});
  screen.set_colours(0x70);
  screen.blank(2, 2, 1, 3);
  EXPECT_EQ(screen.cell(2, 2), (Cell{' ', 0x70}));
  screen.reset_colours();
  screen.show(3, 2, "a");
  EXPECT_EQ(screen.cell(3, 2), (Cell{'a', 0x1F}));
  screen.close_window();
  screen.reset_colours();
  EXPECT_EQ(screen.colours(), 0x07);
}

struct ScrollCase {
  const char* name;
  // Positive moves the rows up, negative moves them down, and zero leaves them alone.
  int by_rows;
  const char* rows_after;  // first character of each of the 4 rows
};

class Scrolling : public ScreenTest, public ::testing::WithParamInterface<ScrollCase> {};

// The area is one column wide, rows 3 to 6 of column 2, and starts as A, B, C, D. The texts in
// rows 1 and 7 stand outside it and show whether a scroll reaches too far.
TEST_P(Scrolling, MovesTheAreaAndBlanksWhatIsNew) {
  const ScrollCase& c = GetParam();
  screen.show(1, 1, "left");
  for (int r = 0; r < 4; ++r) screen.show(3 + r, 2, std::string(1, static_cast<char>('A' + r)));
  screen.show(7, 2, "Z");  // just below the area: never touched
  screen.scroll(3, 2, 4, 1, c.by_rows);
  std::string firsts;
  for (int r = 0; r < 4; ++r) firsts += static_cast<char>(screen.cell(3 + r, 2).ch);
  EXPECT_EQ(firsts, c.rows_after);
  EXPECT_EQ(screen.cell(7, 2).ch, 'Z');
  EXPECT_EQ(screen.cell(1, 1).ch, 'l');
}

// A distance of the whole height or more blanks the area: -9 on 4 rows must not read or write
// beyond them.
INSTANTIATE_TEST_SUITE_P(
    Screen, Scrolling,
    ::testing::Values(ScrollCase{"up_one", 1, "BCD "}, ScrollCase{"down_one", -1, " ABC"},
                      ScrollCase{"up_two", 2, "CD  "}, ScrollCase{"whole_area", 4, "    "},
                      ScrollCase{"beyond", -9, "    "}, ScrollCase{"none", 0, "ABCD"}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry is 2 rows by 2 columns, and the count of 3 includes the original, so the copies fill
// rows 2 to 7 and row 8 stays blank. Characters and colours are both copied.
TEST_F(Windows, RepeatedRowsCopyTheFirstEntryDown) {
  screen.show(2, 3, "..", 0x1E);
  screen.show(3, 3, "::", 0x1F);
  screen.repeat_rows(2, 3, 2, 2, 3);
  for (int copy = 0; copy < 3; ++copy) {
    EXPECT_EQ(screen.cell(2 + 2 * copy, 4), (Cell{'.', 0x1E})) << copy;
    EXPECT_EQ(screen.cell(3 + 2 * copy, 3), (Cell{':', 0x1F})) << copy;
  }
  EXPECT_EQ(screen.cell(8, 3).ch, ' ');
}

// The image counts the cursor from 0: window position 2, 3 is screen row 11, column 22, stored as
// 10, 21. Closing brings back the old position and also its visibility, although the cursor was
// switched off inside the window.
TEST_F(Windows, CursorFollowsTheWindowAndComesBackOnClose) {
  screen.cursor_on(5, 6);
  screen.open_window({.rows = 5, .cols = 10, .row = 10, .col = 20});
  screen.cursor_on(2, 3);
  EXPECT_EQ(screen.image().cursor_row, 10);  // 0-based row of screen row 11
  EXPECT_EQ(screen.image().cursor_col, 21);
  screen.cursor_off();
  screen.close_window();
  EXPECT_TRUE(screen.image().cursor_visible);
  EXPECT_EQ(screen.image().cursor_row, 4);
  EXPECT_EQ(screen.image().cursor_col, 5);
}

// The script's pause of 30 is shorter than the wait of 50, so the key arrives in time.
// wait_for_typing and waiting_key only look at the key; wait_key takes it, which is why 'a' is
// seen three times before 'b' comes.
TEST_F(Windows, WaitsShowTheImageAndTypeAheadIsKeptForTheNextWait) {
  console.pause(30);
  console.keys({'a', 'b'});
  screen.show(1, 1, "shown");
  EXPECT_EQ(screen.wait_for_typing(50), 'a');
  EXPECT_EQ(console.text(1, 1, 5), "shown");
  EXPECT_EQ(screen.waiting_key(), 'a');
  EXPECT_EQ(screen.wait_key(), 'a');
  EXPECT_EQ(screen.last_key(), 'a');
  EXPECT_EQ(screen.wait_key(), 'b');
  EXPECT_EQ(screen.waiting_key(), key::kNone);
  EXPECT_EQ(screen.wait_for_typing(50), key::kNone);  // nothing more typed
}

}  // namespace
}  // namespace zt::test
