// The pseudo-terminal run behind time_keys_in_terminal(): the child is the program's own list
// on the real terminal console, which says on a side pipe each time it starts waiting for a key
// with no time-out; the parent reads the screen bytes and stops a key's clock at the last byte
// that came before that moment.
#include "terminal_timing.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "data/layouts.h"
#include "phone/phone.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/terminal_console.h"
#include "services/time/clock.h"

namespace zt::bench {
namespace {

using Moment = std::chrono::steady_clock::time_point;

// The real terminal console, reporting on `settled_fd` whenever the program waits for a key
// with no time-out: by then it has written everything the last key made it show.
class SettleReportingConsole : public Console {
 public:
  SettleReportingConsole(TerminalConsole& terminal, int settled_fd)
      : terminal_(terminal), settled_fd_(settled_fd) {}
  void present(const ScreenImage& image) override { terminal_.present(image); }
  int read_key(int timeout_hundredths) override {
    if (timeout_hundredths < 0) (void)!::write(settled_fd_, "s", 1);
    return terminal_.read_key(timeout_hundredths);
  }
  int peek_key() override { return terminal_.peek_key(); }
  void beep() override { terminal_.beep(); }
  void set_paste_limit(int characters) override { terminal_.set_paste_limit(characters); }

 private:
  TerminalConsole& terminal_;
  int settled_fd_;
};

[[noreturn]] void run_list_in_child(const std::filesystem::path& book_dir, int settled_fd) {
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_CTYPE");
  int status = 0;
  try {
    TerminalConsole terminal;
    SettleReportingConsole console(terminal, settled_fd);
    SystemClock clock;
    Screen screen(console, clock);
    install_screen(&screen);
    if (data_file(FileId::PHONE).open(book_dir) != 0) throw std::runtime_error("no book");
    ACTION = 0;
    PHONE_MAINT();
    data_file(FileId::PHONE).close();
    install_screen(nullptr);
  } catch (...) {
    status = 1;
  }
  std::_Exit(status);
}

class ListInTerminal {
 public:
  explicit ListInTerminal(const std::filesystem::path& book_dir) {
    int settled[2];
    if (::pipe(settled) != 0) throw std::runtime_error("cannot make the settle pipe");
    struct winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("cannot open a pseudo-terminal");
    if (pid_ == 0) {
      ::close(settled[0]);
      run_list_in_child(book_dir, settled[1]);
    }
    ::close(settled[1]);
    settled_ = settled[0];
    read_until_settled();
  }
  ~ListInTerminal() {
    type("\x1c");  // Ctrl-\, the stand-in for Ctrl-Esc: leaves the list
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(master_);
    ::close(settled_);
  }
  ListInTerminal(const ListInTerminal&) = delete;
  ListInTerminal& operator=(const ListInTerminal&) = delete;

  void type(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

  // Reads what the program writes until it waits for the next key; the moment of the last
  // byte read, or of the wait when that came later (a key that changed nothing on the screen).
  Moment read_until_settled(Moment since = std::chrono::steady_clock::now()) {
    Moment last = since;
    bool settled = false;
    char buffer[65536];
    for (;;) {
      struct pollfd fds[2] = {{master_, POLLIN, 0}, {settled_, POLLIN, 0}};
      // Once the program has said it waits, only what it wrote before is still to be read.
      const int ready = ::poll(fds, 2, settled ? 0 : 5000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        if (settled) return last;
        throw std::runtime_error("the list stopped answering");
      }
      if (fds[0].revents & POLLIN) {
        if (::read(master_, buffer, sizeof buffer) > 0) last = std::chrono::steady_clock::now();
      } else if (fds[0].revents & (POLLHUP | POLLERR)) {
        throw std::runtime_error("the list ended");
      }
      if (fds[1].revents & POLLIN) {
        (void)!::read(settled_, buffer, sizeof buffer);
        settled = true;
        last = std::max(last, std::chrono::steady_clock::now());
      }
    }
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int settled_ = -1;
};

struct TimedKey {
  const char* name;
  std::string_view before;  // typed, untimed, before each timed key
  std::string_view key;
};

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

std::vector<KeyTiming> time_keys_in_terminal(const std::filesystem::path& book_dir, int samples) {
  const TimedKey keys[] = {
      {"PgDn", "", "\x1b[6~"},
      {"PgUp", "", "\x1b[5~"},
      {"Down on the last line", "\x1b[F", "\x1b[B"},
      {"Ctrl-PgDn", "\x1b[5;5~", "\x1b[6;5~"},
      {"Ctrl-PgUp", "\x1b[6;5~", "\x1b[5;5~"},
  };
  ListInTerminal list(book_dir);
  std::vector<KeyTiming> timings;
  for (const TimedKey& k : keys) {
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
      if (!k.before.empty()) {
        list.type(k.before);
        list.read_until_settled();
      }
      const Moment typed = std::chrono::steady_clock::now();
      list.type(k.key);
      const Moment shown = list.read_until_settled(typed);
      ms.push_back(std::chrono::duration<double, std::milli>(shown - typed).count());
    }
    timings.push_back({k.name, median_of(ms), *std::max_element(ms.begin(), ms.end())});
  }
  return timings;
}

}  // namespace zt::bench
