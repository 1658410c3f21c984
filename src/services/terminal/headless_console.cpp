// The test console: plays its key script against the program and keeps what was shown.
#include "services/terminal/headless_console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "services/terminal/keys.h"
#include "services/text/cp437.h"

namespace zt {
namespace {

// Once the script is used up the user has walked away; a program that keeps polling for this
// long (simulated) without asking for a key outright would wait for ever, so the test stops.
constexpr std::int64_t kIdleLimitHundredths = 60 * 60 * 100;

}  // namespace

std::string screen_text(const ScreenImage& image) {
  std::string out;
  out.reserve(ScreenImage::kRows * (ScreenImage::kCols + 1) * 2);
  for (int row = 0; row < ScreenImage::kRows; ++row) {
    std::string line(ScreenImage::kCols, ' ');
    for (int col = 0; col < ScreenImage::kCols; ++col)
      line[col] = static_cast<char>(image.at(row, col).ch);
    out += cp437::to_utf8(line);
    out += '\n';
  }
  return out;
}

std::string screen_attributes(const ScreenImage& image) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(ScreenImage::kRows * (2 * ScreenImage::kCols + 1));
  for (int row = 0; row < ScreenImage::kRows; ++row) {
    for (int col = 0; col < ScreenImage::kCols; ++col) {
      const std::uint8_t attr = image.at(row, col).attr;
      out += kHex[attr >> 4];
      out += kHex[attr & 0x0F];
    }
    out += '\n';
  }
  return out;
}

std::string screen_cursor(const ScreenImage& image) {
  char line[48];
  std::snprintf(line, sizeof line, "cursor %d,%d %s\n", image.cursor_row + 1, image.cursor_col + 1,
                image.cursor_visible ? "on" : "off");
  return line;
}

KeyDelivery HeadlessConsole::default_delivery() {
  const char* at_once = std::getenv("ZT_KEYS_AT_ONCE");
  return at_once != nullptr && std::string_view(at_once) == "1" ? KeyDelivery::kAllAtOnce
                                                                : KeyDelivery::kOneAtATime;
}

HeadlessConsole::HeadlessConsole(FakeClock& clock, KeyDelivery delivery)
    : clock_(clock), delivery_(delivery) {}

void HeadlessConsole::keys(std::initializer_list<int> codes) {
  // key::kNone marks a pause in the script, so it cannot be a key of its own.
  for (int code : codes) {
    if (code != key::kNone) script_.push_back({code, 0});
  }
}

void HeadlessConsole::type(std::string_view cp437_text) {
  for (char c : cp437_text) {
    if (c != '\0') script_.push_back({static_cast<unsigned char>(c), 0});
  }
}

void HeadlessConsole::pause(int hundredths) {
  if (hundredths > 0 && delivery_ == KeyDelivery::kOneAtATime)
    script_.push_back({key::kNone, hundredths});
}

void HeadlessConsole::present(const ScreenImage& image) {
  shown_ = image;
  ++presents_;
}

void HeadlessConsole::wait(int hundredths) {
  clock_.advance(hundredths);
  if (script_.empty()) {
    idle_ += hundredths;
    if (idle_ > kIdleLimitHundredths) throw ScriptExhausted();
  }
}

int HeadlessConsole::take_key() {
  const int code = script_.front().key;
  script_.pop_front();
  idle_ = 0;
  // Typing takes time too, so that clocks read between keys move on.
  if (delivery_ == KeyDelivery::kOneAtATime) clock_.advance(1);
  return code;
}

int HeadlessConsole::read_key(int timeout_hundredths) {
  // Even a zero time-out lets a hundredth pass, so a program polling the clock gets on.
  int left = timeout_hundredths < 0 ? -1 : std::max(timeout_hundredths, 1);
  while (true) {
    if (script_.empty()) {
      if (left < 0) throw ScriptExhausted();
      wait(left);
      return key::kNone;
    }
    Step& step = script_.front();
    if (step.key != key::kNone) return take_key();
    if (left >= 0 && step.hundredths > left) {
      step.hundredths -= left;
      wait(left);
      return key::kNone;
    }
    if (left >= 0) left -= step.hundredths;
    const int waited = step.hundredths;
    script_.pop_front();
    wait(waited);
    if (left == 0) return key::kNone;
  }
}

int HeadlessConsole::peek_key() {
  if (script_.empty()) {
    wait(1);
    return key::kNone;
  }
  Step& step = script_.front();
  if (step.key != key::kNone) return step.key;
  // Looking costs a hundredth of the pause, so a program polling the clock sees it pass.
  if (--step.hundredths == 0) script_.pop_front();
  wait(1);
  return key::kNone;
}

std::string HeadlessConsole::text() const {
  return screen_text(shown_);
}

std::string HeadlessConsole::attributes() const {
  return screen_attributes(shown_);
}

std::string HeadlessConsole::text(int row, int col, int width) const {
  std::string cells;
  if (row < 1 || row > ScreenImage::kRows) return cells;
  for (int c = std::max(col, 1); c < col + width && c <= ScreenImage::kCols; ++c)
    cells += static_cast<char>(shown_.at(row - 1, c - 1).ch);
  return cp437::to_utf8(cells);
}

std::uint8_t HeadlessConsole::attr(int row, int col) const {
  return shown_.at(row - 1, col - 1).attr;
}

}  // namespace zt
