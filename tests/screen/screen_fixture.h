// A headless screen service on a fake clock for the screen tests, installed for each test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"

namespace zt::test {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { install_screen(&screen); }
  ~ScreenTest() override { install_screen(nullptr); }

  void keys(const std::vector<int>& codes) {
    for (int code : codes) console.keys({code});
  }

  FakeClock clock{day_number(2026, 3, 15), 1};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
};

}  // namespace zt::test
