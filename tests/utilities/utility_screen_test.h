// A headless run of the utility screens, which read no data file: a fake clock, a scripted
// keyboard, the program's help file, and every different screen the program showed, with the
// time it was shown at, kept for reading back after the screen has closed.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engines/work_variables.h"
#include "services/screen/help.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"
#include "tests/support/recording_console.h"

namespace zt::test {

class UtilityScreenTest : public ::testing::Test {
 protected:
  UtilityScreenTest() {
    install_screen(&screen_);
    reset_work_variables();
    set_help_file(ZT_HELP_FILE);
  }
  ~UtilityScreenTest() override { install_screen(nullptr); }

  void keys(std::initializer_list<int> codes) { console_.keys(codes); }
  // Runs the screen until it returns (true) or waits past the end of the key script (false).
  bool run(void (*procedure)()) {
    try {
      procedure();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  const std::vector<ShownScreen>& shown() const { return console_.screens; }

  FakeClock clock_;
  RecordingConsole console_{clock_};
  Screen screen_{console_, clock_};
};

}  // namespace zt::test
