// Lines that join the box lines they meet: grids out of a frame and lines across and down it,
// a line running on past a frame, single lines meeting double ones, and plain characters that
// a line simply covers.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "screen_fixture.h"

namespace zt::test {
namespace {

using enum LineDirection;

// Draws lines and frames through the screen and compares the characters that come out on the
// console. Each Drawing pairs a few drawing calls with the rows they should leave. The
// table-driven test clears the shared screen, runs the calls, presents the image and reads the
// console back row by row. The other two tests check that a line is cut at the edge of the open
// window, and that the joins of a box character lead back to that same character.
struct Drawing {
  std::string_view name;
  std::function<void(Screen&)> draw;
  std::vector<std::string_view> rows;  // from row 1, column 1 of the screen
};

const Drawing kDrawings[] = {
    {"a grid of four cells",
     [](Screen& s) {
       s.frame(1, 1, 5, 7, Frame::kSingle, 0x07);
       s.line(3, 1, 7, kAcross, Frame::kSingle, 0x07);
       s.line(1, 4, 5, kDown, Frame::kSingle, 0x07);
     },
     {"┌──┬──┐", "│  │  │", "├──┼──┤", "│  │  │", "└──┴──┘"}},
    {"a line that runs in from outside a frame",
     [](Screen& s) {
       s.frame(1, 4, 5, 4, Frame::kSingle, 0x07);
       // The line covers columns 1 to 7. At column 4 it arrives from the left and goes on, giving
       // a cross; at column 7 it ends on the frame, giving a tee with no arm to the right.
       s.line(3, 1, 7, kAcross, Frame::kSingle, 0x07);
     },
     {"   ┌──┐", "   │  │", "───┼──┤", "   │  │", "   └──┘"}},
    {"a single rule across a double frame",
     [](Screen& s) {
       s.frame(1, 1, 3, 5, Frame::kDouble, 0x07);
       s.line(2, 1, 5, kAcross, Frame::kSingle, 0x07);
     },
     {"╔═══╗", "╟───╢", "╚═══╝"}},
    {"a double line across a single one",
     [](Screen& s) {
       s.line(1, 3, 3, kDown, Frame::kSingle, 0x07);
       s.line(2, 1, 5, kAcross, Frame::kDouble, 0x07);
     },
     {"  │  ", "══╪══", "  │  "}},
    {"lines over text and a line of one cell",
     [](Screen& s) {
       s.show(1, 1, "abc");
       s.line(1, 1, 3, kAcross, Frame::kSingle, 0x07);
       s.line(2, 2, 1, kAcross, Frame::kSingle, 0x07);
       s.line(3, 2, 1, kDown, Frame::kDouble, 0x07);
     },
     {"───", " ─ ", " ║ "}},
    {"a single line that goes on double, which no character joins",
     [](Screen& s) {
       s.line(1, 1, 2, kDown, Frame::kSingle, 0x07);
       // The first line covers rows 1 and 2, this one rows 2 and 3. Row 2 would need a single arm
       // up and a double arm down, so the later line simply takes the cell.
       s.line(2, 1, 2, kDown, Frame::kDouble, 0x07);
     },
     {"│", "║", "║"}},
};

// The screen cells a UTF-8 text takes: one for each character.
int cells(std::string_view utf8) {
  int n = 0;
  // In UTF-8 the bytes after a character's first have 10 as their top two bits, so they are not
  // counted. A box character of three bytes, E2 94 82, counts as one.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

using BoxLines = ScreenTest;

TEST_F(BoxLines, JoinTheLinesTheyMeet) {
  for (const Drawing& d : kDrawings) {
    // The drawings share one screen, and lines left from the last one would join those of the
    // next.
    screen.clear();
    d.draw(screen);
    screen.present();
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
      EXPECT_EQ(console.text(static_cast<int>(r) + 1, 1, cells(d.rows[r])), d.rows[r])
          << d.name << ", row " << r + 1;
    }
  }
}

TEST_F(BoxLines, DrawInTheirOwnColoursInsideTheWindowOnTop) {
  screen.open_window({.rows = 6, .cols = 10, .row = 3, .col = 3, .frame = Frame::kSingle});
  // Rows and columns count from the window's corner: row 3 of a window at row 3 is screen row 5.
  // The line asks for 20 cells but is cut at the window's 10, so the 12 cells read below end in
  // two blanks.
  screen.line(3, 1, 20, kAcross, Frame::kSingle, 0x3F);
  screen.present();
  EXPECT_EQ(console.text(5, 3, 12), "├────────┤  ");
  EXPECT_EQ(console.attr(5, 5), 0x3F);
}

TEST(BoxCharacters, EachCharacterIsFoundAgainByItsJoins) {
  for (int ch = 0; ch < 256; ++ch) {
    const box::Joins joins = box::joins_of(static_cast<std::uint8_t>(ch));
    // Characters without arms all have the same empty joins, so there is no single character to
    // find again.
    if (joins == box::Joins{}) continue;
    EXPECT_EQ(box::character_of(joins), ch) << std::hex << ch;
  }
  // A lone arm to the right has no character, and 0 says so.
  EXPECT_EQ(box::character_of({.right = box::Weight::kSingle}), 0);
  EXPECT_EQ(box::joins_of('-'), box::Joins{});
}

}  // namespace
}  // namespace zt::test
