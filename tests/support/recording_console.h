// The headless console of the tests that look past the last screen: it keeps every different
// screen it was shown with the fake clock's time, runs a test's action where the script holds
// kActionKey, and calls back each time the program shows its screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"

namespace zt::test {

struct ShownScreen {
  std::int32_t time_of_day;  // the fake clock when it was shown
  ScreenImage image;
};

class RecordingConsole : public HeadlessConsole {
 public:
  // Where the script holds this key, `action` runs instead: things that happen behind a
  // procedure's back (another procedure deleting a record, a look at the screen between keys).
  static constexpr int kActionKey = key::ctrl_f(12);

  explicit RecordingConsole(FakeClock& clock, KeyDelivery delivery = default_delivery())
      : HeadlessConsole(clock, delivery), clock_(clock) {}

  std::function<void()> action;
  std::function<void()> presented;   // runs each time the program shows its screen
  std::vector<ShownScreen> screens;  // each screen that differs from the one before

  void present(const ScreenImage& image) override {
    HeadlessConsole::present(image);
    if (screens.empty() || !(screens.back().image == image))
      screens.push_back({clock_.time_of_day(), image});
    if (presented) presented();
  }
  int read_key(int timeout_hundredths = -1) override {
    for (;;) {
      const int code = HeadlessConsole::read_key(timeout_hundredths);
      if (code != kActionKey) return code;
      if (action) action();
    }
  }

  // Whether any screen shown so far held `text` (UTF-8).
  bool ever_showed(std::string_view text) const {
    for (const ShownScreen& shown : screens)
      if (screen_text(shown.image).find(text) != std::string::npos) return true;
    return false;
  }

 private:
  FakeClock& clock_;
};

// The code page 437 text of `width` cells at a screen position (rows and columns from 1).
inline std::string text_of(const ScreenImage& image, int row, int col, int width) {
  std::string text;
  for (int c = col; c < col + width; ++c) text += static_cast<char>(image.at(row - 1, c - 1).ch);
  return text;
}

}  // namespace zt::test
