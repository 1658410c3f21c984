// The ANSI frame writer: a cell-by-cell diff against the last frame sent, emitting cursor moves,
// SGR colour changes and characters.
#include "services/terminal/ansi_writer.h"

#include <algorithm>

#include "services/text/cp437.h"

namespace zt {
namespace {

// PC colour order is black, blue, green, cyan, red, magenta, brown, light grey;
// ANSI's is black, red, green, yellow, blue, magenta, cyan, white.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int n) {
  out += std::to_string(n);
}

struct SgrParts {
  int fg;        // 30-37 or 90-97; 0 for none
  int bg;        // 40-47 or 100-107; 0 for none
  bool bold;     // a bright foreground on an 8-colour or a colourless terminal
  bool reverse;  // a light or signal background on a colourless terminal
};

SgrParts parts_of(std::uint8_t attr, const AnsiOptions& options) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x0F;  // bit 7 is a bright background, never blink
  if (!options.colour) {
    constexpr int kBlack = 0x0, kBlue = 0x1, kDarkGrey = 0x8;
    return {0, 0, fg > kDarkGrey, bg != kBlack && bg != kBlue && bg != kDarkGrey};
  }
  if (options.colors16) {
    return {(fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7], (bg & 8 ? 100 : 40) + kAnsiOfPc[bg & 7], false,
            false};
  }
  return {30 + kAnsiOfPc[fg & 7], 40 + kAnsiOfPc[bg & 7], (fg & 8) != 0, false};
}

// Characters in their own background's colour are meant not to be seen (a hidden prompt).
bool unseen(std::uint8_t attr) {
  return (attr & 0x0F) == ((attr >> 4) & 0x0F);
}

}  // namespace

AnsiWriter::AnsiWriter(AnsiOptions options) {
  set_options(options);
}

void AnsiWriter::set_options(const AnsiOptions& options) {
  options_ = options;
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<std::uint8_t>(b);
    if (options_.utf8) {
      glyphs_[b] = cp437::to_utf8(std::string(1, static_cast<char>(byte)));
    } else {
      char c = cp437::to_ascii(byte);
      // Never let a stand-in be a control byte that the terminal would act on.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
      glyphs_[b] = std::string(1, c);
    }
  }
  invalidate();
}

std::string AnsiWriter::sgr_for(std::uint8_t attr) const {
  const SgrParts p = parts_of(attr, options_);
  std::string out = "\x1b[0";
  if (p.bold) out += ";1";
  if (p.reverse) out += ";7";
  for (int colour : {p.fg, p.bg}) {
    if (colour == 0) continue;
    out += ';';
    append_number(out, colour);
  }
  out += 'm';
  return out;
}

const std::string& AnsiWriter::glyph(const Cell& cell) const {
  static const std::string kBlank = " ";
  return !options_.colour && unseen(cell.attr) ? kBlank : glyphs_[cell.ch];
}

void AnsiWriter::set_attr(std::string& out, std::uint8_t attr) {
  if (attr_ == attr) return;
  if (attr_ < 0) {
    out += sgr_for(attr);
    attr_ = attr;
    return;
  }
  const SgrParts was = parts_of(static_cast<std::uint8_t>(attr_), options_);
  const SgrParts now = parts_of(attr, options_);
  attr_ = attr;
  std::string params;
  auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    append_number(params, n);
  };
  if (was.bold != now.bold) add(now.bold ? 1 : 22);
  if (was.reverse != now.reverse) add(now.reverse ? 7 : 27);
  if (was.fg != now.fg) add(now.fg);
  if (was.bg != now.bg) add(now.bg);
  if (params.empty()) return;  // the two attributes look the same on this terminal
  out += "\x1b[";
  out += params;
  out += 'm';
}

void AnsiWriter::move_to(std::string& out, int row, int col) {
  if (row == cursor_row_ && col == cursor_col_) return;
  if (row == cursor_row_ && cursor_col_ >= 0 && col > cursor_col_) {
    int gap = col - cursor_col_;
    // Rewriting a few unchanged cells in the current colour is often cheaper than a move.
    std::string bridge;
    bool bridgeable = gap <= 4;
    for (int c = cursor_col_; bridgeable && c < col; ++c) {
      const Cell& cell = shown_.at(row, c);
      if (cell.attr != attr_) bridgeable = false;
      bridge += glyph(cell);
    }
    std::string forward = "\x1b[";
    if (gap > 1) append_number(forward, gap);
    forward += 'C';
    out += (bridgeable && bridge.size() <= forward.size()) ? bridge : forward;
  } else {
    out += "\x1b[";
    append_number(out, options_.origin_row + row + 1);
    int terminal_col = options_.origin_col + col + 1;
    if (terminal_col > 1) {
      out += ';';
      append_number(out, terminal_col);
    }
    out += 'H';
  }
  cursor_row_ = row;
  cursor_col_ = col;
}

std::string AnsiWriter::frame(const ScreenImage& image) {
  std::string out;
  const bool full = !valid_;
  if (full) {
    out += "\x1b[0m\x1b[2J";
    attr_ = -1;
    cursor_row_ = cursor_col_ = -1;
    cursor_shown_ = -1;
  }
  if ((full || image.cells != shown_.cells) && cursor_shown_ != 0) {
    out += "\x1b[?25l";  // the cursor would flicker across the screen while cells are drawn
    cursor_shown_ = 0;
  }
  for (int row = 0; row < ScreenImage::kRows; ++row) {
    for (int col = 0; col < ScreenImage::kCols; ++col) {
      const Cell& cell = image.at(row, col);
      if (!full && cell == shown_.at(row, col)) continue;
      move_to(out, row, col);
      set_attr(out, cell.attr);
      out += glyph(cell);
      shown_.at(row, col) = cell;
      // After the last column the terminal's cursor waits to wrap: its position is unsure.
      cursor_col_ = col + 1 < ScreenImage::kCols ? col + 1 : -1;
      if (cursor_col_ < 0) cursor_row_ = -1;
    }
  }
  if (image.cursor_visible) {
    move_to(out, std::clamp(image.cursor_row, 0, ScreenImage::kRows - 1),
            std::clamp(image.cursor_col, 0, ScreenImage::kCols - 1));
    if (cursor_shown_ != 1) out += "\x1b[?25h";
    cursor_shown_ = 1;
  } else if (cursor_shown_ != 0) {
    out += "\x1b[?25l";
    cursor_shown_ = 0;
  }
  shown_ = image;
  valid_ = true;
  return out;
}

}  // namespace zt
