// Opening a screen's window, painting its fixed parts and showing its values.
#include "engines/screen_layout.h"

#include <algorithm>

#include "engines/record_access.h"

namespace zt {
namespace {

// Code page 437 joints of a single rule meeting a double frame (left, right) or a single one.
constexpr std::uint8_t kRuleJoinDoubleLeft = 0xC7, kRuleJoinDoubleRight = 0xB6;
constexpr std::uint8_t kRuleJoinSingleLeft = 0xC3, kRuleJoinSingleRight = 0xB4;

// Paints the part of `area` that lies inside the window's frame: a painted area colours the
// inside only, so that a footer line painted one column too far never recolours the frame.
void paint_inside(Screen& screen, const WindowSpec& w, const PaintedArea& area) {
  const int edge = w.frame == Frame::kNone ? 0 : 1;
  const int first_row = std::max(area.row, 1 + edge);
  const int first_col = std::max(area.col, 1 + edge);
  const int last_row = std::min(area.row + area.rows - 1, w.rows - edge);
  const int last_col = std::min(area.col + area.cols - 1, w.cols - edge);
  if (first_row > last_row || first_col > last_col) return;
  screen.paint(first_row, first_col, last_row - first_row + 1, last_col - first_col + 1, area.attr);
}

}  // namespace

std::string shown_text(const ShownField& value, const ScreenState& state) {
  if (!value.compute) return rec::shown(value.field, value.picture);
  std::string text = value.compute(state);
  if (value.width > 0) text.resize(static_cast<std::size_t>(value.width), ' ');
  return text;
}

void show_values(Screen& screen, std::span<const ShownField> values, const ScreenState& state) {
  for (const ShownField& value : values) {
    if (value.attr < 0)
      screen.show(value.row, value.col, shown_text(value, state));
    else
      screen.show(value.row, value.col, shown_text(value, state),
                  static_cast<std::uint8_t>(value.attr));
  }
}

OpenLayout::OpenLayout(Screen& screen, const ScreenLayout& layout) : screen_(screen) {
  const WindowSpec& w = layout.window;
  screen_.open_window(w);
  screen_.cursor_off();
  const auto colours = [&w](int attr) {
    return attr < 0 ? w.frame_attr : static_cast<std::uint8_t>(attr);
  };
  for (const BoxFrame& box : layout.boxes)
    screen_.frame(box.row, box.col, box.rows, box.cols, box.kind, colours(box.attr));
  for (const BoxLine& line : layout.lines)
    screen_.line(line.row, line.col, line.length, line.direction, line.kind, colours(line.attr));
  // Texts first: a painted area recolours the texts it covers.
  for (const ScreenText& text : layout.texts) {
    if (text.attr < 0)
      screen_.show(text.row, text.col, text.text, w.attr);
    else
      screen_.show(text.row, text.col, text.text, static_cast<std::uint8_t>(text.attr));
  }
  for (const PaintedArea& area : layout.painted) paint_inside(screen_, w, area);
  for (const RuleLine& rule : layout.rules) {
    const std::uint8_t attr = rule.attr < 0 ? w.frame_attr : static_cast<std::uint8_t>(rule.attr);
    screen_.fill(rule.row, 2, 1, w.cols - 2, box::kSingleHorizontal, attr);
    if (w.frame != Frame::kNone) {
      const bool dbl = w.frame == Frame::kDouble;
      screen_.fill(rule.row, 1, 1, 1, dbl ? kRuleJoinDoubleLeft : kRuleJoinSingleLeft, attr);
      screen_.fill(rule.row, w.cols, 1, 1, dbl ? kRuleJoinDoubleRight : kRuleJoinSingleRight, attr);
    }
  }
}

OpenLayout::~OpenLayout() {
  screen_.close_window();
}

}  // namespace zt
