// A small program on the real terminal console for the end-to-end tests: a framed window that
// shows the code of every key it receives in hex; Ctrl-Q quits. It writes its process id to
// demo.pid in the working directory, and the shutdown hook notes that it ran in hook.txt.
// With --poll it works as a report does: it looks at the keyboard now and then without waiting
// and counts its looks on the screen, reading a key only when one is seen waiting.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

#include "services/terminal/keys.h"
#include "services/terminal/screen_image.h"
#include "services/terminal/terminal_console.h"
#include "tests/support/image_drawing.h"

namespace {

using zt::test::draw_double_box;
using zt::test::put_text;

std::string hex(int code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%03X", code);
  return buffer;
}

zt::ScreenImage render(const std::deque<int>& keys, long looks) {
  zt::ScreenImage image;
  for (auto& cell : image.cells) cell = {0xB0, 0x17};
  put_text(image, 0, 0, std::string(80, ' '), 0x70);
  put_text(image, 0, 2, "ZORVAN-TELI terminal check", 0x70);
  draw_double_box(image, 6, 15, 12, 50, 0x1F);
  put_text(image, 6, 18, " Key echo ", 0x1E);
  put_text(image, 8, 18, "Last key: " + (keys.empty() ? std::string("none") : hex(keys.back())),
           0x1F);
  std::string history = "Keys:";
  for (int code : keys) history += " " + hex(code);
  put_text(image, 10, 18, history, 0x1F);
  if (looks >= 0) put_text(image, 12, 18, "Looks: " + std::to_string(looks), 0x1F);
  put_text(image, 15, 18, "Press Ctrl-Q to quit", 0x1A);
  image.cursor_visible = true;
  image.cursor_row = 8;
  image.cursor_col = 18 + 10 + (keys.empty() ? 4 : 5);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  const bool poll = argc > 1 && std::string(argv[1]) == "--poll";
  std::ofstream("demo.pid") << ::getpid() << '\n';
  zt::TerminalConsole::set_shutdown_hook(
      [] { std::ofstream("hook.txt") << "shutdown hook ran\n"; });
  zt::TerminalConsole console;
  std::deque<int> keys;
  long looks = poll ? 0 : -1;
  console.present(render(keys, looks));
  for (;;) {
    if (poll && console.peek_key() == zt::key::kNone) {
      ::usleep(20'000);
      console.present(render(keys, ++looks));
      continue;
    }
    int code = console.read_key();
    if (code == zt::key::ctrl('Q')) break;
    keys.push_back(code);
    if (keys.size() > 6) keys.pop_front();
    console.present(render(keys, looks));
  }
  return 0;
}
