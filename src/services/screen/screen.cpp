// Drawing and windows over the screen image; the console only sees the image at each wait.
#include "services/screen/screen.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "services/terminal/keys.h"

namespace zt {
namespace {

// Draws into an in-memory image of the screen and hands it to the console when a wait calls
// present. Positions count from 1 inside the topmost window, or the whole screen when none is
// open, and drawing is clipped there. Windows form a stack: opening one saves the cells, cursor
// and colours it replaces, and closing restores them, so they must close in reverse order. Keys
// pass through a read-ahead queue that is emptied before the console is asked. The installed
// screen is not owned here and must outlive its use.
Screen* installed_screen = nullptr;

// Where the cell at row `r`, column `c` (from 0) of an area `cols` wide stands in a copy of it.
std::size_t index_in_area(int r, int c, int cols) {
  // Cells are stored row by row: row 2, column 3 of an area 10 wide is 23. With r set to the row
  // count and c to 0 it gives the area's size.
  return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
}

struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FrameChars kSingleFrame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDoubleFrame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

}  // namespace

Screen& screen() {
  if (installed_screen == nullptr) throw std::logic_error("no screen service installed");
  return *installed_screen;
}

void install_screen(Screen* screen) {
  installed_screen = screen;
}

Screen::Screen(Console& console, Clock& clock) : console_(console), clock_(clock) {}

void Screen::reset_colours() {
  // Returns to the colour the top window was opened with, dropping any set since.
  colours_ = windows_.empty() ? 0x07 : windows_.back().attr;
}

Area Screen::window() const {
  if (windows_.empty()) return {1, 1, ScreenImage::kRows, ScreenImage::kCols};
  return windows_.back().area;
}

// The visitor gets offsets into the requested area, not the clipped one, so text cut on the left
// stays aligned: "Hello" shown at column -1 puts its third letter in column 1.
template <class Visit>
void Screen::for_each_cell(int row, int col, int rows, int cols, Visit visit) {
  const Area w = window();
  // Window-relative bounds clipped to the window, then turned into 0-based image positions.
  const int first_row = std::max(row, 1), last_row = std::min(row + rows - 1, w.rows);
  const int first_col = std::max(col, 1), last_col = std::min(col + cols - 1, w.cols);
  for (int r = first_row; r <= last_row; ++r) {
    for (int c = first_col; c <= last_col; ++c) {
      // Both the window origin and the position count from 1 while the image counts from 0, hence
      // the 2: row 1 of a window at row 5 is image row 4.
      visit(image_.at(w.row + r - 2, w.col + c - 2), r - row, c - col);
    }
  }
}

void Screen::show(int row, int col, std::string_view text) {
  show(row, col, text, colours_);
}

void Screen::show(int row, int col, std::string_view text, std::uint8_t attr) {
  for_each_cell(row, col, 1, static_cast<int>(text.size()), [&](Cell& cell, int, int i) {
    cell.ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
    cell.attr = attr;
  });
}

void Screen::fill(int row, int col, int rows, int cols, std::uint8_t ch, std::uint8_t attr) {
  for_each_cell(row, col, rows, cols, [&](Cell& cell, int, int) { cell = {ch, attr}; });
}

void Screen::paint(int row, int col, int rows, int cols, std::uint8_t attr) {
  for_each_cell(row, col, rows, cols, [&](Cell& cell, int, int) { cell.attr = attr; });
}

void Screen::blank(int row, int col, int rows, int cols) {
  fill(row, col, rows, cols, ' ', colours_);
}

void Screen::frame(int row, int col, int rows, int cols, Frame kind, std::uint8_t attr) {
  // Below 2 by 2 there is no room for four separate corners.
  if (kind == Frame::kNone || rows < 2 || cols < 2) return;
  const FrameChars& f = kind == Frame::kDouble ? kDoubleFrame : kSingleFrame;
  // Edges are drawn over their full length first, so the corners must come last to replace their
  // ends.
  fill(row, col, 1, cols, f.horizontal, attr);
  fill(row + rows - 1, col, 1, cols, f.horizontal, attr);
  fill(row, col, rows, 1, f.vertical, attr);
  fill(row, col + cols - 1, rows, 1, f.vertical, attr);
  fill(row, col, 1, 1, f.top_left, attr);
  fill(row, col + cols - 1, 1, 1, f.top_right, attr);
  fill(row + rows - 1, col, 1, 1, f.bottom_left, attr);
  fill(row + rows - 1, col + cols - 1, 1, 1, f.bottom_right, attr);
}

void Screen::line(int row, int col, int length, LineDirection direction, Frame kind,
                  std::uint8_t attr) {
  const bool across = direction == LineDirection::kAcross;
  // Only the part inside the window is drawn, and it joins as a line that ends there.
  const Area w = window();
  // A length of zero or less leaves start beyond end, and nothing is drawn.
  const int start = std::max(across ? col : row, 1);
  const int end = std::min((across ? col : row) + length - 1, across ? w.cols : w.rows);
  if (kind == Frame::kNone || start > end) return;
  const box::Weight weight = kind == Frame::kDouble ? box::Weight::kDouble : box::Weight::kSingle;
  const bool dbl = weight == box::Weight::kDouble;
  const std::uint8_t plain = across ? (dbl ? box::kDoubleHorizontal : box::kSingleHorizontal)
                                    : (dbl ? box::kDoubleVertical : box::kSingleVertical);
  for (int at = start; at <= end; ++at) {
    const int r = across ? row : at, c = across ? at : col;
    // The line leaves each cell towards its neighbours on the line (both ways for one cell),
    // and keeps whatever lines the cell already had on the other sides.
    box::Joins joins = box::joins_of(cell(r, c).ch);
    // These are references into joins, so setting them adds the line's own arms while the
    // crosswise ones stay as read.
    box::Weight& before = across ? joins.left : joins.up;
    box::Weight& after = across ? joins.right : joins.down;
    // On columns 3 to 5, cell 3 joins only to the right, 4 both ways and 5 only to the left. A
    // line ending on a vertical bar therefore makes a tee, not a cross.
    if (at > start || start == end) before = weight;
    if (at < end || start == end) after = weight;
    // Zero means no character has this mix of joins; the plain line piece is drawn instead.
    const std::uint8_t joined = box::character_of(joins);
    fill(r, c, 1, 1, joined != 0 ? joined : plain, attr);
  }
}

// A positive by_rows moves the content up: with 4 rows and 1, the first row takes the second and
// the last is left blank.
void Screen::scroll(int row, int col, int rows, int cols, int by_rows) {
  if (by_rows == 0 || rows <= 0 || cols <= 0) return;
  if (std::abs(by_rows) >= rows) {
    blank(row, col, rows, cols);
    return;
  }
  // Copy through a snapshot so the direction of the move does not matter.
  std::vector<Cell> area(index_in_area(rows, 0, cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) area[index_in_area(r, c, cols)] = cell(row + r, col + c);
  // Blanking after the snapshot leaves rows that receive no source row empty in the current
  // colours.
  blank(row, col, rows, cols);
  for_each_cell(row, col, rows, cols, [&](Cell& target, int r, int c) {
    const int from = r + by_rows;
    if (from >= 0 && from < rows) target = area[index_in_area(from, c, cols)];
  });
}

// The count includes the original: 2 rows at row 5 with times 3 are copied to rows 7 and 9. Copies
// start below the block, so the source is not overwritten while it is read.
void Screen::repeat_rows(int row, int col, int rows, int cols, int times) {
  for (int copy = 1; copy < times; ++copy) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const Cell from = cell(row + r, col + c);
        fill(row + copy * rows + r, col + c, 1, 1, from.ch, from.attr);
      }
    }
  }
}

void Screen::clear() {
  // This covers the whole image, not just the top window. Cells outside that window stay cleared
  // after it closes, while those beneath it come back from its saved copy.
  for (Cell& cell : image_.cells) cell = {' ', colours_};
}

// Reads are limited by the screen rather than the window, so a position past the window's edge
// returns what stands there; off the screen it returns a default cell.
Cell Screen::cell(int row, int col) const {
  const Area w = window();
  const int r = w.row + row - 2, c = w.col + col - 2;
  if (r < 0 || r >= ScreenImage::kRows || c < 0 || c >= ScreenImage::kCols) return {};
  return image_.at(r, c);
}

void Screen::cursor_on(int row, int col) {
  const Area w = window();
  image_.cursor_row = std::clamp(w.row + row - 2, 0, ScreenImage::kRows - 1);
  image_.cursor_col = std::clamp(w.col + col - 2, 0, ScreenImage::kCols - 1);
  image_.cursor_visible = true;
}

void Screen::open_window(const WindowSpec& spec) {
  Area area;
  // Sizes are clamped before the position is worked out, so centring and the pull-back below
  // cannot produce a position under 1.
  area.rows = std::clamp(spec.rows, 1, ScreenImage::kRows);
  area.cols = std::clamp(spec.cols, 1, ScreenImage::kCols);
  area.row = spec.row > 0 ? spec.row : (ScreenImage::kRows - area.rows) / 2 + 1;
  area.col = spec.col > 0 ? spec.col : (ScreenImage::kCols - area.cols) / 2 + 1;
  // A window given a position too far right or down is pulled back onto the screen.
  area.row = std::min(area.row, ScreenImage::kRows - area.rows + 1);
  area.col = std::min(area.col, ScreenImage::kCols - area.cols + 1);

  // The state must be captured before colours_ changes or anything is drawn. It keeps both the
  // previous colours, for closing, and the window's own, for reset_colours.
  SavedWindow saved{area,     {},       image_.cursor_row, image_.cursor_col, image_.cursor_visible,
                    colours_, spec.attr};
  saved.beneath.reserve(index_in_area(area.rows, 0, area.cols));
  for (int r = 0; r < area.rows; ++r)
    for (int c = 0; c < area.cols; ++c)
      saved.beneath.push_back(image_.at(area.row - 1 + r, area.col - 1 + c));
  // The push has to precede the fill and frame, whose row 1, column 1 then refer to the new
  // window.
  windows_.push_back(std::move(saved));

  colours_ = spec.attr;
  fill(1, 1, area.rows, area.cols, ' ', spec.attr);
  frame(1, 1, area.rows, area.cols, spec.frame, spec.frame_attr);
}

void Screen::close_window() {
  if (windows_.empty()) return;
  SavedWindow saved = std::move(windows_.back());
  windows_.pop_back();
  const Area& a = saved.area;
  // Restoring writes to image positions directly, since drawing calls would now be clipped to the
  // window below.
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c)
      image_.at(a.row - 1 + r, a.col - 1 + c) = saved.beneath[index_in_area(r, c, a.cols)];
  image_.cursor_row = saved.cursor_row;
  image_.cursor_col = saved.cursor_col;
  image_.cursor_visible = saved.cursor_visible;
  colours_ = saved.colours;
}

void Screen::present() {
  if (note_.empty()) return console_.present(image_);
  // The note goes onto a copy, so image_ keeps the real bottom row and the next present after the
  // note is cleared shows it again.
  ScreenImage shown = image_;
  for (int col = 0; col < ScreenImage::kCols; ++col) {
    shown.at(ScreenImage::kRows - 1, col) = {static_cast<std::uint8_t>(note_[col]), note_attr_};
  }
  console_.present(shown);
}

void Screen::show_note(std::string_view text, std::uint8_t attr, bool until_next_key) {
  // Cutting first keeps the unsigned subtraction below from wrapping around.
  text = text.substr(0, ScreenImage::kCols);
  note_.assign((ScreenImage::kCols - text.size()) / 2, ' ');
  note_ += text;
  // Padding to exactly kCols is what lets present index each column. Even empty text becomes a row
  // of blanks that covers the bottom row.
  note_.resize(ScreenImage::kCols, ' ');
  note_attr_ = attr;
  note_until_key_ = until_next_key;
}

int Screen::next_key(int hundredths) {
  int code = key::kNone;
  if (!read_ahead_.empty()) {
    code = read_ahead_.front();
    read_ahead_.pop_front();
  } else {
    code = console_.read_key(hundredths);
  }
  // The note is only forgotten here; it leaves the display at the next present.
  if (code != key::kNone && note_until_key_) note_.clear();
  return code;
}

int Screen::wait_key() {
  present();
  last_key_ = next_key(-1);
  return last_key_;
}

int Screen::wait_key(int hundredths) {
  present();
  const int code = next_key(hundredths);
  // A timeout leaves last_key_ at the last real key.
  if (code != key::kNone) last_key_ = code;
  return code;
}

// The key is reported but stays queued, so the next wait_key returns it. With a key already
// queued, this neither presents nor waits.
int Screen::wait_for_typing(int hundredths) {
  if (read_ahead_.empty()) {
    present();
    const int code = next_key(hundredths);
    if (code != key::kNone) read_ahead_.push_back(code);
  }
  return read_ahead_.empty() ? key::kNone : read_ahead_.front();
}

int Screen::waiting_key() {
  return !read_ahead_.empty() ? read_ahead_.front() : console_.peek_key();
}

// Moves all pending console keys behind the queued ones, which keeps typing order. Then it removes
// just the first match: A, Esc, B, Esc becomes A, B, Esc.
bool Screen::take_typed_key(int code) {
  while (console_.peek_key() != key::kNone) read_ahead_.push_back(console_.read_key(-1));
  const auto found = std::find(read_ahead_.begin(), read_ahead_.end(), code);
  if (found == read_ahead_.end()) return false;
  read_ahead_.erase(found);
  return true;
}

}  // namespace zt
