// The real terminal backend: termios, the setup and restore sequences, signal handling through a
// self-pipe (so that poll() in read_key sees signals), window size and the too-small notice.
//
// Terminal state machine:
//
//   taken (raw, alternate screen, key reports) --restore / exit / SIGTERM / crash--> given back
//   taken --SIGTSTP--> given back, stopped --SIGCONT--> taken again, everything redrawn
//
// Everything a signal handler does here is async-signal-safe: write(), tcsetattr(), raise().
#include "services/terminal/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "services/terminal/keys.h"
#include "services/terminal/terminal_type.h"

namespace zt {
namespace {

// Alternate screen first: the kitty flags belong to the screen they are pushed on.
constexpr std::string_view kSetup =
    "\x1b[?1049h"  // alternate screen
    "\x1b[>1u"     // kitty keyboard protocol: disambiguate escape codes (push)
    "\x1b[>4;2m"   // xterm modifyOtherKeys level 2
    "\x1b[?1036h"  // Meta sends Escape
    "\x1b[?2004h"  // bracketed paste
    "\x1b[?25l";   // cursor off until a frame shows it

// The same modes without the kitty push, for re-applying them when they may already be set.
constexpr std::string_view kReapply = "\x1b[?1049h\x1b[>4;2m\x1b[?1036h\x1b[?2004h";

constexpr std::string_view kRestore =
    "\x1b[<u"   // pop the kitty flags
    "\x1b[>4m"  // modifyOtherKeys back to its default
    "\x1b[?1036l"
    "\x1b[?2004l"
    "\x1b[0m"
    "\x1b[?25h"
    "\x1b[?1049l";  // leave the alternate screen last, so the user's screen comes back clean

// Every signal whose default ends the program: the terminal is given back and the files are
// closed, then the program ends by the signal. The real-time signals are added at run time.
constexpr int kTerminateSignals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,
                                     SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                     SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
// Ignored for the run: a write past the file-size limit fails with EFBIG, which the form that
// wrote reports; a reader gone from a pipe is a write error (a spooler that quit early).
constexpr int kIgnoredSignals[] = {SIGXFSZ, SIGPIPE};

template <class Visit>
void for_each_terminate_signal(Visit visit) {
  for (int s : kTerminateSignals) visit(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) visit(s);
}

// State shared with the signal handlers.
int g_in_fd = STDIN_FILENO;
int g_out_fd = STDOUT_FILENO;
int g_pipe[2] = {-1, -1};
struct termios g_saved_termios;
struct termios g_raw_termios;
volatile sig_atomic_t g_wanted = 0;  // a TerminalConsole owns the terminal
volatile sig_atomic_t g_taken = 0;   // the terminal is in our modes right now
volatile sig_atomic_t g_terminate_signal = 0;
std::function<void()>* g_shutdown_hook = nullptr;

void write_raw(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that went away takes nothing more
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void give_back_terminal() {
  if (!g_taken) return;
  g_taken = 0;
  write_raw(g_out_fd, kRestore.data(), kRestore.size());
  ::tcsetattr(g_in_fd, TCSADRAIN, &g_saved_termios);
}

void take_terminal() {
  if (g_taken || !g_wanted) return;
  ::tcsetattr(g_in_fd, TCSADRAIN, &g_raw_termios);
  write_raw(g_out_fd, kSetup.data(), kSetup.size());
  g_taken = 1;
}

void notify(int signal_number) {
  int saved_errno = errno;
  char byte = static_cast<char>(signal_number);
  if (g_pipe[1] >= 0) (void)!::write(g_pipe[1], &byte, 1);
  errno = saved_errno;
}

void on_terminate(int signal_number) {
  if (g_terminate_signal != 0) {
    // A second request while the first waits for the main loop: end at once.
    give_back_terminal();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
    return;
  }
  g_terminate_signal = signal_number;
  notify(signal_number);
}

void on_crash(int signal_number) {
  give_back_terminal();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void install(int signal_number, void (*handler)(int), int flags);

void on_stop(int) {
  int saved_errno = errno;
  give_back_terminal();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  // Continued: take the terminal again and have the main loop redraw everything.
  install(SIGTSTP, on_stop, SA_RESTART);
  take_terminal();
  notify(SIGCONT);
  errno = saved_errno;
}

void on_continue(int) {
  int saved_errno = errno;
  if (g_taken) {
    // Stopped without our handler (SIGSTOP): the shell may have reset the modes meanwhile.
    ::tcsetattr(g_in_fd, TCSADRAIN, &g_raw_termios);
    write_raw(g_out_fd, kReapply.data(), kReapply.size());
  } else {
    take_terminal();
  }
  notify(SIGCONT);
  errno = saved_errno;
}

void on_resize(int) {
  notify(SIGWINCH);
}

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  // The handlers that change the terminal never run inside one another.
  for (int s : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&action.sa_mask, s);
  for_each_terminate_signal([&](int s) { sigaddset(&action.sa_mask, s); });
  ::sigaction(signal_number, &action, nullptr);
}

void restore_at_exit() {
  give_back_terminal();
}

std::int64_t now_ms() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

std::string centred(std::string_view text, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, width));
  return std::string((width - text.size()) / 2, ' ') + std::string(text);
}

}  // namespace

namespace terminal {

bool locale_is_utf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string previous = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = ::nl_langinfo(CODESET);
    utf8 = codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

bool has_16_colors(std::string_view term) {
  constexpr std::string_view kEightColorTypes[] = {"vt100",  "vt102", "vt220", "ansi",
                                                   "cons25", "sun",   "dumb"};
  for (std::string_view old : kEightColorTypes) {
    if (term == old || (term.starts_with(old) && term.size() > old.size() &&
                        term[old.size()] == '-' && !term.ends_with("color"))) {
      return false;
    }
  }
  return true;
}

bool colour_refused(const char* no_color) {
  return no_color != nullptr && *no_color != '\0';
}

std::string_view setup_sequence() {
  return kSetup;
}
std::string_view restore_sequence() {
  return kRestore;
}

}  // namespace terminal

void TerminalConsole::set_shutdown_hook(std::function<void()> hook) {
  static std::function<void()> stored;
  stored = std::move(hook);
  g_shutdown_hook = &stored;
}

TerminalConsole::TerminalConsole() : utf8_(terminal::locale_is_utf8()), decoder_(utf8_) {
  if (g_wanted) throw std::runtime_error("The terminal is already in use by this program.");
  if (!::isatty(g_in_fd) || !::isatty(g_out_fd)) {
    throw std::runtime_error("This program must be run in a terminal.");
  }
  if (const std::string missing = terminal::missing_for_screens(std::getenv("TERM"));
      !missing.empty())
    throw std::runtime_error(missing);
  if (::tcgetattr(g_in_fd, &g_saved_termios) != 0) {
    throw std::runtime_error(std::string("Cannot read the terminal settings: ") +
                             std::strerror(errno));
  }
  g_raw_termios = g_saved_termios;
  // Keys that the terminal driver would otherwise take for itself: Ctrl-C/Z/\ (ISIG),
  // Ctrl-S/Q (IXON), CR to NL (ICRNL, which would hide Ctrl-J from Enter).
  g_raw_termios.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK);
  g_raw_termios.c_lflag &= ~(ECHO | ICANON | ISIG | IEXTEN);
  g_raw_termios.c_cflag |= CS8;
  g_raw_termios.c_cc[VMIN] = 1;
  g_raw_termios.c_cc[VTIME] = 0;

  if (::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error("Cannot create the signal pipe.");
  }
  const char* term = std::getenv("TERM");
  writer_.set_options({.utf8 = utf8_,
                       .colors16 = terminal::has_16_colors(term ? term : ""),
                       .colour = !terminal::colour_refused(std::getenv("NO_COLOR"))});

  g_wanted = 1;
  g_terminate_signal = 0;
  static bool exit_hook_registered = false;
  if (!exit_hook_registered) {
    std::atexit(restore_at_exit);
    exit_hook_registered = true;
  }
  for_each_terminate_signal([](int s) { install(s, on_terminate, SA_RESTART); });
  for (int s : kCrashSignals) install(s, on_crash, SA_RESETHAND);
  for (int s : kIgnoredSignals) ::signal(s, SIG_IGN);
  install(SIGTSTP, on_stop, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  install(SIGWINCH, on_resize, SA_RESTART);
  take_terminal();
  update_size();
}

TerminalConsole::~TerminalConsole() {
  restore();
  for_each_terminate_signal([](int s) { ::signal(s, SIG_DFL); });
  for (int s : kCrashSignals) ::signal(s, SIG_DFL);
  for (int s : kIgnoredSignals) ::signal(s, SIG_DFL);
  for (int s : {SIGTSTP, SIGCONT, SIGWINCH}) ::signal(s, SIG_DFL);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void TerminalConsole::restore() {
  sigset_t all, previous;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &previous);
  g_wanted = 0;
  give_back_terminal();
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void TerminalConsole::write_out(std::string_view bytes) {
  write_raw(g_out_fd, bytes.data(), bytes.size());
}

void TerminalConsole::shut_down(int signal_number) {
  restore();
  try {
    if (g_shutdown_hook && *g_shutdown_hook) (*g_shutdown_hook)();
  } catch (...) {
    // The process ends either way; a failing hook must not keep it alive.
  }
  ::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
  std::_Exit(128 + signal_number);
}

void TerminalConsole::update_size() {
  struct winsize size;
  if (::ioctl(g_out_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    cols_ = size.ws_col;
  }
  too_small_ = rows_ < ScreenImage::kRows || cols_ < ScreenImage::kCols;
  notice_shown_ = false;
  AnsiOptions options = writer_.options();
  options.origin_row = too_small_ ? 0 : (rows_ - ScreenImage::kRows) / 2;
  options.origin_col = too_small_ ? 0 : (cols_ - ScreenImage::kCols) / 2;
  writer_.set_options(options);  // also forces the next frame to repaint everything
}

void TerminalConsole::paint() {
  if (!g_taken) return;  // stopped or given back: the next resume redraws
  if (too_small_) {
    if (notice_shown_) return;
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l";
    const std::string lines[] = {
        "The window is too small.",
        "This program needs 80 columns and 25 lines;",
        "it has " + std::to_string(cols_) + " columns and " + std::to_string(rows_) + " lines.",
        "Please make it larger.",
    };
    int first_row = rows_ > 4 ? (rows_ - 4) / 2 : 0;
    for (int i = 0; i < 4 && first_row + i < rows_; ++i) {
      out += "\x1b[" + std::to_string(first_row + i + 1) + ";1H";
      out += centred(lines[i], cols_);
    }
    write_out(out);
    notice_shown_ = true;
    return;
  }
  if (has_image_) write_out(writer_.frame(last_image_));
}

void TerminalConsole::handle_signals() {
  char bytes[64];
  bool resized = false;
  bool resumed = false;
  for (;;) {
    ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == SIGWINCH) resized = true;
      if (bytes[i] == SIGCONT) resumed = true;
    }
  }
  if (g_terminate_signal != 0) shut_down(g_terminate_signal);
  if (resized || resumed) {
    update_size();
    paint();
  }
}

void TerminalConsole::read_available(int wait_ms) {
  struct pollfd fds[2] = {{g_in_fd, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
  int ready = ::poll(fds, 2, wait_ms);
  if (ready <= 0) return;  // time-out, or a signal that the pipe reports next time
  if (fds[1].revents & POLLIN) handle_signals();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[4096];
    ssize_t n = ::read(g_in_fd, buffer, sizeof buffer);
    if (n > 0) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now_ms());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      shut_down(SIGHUP);  // the terminal is gone: end as if hung up
    }
  }
}

void TerminalConsole::present(const ScreenImage& image) {
  handle_signals();
  last_image_ = image;
  has_image_ = true;
  paint();
}

int TerminalConsole::read_key(int timeout_hundredths) {
  const bool forever = timeout_hundredths < 0;
  const std::int64_t deadline = now_ms() + (forever ? 0 : timeout_hundredths * 10LL);
  for (;;) {
    handle_signals();
    std::int64_t now = now_ms();
    int code = decoder_.next(now);
    if (code == KeyDecoder::kUnmappable) {
      beep();
      continue;
    }
    // Keys typed while the screen cannot be seen are dropped rather than acted on blind.
    if (code != key::kNone && !too_small_) return code;
    if (code != key::kNone) continue;
    int wait = -1;
    if (!forever) {
      if (now >= deadline) return key::kNone;
      wait = static_cast<int>(deadline - now);
    }
    int hold = decoder_.hold_ms(now);
    if (hold >= 0 && (wait < 0 || hold < wait)) wait = hold;
    read_available(wait);
  }
}

int TerminalConsole::peek_key() {
  handle_signals();
  read_available(0);
  for (;;) {
    int code = decoder_.peek(now_ms());
    if (code == key::kNone) return code;
    // What read_key() would drop is not shown as waiting either: a caller that reads the key
    // it was shown would wait for another one.
    if (code != KeyDecoder::kUnmappable && !too_small_) return code;
    decoder_.next(now_ms());
    if (code == KeyDecoder::kUnmappable) beep();
  }
}

void TerminalConsole::beep() {
  write_out("\a");
}

}  // namespace zt
