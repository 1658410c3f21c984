// Runs the real TIME_ZONE on a fake clock for an hour without a key, every frame it shows
// encoded for a terminal, and prints the bytes per redraw and the time per redraw against goals.
#include "clock_redraw.h"

#include <chrono>
#include <cstdio>

#include "services/screen/screen.h"
#include "services/terminal/ansi_writer.h"
#include "services/terminal/headless_console.h"
#include "services/time/day_number.h"
#include "utilities/world_clock.h"

namespace zt::bench {
namespace {

// Encodes each frame as the terminal would get it and sorts the bytes by what changed.
class WireConsole : public HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;
  void present(const ScreenImage& image) override {
    HeadlessConsole::present(image);
    const std::size_t bytes = writer_.frame(image).size();
    if (frames_ == 0) {
      opening_bytes = bytes;
    } else if (image == last_) {
      same_minute_bytes += bytes;
      ++same_minute_frames;
    } else {
      new_minute_bytes += bytes;
      ++new_minute_frames;
    }
    ++frames_;
    last_ = image;
  }
  std::size_t opening_bytes = 0, same_minute_bytes = 0, new_minute_bytes = 0;
  int same_minute_frames = 0, new_minute_frames = 0;

 private:
  AnsiWriter writer_;
  ScreenImage last_{};
  int frames_ = 0;
};

void print_line(const char* what, double value, const char* unit, double goal) {
  std::printf("  %-48s %9.2f %-5s goal < %-8g %s\n", what, value, unit, goal,
              value < goal ? "ok" : "OVER");
}

}  // namespace

void print_clock_redraw_figures() {
  std::printf("World clock left open for an hour without a key (16 colours, UTF-8)\n");
  FakeClock clock(day_number(2026, 3, 20), 12 * 360'000 + 1);
  WireConsole console(clock, KeyDelivery::kOneAtATime);
  Screen screen(console, clock);
  install_screen(&screen);
  const auto start = std::chrono::steady_clock::now();
  try {
    TIME_ZONE();
  } catch (const ScriptExhausted&) {
    // the hour of waiting is over
  }
  const double elapsed_us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  install_screen(nullptr);
  const int redraws = console.same_minute_frames + console.new_minute_frames;
  std::printf("  %d redraws, %d of them a new minute; the opening frame %zu bytes\n", redraws,
              console.new_minute_frames, console.opening_bytes);
  print_line("bytes sent for a redraw within the same minute",
             console.same_minute_frames > 0
                 ? static_cast<double>(console.same_minute_bytes) / console.same_minute_frames
                 : 0.0,
             "bytes", 1);
  print_line("bytes sent for a new minute (14 times)",
             console.new_minute_frames > 0
                 ? static_cast<double>(console.new_minute_bytes) / console.new_minute_frames
                 : 0.0,
             "bytes", 600);
  print_line("time per redraw (12 zones, the frame, the diff)",
             redraws > 0 ? elapsed_us / redraws : 0.0, "us", 1000);
  std::printf("\n");
}

}  // namespace zt::bench
