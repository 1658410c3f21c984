// The screen room (services/screen/): the screen service (windows, colours, texts, the keyboard
// waits) and what procedures build on it: the field service and field editing, pictures of
// values and dates, the help viewer, the stop message, message windows and memory tables. It
// shows everything through the terminal room's console and uses the text and time rooms; it
// never uses the record files or printing.
//
// The screen service of a run: drawing into the 80x25 image, windows that save and restore what
// lies beneath them, colours, the cursor, the bell and the keyboard waits.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "services/terminal/console.h"
#include "services/terminal/screen_image.h"
#include "services/time/clock.h"

namespace zt {

enum class Frame { kNone, kSingle, kDouble };
// The way a line runs from its first cell.
enum class LineDirection { kAcross, kDown };

// A window's place and look. Rows and columns include the frame. A row or col of 0 centres the
// window on the 80x25 screen in that direction; otherwise it is the screen position (from 1) of
// the window's top-left corner.
struct WindowSpec {
  int rows = 25;
  int cols = 80;
  int row = 0;
  int col = 0;
  std::uint8_t attr = 0x07;  // the window's inside, and its colours while it is open
  Frame frame = Frame::kDouble;
  std::uint8_t frame_attr = 0x07;
};

// A rectangle in screen positions counting from 1.
struct Area {
  int row = 1;
  int col = 1;
  int rows = 0;
  int cols = 0;
};

// Positions given to the drawing operations count from 1 at the top-left corner (the frame) of
// the window open on top; with no window open, from the screen's top-left corner. Drawing is
// clipped to that window, so a procedure never damages what a window below it saved.
// Texts are code page 437 bytes.
class Screen {
 public:
  Screen(Console& console, Clock& clock);

  Console& console() { return console_; }
  Clock& clock() { return clock_; }
  ScreenImage& image() { return image_; }
  const ScreenImage& image() const { return image_; }

  // Colours used by show(), blank() and scroll(). reset_colours() goes back to the colours of
  // the window on top (light grey on black with no window open).
  void set_colours(std::uint8_t attr) { colours_ = attr; }
  void reset_colours();
  std::uint8_t colours() const { return colours_; }

  // Drawing, window-relative.
  void show(int row, int col, std::string_view text);
  void show(int row, int col, std::string_view text, std::uint8_t attr);
  void fill(int row, int col, int rows, int cols, std::uint8_t ch, std::uint8_t attr);
  void paint(int row, int col, int rows, int cols, std::uint8_t attr);  // colours only
  void blank(int row, int col, int rows, int cols);                     // blanks, current colours
  void frame(int row, int col, int rows, int cols, Frame kind, std::uint8_t attr);
  // A single or double line of `length` cells from (row, col) that joins the box lines it meets:
  // crossing a line makes a cross, ending on one makes a tee, a frame's corner stays a corner
  // where nothing runs on; a line cut by the window's edge ends there. A grid is a frame and the
  // lines across and down it.
  void line(int row, int col, int length, LineDirection direction, Frame kind, std::uint8_t attr);
  // Moves the area's rows up by `rows` (down when negative); rows moved in are blank.
  void scroll(int row, int col, int rows, int cols, int by_rows);
  // Copies the block of `rows` rows starting at `row` `times - 1` more times below itself: the
  // repeated rows of a list drawn from its first entry.
  void repeat_rows(int row, int col, int rows, int cols, int times);
  // The whole screen, blank in the current colours (ignores windows).
  void clear();
  // The character and colours at a window-relative position (tests and field drawing).
  Cell cell(int row, int col) const;

  // Cursor, window-relative.
  void cursor_on(int row, int col);
  void cursor_off() { image_.cursor_visible = false; }

  // Windows. close_window() restores the cells, cursor and colours that open_window() found.
  void open_window(const WindowSpec& spec);
  void close_window();
  int window_count() const { return static_cast<int>(windows_.size()); }
  // Screen area of the window on top (the whole screen with none open).
  Area window() const;
  // Screen positions (from 1) of a window-relative position.
  int screen_row(int row) const { return window().row + row - 1; }
  int screen_col(int col) const { return window().col + col - 1; }

  // Keyboard and bell. Every wait first shows the image on the console.
  void present();
  int wait_key();                // waits for one key; it becomes last_key()
  int wait_key(int hundredths);  // as wait_key(), or key::kNone after the time-out
  // The key waiting to be read, key::kNone (0) when none; never waits.
  int waiting_key();
  // Reads every key typed so far into the screen's own queue and takes the first `code` among
  // them, if any; the others stay, in order, for the next waits. Never waits. (A report looks
  // for Ctrl-Esc this way without losing what was typed ahead of it.)
  bool take_typed_key(int code);
  // Waits until a key is typed or `hundredths` pass, without taking the key: it is the next one
  // wait_key() returns. Returns that key, or key::kNone after the time-out (type-ahead pauses).
  int wait_for_typing(int hundredths);
  int last_key() const { return last_key_; }
  void beep() { console_.beep(); }
  // See Console::set_paste_limit(); the field service sets it for the field that waits.
  void set_paste_limit(int characters) { console_.set_paste_limit(characters); }

  // A note across the bottom row ("Printed to LPT1 (LPT1.PRN)"), centred in `attr` and drawn
  // over the screen at every present without touching the image beneath it. It stays until
  // cleared, or, with `until_next_key`, until a key is read; the key goes on to its procedure.
  void show_note(std::string_view text, std::uint8_t attr, bool until_next_key);
  void clear_note() { note_.clear(); }

 private:
  struct SavedWindow {
    Area area;
    std::vector<Cell> beneath;
    int cursor_row, cursor_col;
    bool cursor_visible;
    std::uint8_t colours;
    std::uint8_t attr;
  };
  // Visits the cells of a window-relative rectangle clipped to the window on top.
  template <class Visit>
  void for_each_cell(int row, int col, int rows, int cols, Visit visit);

  Console& console_;
  Clock& clock_;
  ScreenImage image_{};
  std::vector<SavedWindow> windows_;
  std::uint8_t colours_ = 0x07;
  // The next key: the first of those read ahead, else one from the console.
  int next_key(int hundredths);

  int last_key_ = 0;
  std::deque<int> read_ahead_;  // keys read from the console and not yet handed on
  std::string note_;            // the bottom row as shown over the image; empty for none
  std::uint8_t note_attr_ = 0;
  bool note_until_key_ = false;
};

// The screen service of the run, installed at start-up (tests install one over a headless
// console). screen() throws std::logic_error while none is installed.
Screen& screen();
void install_screen(Screen* screen);

// Code page 437 box characters, for procedures that draw lines inside their windows.
namespace box {
inline constexpr std::uint8_t kDoubleHorizontal = 0xCD, kDoubleVertical = 0xBA;
inline constexpr std::uint8_t kSingleHorizontal = 0xC4, kSingleVertical = 0xB3;

// How a box character's lines leave its cell on each side: none, single or double.
enum class Weight : std::uint8_t { kNone, kSingle, kDouble };
struct Joins {
  Weight up = Weight::kNone, down = Weight::kNone, left = Weight::kNone, right = Weight::kNone;
  friend bool operator==(const Joins&, const Joins&) = default;
};
// The lines of a box character; none for any other character.
Joins joins_of(std::uint8_t ch);
// The box character with exactly these lines, or 0 when code page 437 has none (a line that
// leaves on one side only, or some mixes of single and double).
std::uint8_t character_of(Joins joins);
}  // namespace box

// The attribute with foreground and background swapped (blink and intensity dropped from the
// new background): the selection bar's and selected fields' look.
constexpr std::uint8_t inverse(std::uint8_t attr) {
  return static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

}  // namespace zt
