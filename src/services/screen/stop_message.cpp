// The stop message window and its keys.
#include "services/screen/stop_message.h"

#include <string>

#include "services/terminal/keys.h"

namespace zt {
namespace {

// Opens a centred window over the current screen, shows the quoted message and the prompt, then
// reads keys until one ends the wait. Both ways out close the window first, so the screen beneath
// is already restored when ProgramEnd is thrown.
constexpr std::uint8_t kStopColours = 0x4F;  // white on red
constexpr int kRows = 5;
constexpr int kCols = 54;

int centred_col(std::size_t width) {
  // The 44-character prompt starts at 1 + (54 - 44) / 2 = column 6.
  return 1 + (kCols - static_cast<int>(width)) / 2;
}

}  // namespace

void stop_message(Screen& screen, std::string_view message) {
  const std::string quoted = "'" + std::string(message.substr(0, kStopMessageWidth)) + "'";
  screen.open_window({.rows = kRows,
                      .cols = kCols,
                      .attr = kStopColours,
                      .frame = Frame::kDouble,
                      .frame_attr = kStopColours});
  screen.cursor_off();
  screen.show(2, centred_col(quoted.size()), quoted);
  screen.show(4, centred_col(kStopMessagePrompt.size()), kStopMessagePrompt);
  for (;;) {
    const int key = screen.wait_key();
    if (key == key::kEnter || key == key::kCtrlEnter) break;
    if (key == key::kEsc || key == key::kCtrlEsc || key == key::ctrl('Q')) {
      screen.close_window();
      throw ProgramEnd();
    }
    screen.beep();
  }
  screen.close_window();
}

}  // namespace zt
