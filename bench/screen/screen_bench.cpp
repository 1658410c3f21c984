// Bytes sent to the terminal for the screen changes users make most: a selection-bar move, a
// window opening and closing, a full repaint, an amount completed on the expense sheet; with
// the time the diff takes; and the world clock's redraw while it is left open. Prints each
// figure against its goal.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "clock_redraw.h"
#include "expense_sheet_bytes.h"
#include "services/terminal/ansi_writer.h"
#include "tests/support/image_drawing.h"

namespace {

using zt::AnsiOptions;
using zt::AnsiWriter;
using zt::Cell;
using zt::ScreenImage;

using zt::test::draw_double_box;
using zt::test::put_text;

// A browse table as the program shows it: a framed list of 15 rows, 47 columns wide.
ScreenImage browse_screen(int bar_row) {
  ScreenImage image;
  for (auto& cell : image.cells) cell = {0xB0, 0x17};
  put_text(image, 0, 0, std::string(80, ' '), 0x70);
  put_text(image, 0, 2, "ZORVAN-TELI  Phone Book", 0x70);
  draw_double_box(image, 3, 15, 19, 51, 0x1F);
  for (int i = 0; i < 15; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%-30s (555) 010-%04d",
                  ("Person number " + std::to_string(i)).c_str(), i * 37);
    std::string text(line);
    text.resize(47, ' ');
    put_text(image, 5 + i, 17, text, i == bar_row ? 0x70 : 0x1F);
  }
  return image;
}

struct Figure {
  const char* what;
  std::size_t bytes;
  std::size_t goal;  // 0 = no goal
};

void print(const Figure& f) {
  if (f.goal == 0) {
    std::printf("  %-44s %7zu bytes\n", f.what, f.bytes);
  } else {
    std::printf("  %-44s %7zu bytes   goal < %zu   %5.1f%% of goal  %s\n", f.what, f.bytes, f.goal,
                100.0 * f.bytes / f.goal, f.bytes < f.goal ? "ok" : "OVER");
  }
}

void run(const char* title, AnsiOptions options) {
  std::printf("%s\n", title);
  AnsiWriter writer(options);
  ScreenImage screen = browse_screen(4);
  std::size_t full = writer.frame(screen).size();

  ScreenImage moved = browse_screen(5);
  std::size_t bar_move = writer.frame(moved).size();

  ScreenImage with_window = moved;
  draw_double_box(with_window, 8, 20, 10, 40, 0x4F);
  put_text(with_window, 10, 23, "Press Enter to Delete", 0x4E);
  put_text(with_window, 12, 23, "Record will be Deleted", 0x4F);
  std::size_t open = writer.frame(with_window).size();
  std::size_t close = writer.frame(moved).size();

  // Worst case for a repaint: every cell a three-byte box character in its own colour.
  ScreenImage busy;
  for (int i = 0; i < ScreenImage::kRows * ScreenImage::kCols; ++i) {
    busy.cells[i] = {static_cast<std::uint8_t>(0xB0 + i % 48), static_cast<std::uint8_t>(i % 251)};
  }
  writer.invalidate();
  std::size_t worst = writer.frame(busy).size();

  print({"full repaint of a browse screen", full, 12 * 1024});
  print({"selection-bar move (two 47-column rows)", bar_move, 400});
  print({"window open (40x10 with two texts)", open, 0});
  print({"window close (what lay beneath put back)", close, 0});
  print({"worst-case repaint (every cell differs)", worst, 0});
  std::printf("  bar move is %.1f%% of a full repaint\n", 100.0 * bar_move / full);

  // Time of the diff itself, a bar moving up and down the list.
  std::vector<ScreenImage> frames;
  for (int i = 0; i < 15; ++i) frames.push_back(browse_screen(i));
  constexpr int kRounds = 20000;
  std::size_t total = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) total += writer.frame(frames[i % 15]).size();
  auto elapsed =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
  std::printf("  diff and encode of a bar move: %.2f us per frame (%zu bytes in all)\n\n",
              elapsed.count() / kRounds, total);
}

}  // namespace

int main() {
  run("16 colours, UTF-8", {});
  run("8 colours (bold for bright), ASCII", {.utf8 = false, .colors16 = false});
  run("16 colours, UTF-8, centred in 132x43", {.origin_row = 9, .origin_col = 26});
  zt::bench::print_expense_sheet_bytes();
  zt::bench::print_clock_redraw_figures();
  return 0;
}
