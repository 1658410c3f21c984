// The printer-not-ready prompt: a settings form reduced to one pause at the end of its
// sentence; completing it rewrites the settings record as it stands.
#include "engines/waiting.h"

#include "engines/form_engine.h"
#include "engines/screen_layout.h"
#include "engines/work_variables.h"
#include "services/screen/help.h"
#include "services/screen/stop_message.h"
#include "services/terminal/keys.h"

namespace zt {
namespace {

constexpr ScreenText kWaitingTexts[] = {{2, 3, kPrinterNotReady}};
constexpr ScreenLayout kWaitingLayout{
    .window = {.rows = 3, .cols = 45, .attr = 0x6F, .frame = Frame::kDouble, .frame_attr = 0x6E},
    .help = {},
    .texts = kWaitingTexts,
};
constexpr int kPromptRow = 2;
constexpr int kPromptCol = 43;

}  // namespace

void WAITING(Screen& screen, ReportData& data) {
  OpenLayout window(screen, kWaitingLayout);
  screen.show(kPromptRow, kPromptCol, ".");
  // As in every form, MESSAGE is centred while the prompt waits and set from ACTION (2, a
  // change) when the pause completes, whether by Enter or Esc; only Ctrl-Esc leaves it as it
  // is. The prompt has no message line, but the next form opened shows what it holds.
  assign_fixed(MESSAGE, centred(MESSAGE, kMessageWidth), kMessageWidth);
  for (;;) {
    screen.cursor_on(kPromptRow, kPromptCol);
    const int key = screen.wait_key();
    if (key == key::kCtrlEsc) return;
    if (key == key::kEsc) {
      MESSAGE = kMessageChange;
      return;
    }
    if (key == key::kEnter || key == key::kCtrlEnter) {
      MESSAGE = kMessageChange;
      break;
    }
    if (key == key::kF1 || key == key::kShiftF1) {
      show_help(screen, kWaitingLayout.help);
      continue;
    }
    screen.beep();
  }
  screen.cursor_off();
  if (const std::string error = data.rewrite_settings(); !error.empty()) {
    // Worded and cut as every form's write error is.
    std::string text = "Error: " + error + " " + error_context(2, "SPECFILE");
    if (text.size() > kErrorMessageLength) text.resize(kErrorMessageLength);
    stop_message(screen, text);
  }
  ACTION = 0;
}

}  // namespace zt
