// Runs a program in a private, detached tmux server (80x25 by default, its own socket, a fresh
// temporary working directory, a home folder of its own) so that end-to-end tests can type at
// it and read its screen, and never touch the folders of the user who runs them.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_directory.h"

namespace zt::e2e {

class TmuxSession {
 public:
  struct Options {
    int cols = 80;
    int rows = 25;
    // Locale of the program; the terminal type tmux announces is its own ("tmux-256color").
    std::string locale = "C.UTF-8";
    // Runs on the working directory before the command starts: a help file placed there makes
    // it the program's data folder, as a folder with records is.
    std::function<void(const std::filesystem::path&)> prepare = {};
  };

  // Starts `command` (a shell command line) in a new session, working directory directory(),
  // HOME home(), without ZORVANTE_DIR and XDG_DATA_HOME. Throws std::runtime_error when tmux
  // cannot be started.
  explicit TmuxSession(std::string command) : TmuxSession(std::move(command), Options{}) {}
  TmuxSession(std::string command, Options options);
  // Kills the server and removes the working directory and the home folder.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  // The HOME of everything the session runs: a folder of its own, empty at the start.
  const std::filesystem::path& home() const { return home_.path(); }

  // tmux key names as `send-keys` takes them: "Down", "Enter", "C-q", "F1", "Escape".
  void send_keys(std::initializer_list<std::string_view> names);
  // Text typed literally (send-keys -l).
  void send_text(std::string_view text);
  // Raw bytes delivered unchanged (send-keys -H): the way to send chords such as CSI 13;5u.
  void send_bytes(std::string_view bytes);
  // Resizes the window (and so the pane) as a user dragging the terminal would.
  void resize(int cols, int rows);

  // The pane as text lines (UTF-8), each padded with blanks to the pane width.
  std::vector<std::string> lines() const;
  std::string screen() const;  // lines() joined with '\n'
  // The pane's lines with the SGR sequences that give their cells' looks, as tmux keeps them
  // (capture-pane -e): each sequence says what changes from the cell before.
  std::vector<std::string> styled_lines() const;
  // `width` columns of row `row` from column `col`, both counted from 1 as on the headless console.
  std::string text(int row, int col, int width) const;
  // Waits until `text` appears anywhere on the pane; false after `timeout`.
  bool wait_for_text(std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Waits until `text` is no longer on the pane.
  bool wait_for_text_gone(std::string_view text,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // A tmux format evaluated for the pane, e.g. "#{alternate_on}" or "#{cursor_x}".
  std::string format(std::string_view format_string) const;
  // Whether the program has ended (the pane stays for inspection), and its exit status.
  bool exited() const;
  bool wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  int exit_status() const;
  // Whether the pane is still on the alternate screen (false once a program restored it).
  bool alternate_screen() const;

 private:
  std::string tmux(std::vector<std::string> args) const;

  Options options_;
  TempDirectory temp_;
  std::filesystem::path directory_ = temp_.path();
  TempDirectory home_;
  std::string socket_;
};

}  // namespace zt::e2e
