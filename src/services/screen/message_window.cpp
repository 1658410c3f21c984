// The message window's layout (lines wrapped to its width, the window sized to them) and keys.
#include "services/screen/message_window.h"

#include <algorithm>

#include "services/terminal/keys.h"

namespace zt {
namespace {

// Wraps a notice into lines, sizes a framed window around them and holds it open until a closing
// key arrives. Wrapping bounds the width and the line cap bounds the height, so the window never
// exceeds 76 columns by 20 rows.
constexpr std::uint8_t kMessageColours = 0x70;  // black on light grey
constexpr int kMargin = 3;                      // frame and two blanks on either side

void wrap_into(std::string_view line, std::vector<std::string>& lines) {
  while (line.size() > kMessageWindowWidth) {
    // The search starts at index 70, one past the last column, so a blank right after 70
    // characters still allows a full line.
    std::size_t cut = line.rfind(' ', kMessageWindowWidth);
    // Without a usable blank the word is split at 70. A blank at index 0 would give an empty line,
    // so it counts as none.
    if (cut == std::string_view::npos || cut == 0) cut = kMessageWindowWidth;
    lines.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  lines.emplace_back(line);
}

}  // namespace

std::vector<std::string> message_window_lines(std::string_view message) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t end = message.find('\n');
    wrap_into(message.substr(0, end), lines);
    // Testing after the wrap means an empty message still yields one empty line.
    if (end == std::string_view::npos) break;
    message.remove_prefix(end + 1);
  }
  if (lines.size() > kMessageWindowLines) lines.resize(kMessageWindowLines);
  return lines;
}

void message_window(Screen& screen, std::string_view message) {
  const std::vector<std::string> lines = message_window_lines(message);
  // Starting from the prompt's width keeps the prompt inside the frame when the text is shorter.
  std::size_t widest = kMessageWindowPrompt.size();
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  // The four extra rows are the two frame rows, a blank row and the prompt.
  const int rows = static_cast<int>(lines.size()) + 4;
  const int cols = static_cast<int>(widest) + 2 * kMargin;
  const auto centred_col = [cols](std::size_t width) {
    return 1 + (cols - static_cast<int>(width)) / 2;
  };

  screen.open_window({.rows = rows,
                      .cols = cols,
                      .attr = kMessageColours,
                      .frame = Frame::kDouble,
                      .frame_attr = kMessageColours});
  screen.cursor_off();
  // One line stands centred like the prompt; several read better from one left edge.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int col = lines.size() == 1 ? centred_col(lines[i].size()) : kMargin + 1;
    screen.show(2 + static_cast<int>(i), col, lines[i]);
  }
  screen.show(rows - 1, centred_col(kMessageWindowPrompt.size()), kMessageWindowPrompt);
  for (;;) {
    const int key = screen.wait_key();
    if (key == key::kEnter || key == key::kCtrlEnter || key == key::kEsc || key == key::kCtrlEsc)
      break;
    screen.beep();
  }
  screen.close_window();
}

}  // namespace zt
