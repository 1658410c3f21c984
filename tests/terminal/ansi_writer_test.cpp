// The ANSI frame writer checked by a real terminal emulator: its output, also for the screen
// service's own windows, is replayed into libvterm and the emulator's cells (character,
// colours) and cursor compared with the image.
#include "services/terminal/ansi_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>
#include <vector>

#include "services/screen/screen.h"
#include "services/terminal/keys.h"
#include "services/text/cp437.h"
#include "services/time/clock.h"
#include "tests/support/image_drawing.h"

namespace zt {
namespace {

// The PC counts blue as 1 and red as 4, ANSI the other way round, so the two bits change places:
// blue 1 becomes 4, cyan 3 becomes 6 and brown 6 becomes 3, while black, green, magenta and white
// stay.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A headless terminal that replays bytes and reports each cell.
class Emulator {
 public:
  Emulator(int rows, int cols) : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer to this table and does not copy it, so the table is a member and
    // lives as long as the terminal. It is set before the reset, so that the reset already reports
    // the cursor's state.
    callbacks_.settermprop = &Emulator::on_property;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  // Frees the screen layer as well, which belongs to the terminal.
  ~Emulator() { vterm_free(vt_); }
  // A copy would free the same terminal twice, and the callbacks would still point to the first
  // object.
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
  }
  VTermPos cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursor_visible() const { return cursor_visible_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  // Static because libvterm calls a plain C function; self is the object passed along with the
  // callbacks. The visibility is recorded here because the position read in cursor() does not tell
  // it.
  static int on_property(VTermProp prop, VTermValue* value, void* self) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<Emulator*>(self)->cursor_visible_ = value->boolean;
    return 1;
  }

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

int color_index(const VTermColor& color) {
  // A default or RGB colour gives -1, which matches none of the expected numbers 0 to 15. A cell
  // the writer never coloured is therefore reported as a mismatch.
  return VTERM_COLOR_IS_INDEXED(&color) && !VTERM_COLOR_IS_DEFAULT_FG(&color) &&
                 !VTERM_COLOR_IS_DEFAULT_BG(&color)
             ? color.indexed.idx
             : -1;
}

// Compares every cell of `image` with the emulator at `origin`; stops at the first mismatch.
::testing::AssertionResult shows(const Emulator& emulator, const ScreenImage& image,
                                 const AnsiOptions& options) {
  for (int row = 0; row < ScreenImage::kRows; ++row) {
    for (int col = 0; col < ScreenImage::kCols; ++col) {
      const Cell& want = image.at(row, col);
      VTermScreenCell got = emulator.cell(options.origin_row + row, options.origin_col + col);
      char32_t want_char = options.utf8 ? cp437::to_unicode(want.ch)
                                        : static_cast<char32_t>(cp437::to_ascii(want.ch));
      int fg = want.attr & 0x0F;
      int bg = (want.attr >> 4) & 0x0F;
      int want_fg = kAnsiOfPc[fg & 7] + (options.colors16 && (fg & 8) ? 8 : 0);
      int want_bg = kAnsiOfPc[bg & 7] + (options.colors16 && (bg & 8) ? 8 : 0);
      bool want_bold = !options.colors16 && (fg & 8);
      bool want_reverse = false;
      if (!options.colour) {
        // Reverse video on light and signal backgrounds, bold for bright text, and text in
        // its background's colour still unseen.
        want_fg = want_bg = -1;
        want_bold = fg > 8;
        want_reverse = bg != 0 && bg != 1 && bg != 8;
        if (fg == bg) want_char = ' ';
      }
      if (got.chars[0] != want_char || color_index(got.fg) != want_fg ||
          color_index(got.bg) != want_bg || bool(got.attrs.bold) != want_bold || got.attrs.blink ||
          bool(got.attrs.reverse) != want_reverse) {
        return ::testing::AssertionFailure()
               << "cell " << row << "," << col << ": want U+" << std::hex << int(want_char)
               << " attr " << int(want.attr) << ", got U+" << got.chars[0] << " fg " << std::dec
               << color_index(got.fg) << " bg " << color_index(got.bg) << " bold "
               << got.attrs.bold;
      }
    }
  }
  if (emulator.cursor_visible() != image.cursor_visible) {
    return ::testing::AssertionFailure() << "cursor visibility differs";
  }
  if (image.cursor_visible) {
    VTermPos pos = emulator.cursor();
    if (pos.row != options.origin_row + image.cursor_row ||
        pos.col != options.origin_col + image.cursor_col) {
      return ::testing::AssertionFailure() << "cursor at " << pos.row << "," << pos.col;
    }
  }
  return ::testing::AssertionSuccess();
}

// Windows that save what lies beneath them and put it back when they close, as screens do.
class WindowStack {
 public:
  explicit WindowStack(ScreenImage& image) : image_(image) {}

  void open(int top, int left, int height, int width, std::uint8_t attr, std::string_view title) {
    Saved saved{top, left, height, width, {}};
    // Saved row by row before the box is drawn over it; close() walks the cells in the same order.
    for (int r = top; r < top + height; ++r)
      for (int c = left; c < left + width; ++c) saved.cells.push_back(image_.at(r, c));
    stack_.push_back(std::move(saved));
    test::draw_double_box(image_, top, left, height, width, attr);
    // The title starts two columns in and is cut at the window's edge: at width 10 the eight
    // characters "ZORVAN-T" fit, the last one in the window's last column. Just the characters
    // change, the frame's colours stay.
    for (std::size_t i = 0; i < title.size() && int(i) + 2 < width; ++i) {
      image_.at(top, left + 2 + int(i)).ch = static_cast<std::uint8_t>(title[i]);
    }
  }

  void close() {
    // There must be an open window, which callers check with empty(). The newest closes first,
    // since its saved cells hold parts of the windows beneath it.
    Saved saved = std::move(stack_.back());
    stack_.pop_back();
    std::size_t i = 0;
    for (int r = saved.top; r < saved.top + saved.height; ++r)
      for (int c = saved.left; c < saved.left + saved.width; ++c)
        image_.at(r, c) = saved.cells[i++];
  }

  bool empty() const { return stack_.empty(); }

 private:
  struct Saved {
    int top, left, height, width;
    std::vector<Cell> cells;
  };
  ScreenImage& image_;
  std::vector<Saved> stack_;
};

ScreenImage desktop() {
  ScreenImage image;
  for (auto& cell : image.cells) cell = {0xB0, 0x17};  // light shade, grey on blue
  for (int c = 0; c < ScreenImage::kCols; ++c) image.at(0, c) = {' ', 0x70};
  return image;
}

// Windows open and close, cells change at random, the cursor comes and goes; after every
// step the emulator must show exactly the image.
void run_scenario(const AnsiOptions& options, int terminal_rows, int terminal_cols) {
  Emulator emulator(terminal_rows, terminal_cols);
  AnsiWriter writer(options);
  ScreenImage image = desktop();
  WindowStack windows(image);
  // The fixed seed makes a failure repeatable with the same standard library, and the step number
  // in the message then leads to it. The writer and the emulator live through all steps, so an
  // error left by one frame can still show in a later one.
  std::mt19937 random(20240607);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  emulator.feed(writer.frame(image));
  ASSERT_TRUE(shows(emulator, image, options)) << "first frame";
  for (int step = 0; step < 300; ++step) {
    switch (pick(0, 4)) {
      case 0: {
        // The ranges keep the window on the screen and off the top row: at height 15 the top is at
        // most 10, so the last row is 24, and at width 60 the left is at most 20, so the last
        // column is 79.
        int height = pick(3, 15), width = pick(10, 60);
        windows.open(pick(1, 25 - height), pick(0, 80 - width), height, width,
                     static_cast<std::uint8_t>(pick(0, 255)), "ZORVAN-TELI");
        break;
      }
      case 1:
        if (!windows.empty()) windows.close();
        break;
      case 2:
        for (int n = pick(1, 40); n > 0; --n) {
          // Characters run over all 256 codes, control codes included, so the writer has to send a
          // printable character for each of them.
          image.at(pick(0, 24), pick(0, 79)) = {static_cast<std::uint8_t>(pick(0, 255)),
                                                static_cast<std::uint8_t>(pick(0, 255))};
        }
        break;
      case 3: {  // a selection bar moving down one row
        // Starting at row 2 keeps the line above, which gets the normal colour back, off the top
        // row. Only attributes change, so the writer must notice a difference in colour alone.
        int row = pick(2, 23), left = pick(0, 30);
        for (int c = left; c < left + 47 && c < 80; ++c) {
          image.at(row, c).attr = 0x70;
          image.at(row - 1, c).attr = 0x07;
        }
        break;
      }
      default:
        image.cursor_visible = pick(0, 1) == 1;
        image.cursor_row = pick(0, 24);
        image.cursor_col = pick(0, 79);
        break;
    }
    if (step == 150) writer.invalidate();  // a full repaint in the middle must fit in too
    emulator.feed(writer.frame(image));
    ASSERT_TRUE(shows(emulator, image, options)) << "after step " << step;
  }
  while (!windows.empty()) windows.close();
  // Closing the windows does not bring back desktop(), because other steps changed cells too, so
  // the comparison is again with the image as it stands.
  emulator.feed(writer.frame(image));
  EXPECT_TRUE(shows(emulator, image, options)) << "all windows closed";
}

TEST(AnsiWriterInEmulator, SixteenColoursUtf8) {
  run_scenario({}, 25, 80);
}

TEST(AnsiWriterInEmulator, EightColoursWithBoldAndAsciiCharacters) {
  run_scenario({.utf8 = false, .colors16 = false}, 25, 80);
}

TEST(AnsiWriterInEmulator, NoColourAtAll) {
  run_scenario({.colour = false}, 25, 80);
}

TEST(AnsiWriterInEmulator, CentredInALargerTerminalWithNothingOutside) {
  // The 25 x 80 image is centred in 31 x 100: (31 - 25) / 2 = 3 and (100 - 80) / 2 = 10. It covers
  // rows 3 to 27 and columns 10 to 89, the bounds tested below.
  AnsiOptions options{.origin_row = 3, .origin_col = 10};
  run_scenario(options, 31, 100);

  Emulator emulator(31, 100);
  AnsiWriter writer(options);
  emulator.feed(writer.frame(desktop()));
  for (int row = 0; row < 31; ++row) {
    for (int col = 0; col < 100; ++col) {
      bool inside = row >= 3 && row < 28 && col >= 10 && col < 90;
      if (inside) continue;
      VTermScreenCell cell = emulator.cell(row, col);
      ASSERT_TRUE(cell.chars[0] == 0 || cell.chars[0] == ' ') << row << "," << col;
    }
  }
}

// The screen service's own windows, frames and texts, each frame it presents sent through the
// writer into the emulator, which must show the screen exactly as the service drew it.
class EmulatedConsole : public Console {
 public:
  explicit EmulatedConsole(Emulator& emulator) : emulator_(emulator) {}
  void present(const ScreenImage& image) override {
    emulator_.feed(writer_.frame(image));
    ++frames_;
    // Mismatches are counted and not asserted, since this runs inside calls of the screen service;
    // the test checks the count at the end.
    if (!shows(emulator_, image, writer_.options())) ++mismatches_;
  }
  int read_key(int) override { return key::kEnter; }
  int peek_key() override { return key::kNone; }
  void beep() override {}
  int frames() const { return frames_; }
  int mismatches() const { return mismatches_; }

 private:
  Emulator& emulator_;
  AnsiWriter writer_;
  int frames_ = 0;
  int mismatches_ = 0;
};

TEST(AnsiWriterInEmulator, ScreenServiceWindowsOpenAndCloseOverEachOther) {
  Emulator emulator(25, 80);
  EmulatedConsole console(emulator);
  FakeClock clock;
  Screen screen(console, clock);
  screen.set_colours(0x17);
  screen.clear();
  screen.show(1, 1, std::string(80, ' '), 0x70);
  screen.show(1, 3, "ZORVAN-TELI", 0x70);
  screen.present();
  const ScreenImage desktop = screen.image();

  screen.open_window({.rows = 14, .cols = 73, .attr = 0x30, .frame_attr = 0x3F});
  screen.show(2, 32, "ZORVAN-TELI");
  screen.show(5, 3, "Name:");
  screen.cursor_on(5, 13);
  screen.present();
  screen.open_window({.rows = 7,
                      .cols = 40,
                      .row = 9,
                      .col = 30,
                      .attr = 0x1F,
                      .frame = Frame::kSingle,
                      .frame_attr = 0x1E});
  // In code page 437 \x82 is an accented e, \xb0 to \xb2 are the three shades and \xdb is the full
  // block, so each has to arrive as its Unicode character.
  screen.show(3, 3, "caf\x82 \xb0\xb1\xb2 \xdb", 0x1C);
  screen.cursor_off();
  screen.present();
  screen.open_window({.rows = 5, .cols = 54, .attr = 0x4F, .frame_attr = 0x4F});
  screen.show(2, 4, "'Cannot Open PHONE - Error: ACCESS DENIED'");
  screen.present();
  screen.scroll(2, 2, 3, 52, 1);
  screen.present();
  while (screen.window_count() > 0) {
    screen.close_window();
    screen.present();
  }
  // One frame for the desktop, three for the opened windows, one for the scroll and three for the
  // closed windows make 8. Drawing calls send nothing until present().
  EXPECT_EQ(console.frames(), 8);
  EXPECT_EQ(console.mismatches(), 0);
  EXPECT_EQ(screen.image(), desktop);
  EXPECT_TRUE(shows(emulator, desktop, {}));
}

TEST(AnsiWriter, SendsOnlyWhatChanged) {
  AnsiWriter writer;
  ScreenImage image = desktop();
  // The first frame is sent whole and its text is not needed here; it gives the writer the image
  // that later frames are compared with. Its last cell has colour 0x17, so the X below needs no
  // colour code.
  writer.frame(image);
  EXPECT_EQ(writer.frame(image), "") << "nothing changed";

  image.at(10, 40) = {'X', 0x17};
  EXPECT_EQ(writer.frame(image), "\x1b[11;41HX") << "one cell, same colour";

  // A cell just right of the cursor: rewriting the unchanged cell between is no dearer than
  // a move; a colour change sends only the part that differs.
  image.at(10, 42) = {'Y', 0x17};
  image.at(10, 44) = {'Z', 0x1E};
  // The cursor stands at column 41 after the X. The shade there is sent again, three bytes, as
  // many as a move by one column would take; the same happens at column 43. Then only the
  // foreground turns bright yellow (93), as the blue background stays.
  EXPECT_EQ(writer.frame(image), "\xe2\x96\x91Y\xe2\x96\x91\x1b[93mZ");

  image.cursor_visible = true;
  image.cursor_row = 0;
  image.cursor_col = 0;
  // Terminal positions count from 1, and a column left out means 1, so the short form is enough
  // for the top left corner.
  EXPECT_EQ(writer.frame(image), "\x1b[1H\x1b[?25h") << "the cursor alone";
}

TEST(AnsiWriter, ColourMappingFollowsPcOrder) {
  struct ColourCase {
    std::uint8_t attr;
    const char* sixteen;
    const char* eight;
  };
  const ColourCase cases[] = {
      {0x07, "\x1b[0;37;40m", "\x1b[0;37;40m"},    // light grey on black
      {0x1F, "\x1b[0;97;44m", "\x1b[0;1;37;44m"},  // white on blue
      {0x0E, "\x1b[0;93;40m", "\x1b[0;1;33;40m"},  // yellow on black
      {0x30, "\x1b[0;30;46m", "\x1b[0;30;46m"},    // black on cyan
      {0x4C, "\x1b[0;91;41m", "\x1b[0;1;31;41m"},  // light red on red
      {0x65, "\x1b[0;35;43m", "\x1b[0;35;43m"},    // magenta on brown
      {0xF2, "\x1b[0;32;107m", "\x1b[0;32;47m"},   // bit 7 is a bright background, not blink
  };
  AnsiWriter sixteen({.colors16 = true});
  AnsiWriter eight({.colors16 = false});
  for (const ColourCase& c : cases) {
    // Each sequence begins with 0, which resets everything, so it holds whatever colour came
    // before; without it bold would stay on after a bright colour. For 0x1F, 15 becomes 97, or
    // bold and 37, and background 1 becomes 44.
    EXPECT_EQ(sixteen.sgr_for(c.attr), c.sixteen) << int(c.attr);
    EXPECT_EQ(eight.sgr_for(c.attr), c.eight) << int(c.attr);
  }
}

// Without colour, what the screens set apart by colour stays apart: each highlight differs
// from what it stands on, and each window from the screen beneath.
TEST(AnsiWriter, WithoutColourTheScreensKeepTheirHighlightsApart) {
  struct Apart {
    const char* what;
    std::uint8_t attr;
    const char* shown;
    std::uint8_t beside;
    const char* beside_shown;
  };
  const Apart cases[] = {
      {"the menu's highlight bar", 0x71, "\x1b[0;7m", 0x1E, "\x1b[0;1m"},
      {"a list's selection bar", 0x60, "\x1b[0;7m", 0x0E, "\x1b[0;1m"},
      {"the field being edited", 0x03, "\x1b[0m", 0x30, "\x1b[0;7m"},
      {"a form's frame", 0x3F, "\x1b[0;1;7m", 0x07, "\x1b[0m"},
      {"a stop message over a list", 0x4F, "\x1b[0;1;7m", 0x0E, "\x1b[0;1m"},
      {"a message window", 0x70, "\x1b[0;7m", 0x1E, "\x1b[0;1m"},
      {"a help window over a form", 0x1F, "\x1b[0;1m", 0x30, "\x1b[0;7m"},
  };
  const AnsiWriter writer({.colour = false});
  for (const Apart& c : cases) {
    EXPECT_EQ(writer.sgr_for(c.attr), c.shown) << c.what;
    EXPECT_EQ(writer.sgr_for(c.beside), c.beside_shown) << c.what;
  }
  // Text that the colours hide stays hidden: a prompt drawn cyan on cyan goes out as blanks.
  AnsiWriter hiding({.colour = false});
  ScreenImage image;
  image.at(0, 0) = {'X', 0x33};
  EXPECT_EQ(hiding.frame(image).find('X'), std::string::npos);
}

TEST(AnsiWriter, AsciiOutputHasNoControlOrHighBytes) {
  AnsiWriter writer({.utf8 = false});
  ScreenImage image;
  // The screen has 2000 cells, so each of the 256 codes appears at least seven times.
  for (int i = 0; i < ScreenImage::kRows * ScreenImage::kCols; ++i) {
    image.cells[i] = {static_cast<std::uint8_t>(i % 256), 0x07};
  }
  std::string out = writer.frame(image);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A plain char may be signed, and a byte from 0x80 up would then be negative; the cast makes
    // the range test and the printed number right.
    auto byte = static_cast<unsigned char>(out[i]);
    // Escape is the one control byte allowed. Carriage return and line feed fail as well, so the
    // writer has to reach other rows by escape sequences.
    ASSERT_TRUE(byte == 0x1B || (byte >= 0x20 && byte < 0x7F))
        << "byte " << int(byte) << " at " << i;
  }
}

}  // namespace
}  // namespace zt
