// The console on a real terminal: raw keyboard input through KeyDecoder, output through
// AnsiWriter, and a terminal that is always left as it was found, whatever way the run ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "services/terminal/ansi_writer.h"
#include "services/terminal/console.h"
#include "services/terminal/key_decoder.h"

namespace zt {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal on standard input and output: raw mode, the alternate screen and
  // the extended key reports. Throws std::runtime_error, the terminal untouched, when either is
  // not a terminal, its type (TERM) cannot move the cursor, or another TerminalConsole is alive.
  // With NO_COLOR set and not empty, the screens go out without colour.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const ScreenImage& image) override;
  int read_key(int timeout_hundredths = -1) override;
  int peek_key() override;
  void beep() override;
  void set_paste_limit(int characters) override { decoder_.set_paste_limit(characters); }

  // Gives the terminal back now (also done by the destructor and at exit); idempotent.
  void restore();

  // Called once when the run is ended from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1
  // and every other signal whose default ends a program, or the terminal going away), after
  // the terminal is restored and before the process exits; the application closes its data
  // files here. SIGXFSZ and SIGPIPE are ignored while the console lives: the write fails.
  static void set_shutdown_hook(std::function<void()> hook);

 private:
  void handle_signals();
  void read_available(int wait_ms);
  void update_size();
  void paint();
  void write_out(std::string_view bytes);
  [[noreturn]] void shut_down(int signal_number);

  bool utf8_;
  AnsiWriter writer_;
  KeyDecoder decoder_;
  ScreenImage last_image_;
  bool has_image_ = false;
  int rows_ = 25;
  int cols_ = 80;
  bool too_small_ = false;
  bool notice_shown_ = false;
};

namespace terminal {

// Whether the locale of the environment (LC_ALL, LC_CTYPE, LANG) uses UTF-8.
bool locale_is_utf8();

// Whether a terminal of type $TERM `term` shows 16 colours (SGR 90-97 and 100-107);
// the old 8-colour types get bold for bright foregrounds instead.
bool has_16_colors(std::string_view term);

// Whether the user asks for no colour: NO_COLOR (its value `no_color`, null when unset) is set
// and not empty.
bool colour_refused(const char* no_color);

// The byte sequences that set up and give back the terminal, in the order they are sent.
std::string_view setup_sequence();
std::string_view restore_sequence();

}  // namespace terminal
}  // namespace zt
