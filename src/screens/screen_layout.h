// The painted part of a screen as data: its window, coloured areas, fixed texts and rules, drawn
// once when a form or browse opens. Forms and browses describe their windows with it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "services/screen/screen.h"

namespace zt {

// A fixed text at a window position; attr -1 draws it in the window's colours.
struct ScreenText {
  int row = 1;
  int col = 1;
  std::string_view text;
  int attr = -1;
};

// A rectangle of the window given its own colours (the characters stay).
struct PaintedArea {
  int row = 1;
  int col = 1;
  int rows = 1;
  int cols = 1;
  std::uint8_t attr = 0x07;
};

// A single-line rule across the whole window at `row`, joined to the frame at both ends.
struct RuleLine {
  int row = 1;
  int attr = -1;  // -1: the frame's colours
};

struct ScreenLayout {
  WindowSpec window;
  std::string_view help = {};  // the topic of the screen
  std::span<const PaintedArea> painted = {};
  std::span<const ScreenText> texts = {};
  std::span<const RuleLine> rules = {};
};

// Opens the layout's window and draws its areas, rules and texts. The window stays open until
// the returned guard goes; the cursor is off.
class OpenLayout {
 public:
  OpenLayout(Screen& screen, const ScreenLayout& layout);
  ~OpenLayout();
  OpenLayout(const OpenLayout&) = delete;
  OpenLayout& operator=(const OpenLayout&) = delete;

 private:
  Screen& screen_;
};

}  // namespace zt
