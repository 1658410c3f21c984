// A console for tests: it plays a script of keys and pauses, moving a FakeClock as the
// program waits, counts beeps and keeps the last image shown for reading back.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/terminal/console.h"
#include "services/terminal/screen_image.h"
#include "services/time/clock.h"

namespace zt {

// Thrown when the program asks for a key the script does not have, so a test never hangs.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

// A screen image as readable text: 25 lines of 80 characters in UTF-8; 25 lines of 80
// attributes as two hex digits each; one line "cursor ROW,COL on|off" (1-based). Each
// line ends with "\n".
std::string screen_text(const ScreenImage& image);
std::string screen_attributes(const ScreenImage& image);
std::string screen_cursor(const ScreenImage& image);

// How the script reaches the program. One at a time: keys one hundredth apart on the clock,
// with the script's pauses between them. All at once: the whole script is waiting from the
// start, as a paste, a fast typist or a slow network link delivers it in one read; pauses are
// dropped and no time passes between keys. A program must come to the same result both ways.
enum class KeyDelivery { kOneAtATime, kAllAtOnce };

// Reading keys: keys come in script order. A pause is spent by read_key time-outs (a longer
// pause outlasts the time-out and shrinks by it) and by peek_key, which then reports no key
// and lets one hundredth pass. Past the end of the script, read_key() without a time-out
// throws ScriptExhausted; timed reads and peeks let the time pass until an hour of polling,
// then throw too.
class HeadlessConsole : public Console {
 public:
  // All at once when the environment variable ZT_KEYS_AT_ONCE is set to 1 (the test runner
  // runs every scenario suite both ways), else one at a time.
  static KeyDelivery default_delivery();

  explicit HeadlessConsole(FakeClock& clock, KeyDelivery delivery = default_delivery());
  KeyDelivery delivery() const { return delivery_; }

  // Script building: key codes, code page 437 characters as their codes, waits in hundredths.
  void keys(std::initializer_list<int> codes);
  void type(std::string_view cp437_text);
  void pause(int hundredths);
  // Keys and pauses not yet consumed.
  bool script_done() const { return script_.empty(); }

  void present(const ScreenImage& image) override;
  int read_key(int timeout_hundredths = -1) override;
  int peek_key() override;
  void beep() override { ++beeps_; }
  // Scripts hold keys, not pastes; the limit is kept for tests to read.
  void set_paste_limit(int characters) override { paste_limit_ = characters; }
  int paste_limit() const { return paste_limit_; }

  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  const ScreenImage& shown() const { return shown_; }

  // 25 lines of 80 characters in UTF-8, each ending "\n".
  std::string text() const;
  // 25 lines of 80 cells as two hex digits each, each ending "\n".
  std::string attributes() const;
  // Part of one row; row and col count from 1.
  std::string text(int row, int col, int width) const;
  std::uint8_t attr(int row, int col) const;

 private:
  struct Step {
    int key;         // key::kNone for a pause
    int hundredths;  // pause length left
  };
  void wait(int hundredths);
  int take_key();

  FakeClock& clock_;
  KeyDelivery delivery_;
  std::deque<Step> script_;
  ScreenImage shown_{};
  int beeps_ = 0;
  int paste_limit_ = -1;
  int presents_ = 0;
  std::int64_t idle_ = 0;  // hundredths waited since the script ran out
};

}  // namespace zt
