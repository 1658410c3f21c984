// Turns screen images into ANSI terminal output, sending only the cells that changed since
// the previous frame, with as few cursor moves and colour changes as it can.
#pragma once

#include <array>
#include <string>

#include "services/terminal/screen_image.h"

namespace zt {

struct AnsiOptions {
  bool utf8 = true;      // characters as UTF-8; otherwise an ASCII stand-in for each
  bool colors16 = true;  // bright colours as SGR 90-97 / 100-107; otherwise bold, dark backgrounds
  // False: no colour at all (NO_COLOR). A cell on a light or a signal background (anything but
  // black, dark grey and blue) shows in reverse video, a bright foreground in bold, and text
  // drawn in its own background's colour stays unseen.
  bool colour = true;
  int origin_row = 0;  // terminal row and column (0-based) of the screen's top-left cell,
  int origin_col = 0;  // so that 80x25 stands centred in a larger terminal
};

class AnsiWriter {
 public:
  explicit AnsiWriter(AnsiOptions options = {});

  // Changing the options forces the next frame to repaint everything.
  void set_options(const AnsiOptions& options);
  const AnsiOptions& options() const { return options_; }

  // The bytes that bring the terminal from the last frame to `image`. The first frame, and
  // the first after invalidate(), clears the terminal and paints every cell.
  std::string frame(const ScreenImage& image);

  // Forgets what the terminal shows (after a resize, a resume, or anything else that
  // may have disturbed it).
  void invalidate() { valid_ = false; }

  // The SGR sequence for a PC attribute, as a fresh frame would send it.
  std::string sgr_for(std::uint8_t attr) const;

 private:
  void move_to(std::string& out, int row, int col);
  void set_attr(std::string& out, std::uint8_t attr);
  const std::string& glyph(const Cell& cell) const;

  AnsiOptions options_;
  std::array<std::string, 256> glyphs_;
  ScreenImage shown_;
  bool valid_ = false;
  // What the terminal is known to hold between frames; -1 = unknown.
  int cursor_row_ = -1;
  int cursor_col_ = -1;
  int attr_ = -1;
  int cursor_shown_ = -1;
};

}  // namespace zt
