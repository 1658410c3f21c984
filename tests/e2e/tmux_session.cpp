// The tmux driver behind TmuxSession: every operation is one tmux client command against the
// session's private socket, run without a shell so that no argument needs quoting.
#include "tests/e2e/tmux_session.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

// Drives a program in a terminal that tests can type into and read back. Public methods build tmux
// argument lists; the private `tmux` puts the session's socket in front and `run` starts the
// client, collects its output and throws when it fails. The constructor writes a configuration and
// starts the server, and the destructor kills it. No screen contents are kept between calls: each
// read captures the pane anew, and the waits repeat such reads until their condition holds or time
// runs out.
extern char** environ;

namespace zt::e2e {
namespace {

constexpr const char* kTarget = "zt:0.0";

// The environment for tmux: ours with the locale replaced, any outer tmux forgotten, and the
// home folder the session's own, so that no data folder of the user running the tests is found.
std::vector<std::string> environment_for(const std::string& locale,
                                         const std::filesystem::path& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    // Each name is matched with its equals sign, so LANGUAGE= is not taken for LANG= and passes
    // through.
    if (entry.starts_with("LC_ALL=") || entry.starts_with("LANG=") ||
        entry.starts_with("LC_CTYPE=") || entry.starts_with("TMUX=") ||
        entry.starts_with("TMUX_PANE=") || entry.starts_with("HOME=") ||
        entry.starts_with("ZORVANTE_DIR=") || entry.starts_with("XDG_DATA_HOME=")) {
      continue;
    }
    env.emplace_back(entry);
  }
  env.push_back("LC_ALL=" + locale);
  env.push_back("HOME=" + home.string());
  return env;
}

// Runs a program, returns its standard output; throws when it fails.
std::string run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // The child writes into the pipe and the parent reads it to the end. The parent must close its
  // own write end before reading, or `read` would wait for ever for an end of file.
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv;
  // The pointers refer to strings owned by `args` and `env`, which outlive the spawn; the null
  // pointer added afterwards ends the list.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid;
  int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // `posix_spawnp` returns its error number rather than setting errno, so the message is made from
  // the result.
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(spawned));
  }
  std::string output;
  char buffer[4096];
  // Reading until end of file comes before `waitpid`, because a child with more output than the
  // pipe holds would block and not exit.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    throw std::runtime_error("command failed: " + joined);
  }
  return output;
}

// tmux ends its answer with a line break; without this, "1\n" would not equal the "1" that
// `exited` compares with.
std::string trim_newline(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Display width of a UTF-8 line, counting each code point as one column.
std::size_t columns(std::string_view line) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a code point and are not counted, so a three-byte
  // box-drawing character adds one.
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

// The condition is tested before the clock, so even a zero timeout gives it one try, and a last
// sleep that passes the deadline is still followed by a test. The steady clock keeps the wait
// immune to changes of the system time.
template <class Condition>
bool poll_until(Condition condition, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

TmuxSession::TmuxSession(std::string command, Options options) : options_(std::move(options)) {
  // Must come before the session starts, since the command may look at the folder at once.
  if (options_.prepare) options_.prepare(directory_);
  socket_ = (directory_ / "tmux.sock").string();
  std::filesystem::path config = directory_ / "tmux.conf";
  // `remain-on-exit` keeps a dead pane, so its last screen and exit status can still be read. With
  // the status line off, the pane has all the rows asked for.
  std::ofstream(config) << "set -g status off\n"
                           "set -s escape-time 10\n"
                           "set -s extended-keys on\n"
                           "set -g remain-on-exit on\n"
                           "set -g history-limit 0\n"
                           "set -g default-terminal tmux-256color\n";
  tmux({"-f", config.string(), "new-session", "-d", "-s", "zt", "-x", std::to_string(options_.cols),
        "-y", std::to_string(options_.rows), "-c", directory_.string(), command});
}

TmuxSession::~TmuxSession() {
  try {
    // Runs before the members are destroyed, while the folder holding the socket still exists. An
    // exception may not leave a destructor, so a failed command is dropped.
    tmux({"kill-server"});
  } catch (const std::exception&) {
    // The server may be gone already.
  }
}

std::string TmuxSession::tmux(std::vector<std::string> args) const {
  args.insert(args.begin(), {"tmux", "-S", socket_});
  return run(args, environment_for(options_.locale, home_.path()));
}

void TmuxSession::send_keys(std::initializer_list<std::string_view> names) {
  // A lone Esc is told from the start of a key sequence by the quiet after it, as a person's
  // next key comes later: whatever follows an Escape is sent after such a pause.
  std::vector<std::string> args = {"send-keys", "-t", kTarget};
  for (auto name : names) {
    args.emplace_back(name);
    if (name == "Escape") {
      tmux(args);
      // Cuts the list back to `send-keys -t <target>`. For Down, Escape, Enter, the first command
      // sends Down and Escape, and Enter goes out alone after the pause.
      args.resize(3);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // Nothing is left to send when the last name was Escape.
  if (args.size() > 3) tmux(args);
}

void TmuxSession::send_text(std::string_view text) {
  tmux({"send-keys", "-t", kTarget, "-l", std::string(text)});
}

void TmuxSession::send_bytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", kTarget, "-H"};
  // Taken as unsigned, so byte 0xE9 becomes "e9" and is not sign-extended to eight digits.
  for (unsigned char byte : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    args.emplace_back(hex);
  }
  tmux(args);
}

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", "zt", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::lines() const {
  std::string text = tmux({"capture-pane", "-p", "-t", kTarget});
  // Asked of tmux each time, because `resize` may have changed the width since the start.
  int width = std::stoi(format("#{pane_width}"));
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::size_t used = columns(line);
    // Padding goes by columns, not bytes: a line holding only a two-byte letter gets 79 blanks on
    // an 80-column pane.
    if (used < static_cast<std::size_t>(width)) line.append(width - used, ' ');
    result.push_back(std::move(line));
    // Steps over the line break. With "ab\ncd\n" the start moves 0, 3, 6 and stops at the size, so
    // the final break adds no empty line.
    start = end + 1;
  }
  return result;
}

std::vector<std::string> TmuxSession::styled_lines() const {
  const std::string text = tmux({"capture-pane", "-p", "-e", "-t", kTarget});
  std::vector<std::string> result;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

std::string TmuxSession::screen() const {
  std::string joined;
  for (const auto& line : lines()) joined += line + "\n";
  return joined;
}

std::string TmuxSession::text(int row, int col, int width) const {
  auto all = lines();
  if (row < 1 || row > static_cast<int>(all.size())) return {};
  const std::string& line = all[row - 1];
  std::string out;
  int column = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto byte = static_cast<unsigned char>(line[i]);
    // Only the first byte of a code point moves the column on; its other bytes share that column
    // and are copied or left out with it. Column 3 and width 2 take columns 3 and 4.
    if ((byte & 0xC0) != 0x80) ++column;
    if (column >= col && column < col + width) out += line[i];
  }
  return out;
}

bool TmuxSession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) const {
  return poll_until([&] { return screen().find(text) != std::string::npos; }, timeout);
}

bool TmuxSession::wait_for_text_gone(std::string_view text,
                                     std::chrono::milliseconds timeout) const {
  return poll_until([&] { return screen().find(text) == std::string::npos; }, timeout);
}

std::string TmuxSession::format(std::string_view format_string) const {
  return trim_newline(tmux({"display-message", "-p", "-t", kTarget, std::string(format_string)}));
}

bool TmuxSession::exited() const {
  return format("#{pane_dead}") == "1";
}

bool TmuxSession::wait_for_exit(std::chrono::milliseconds timeout) const {
  return poll_until([&] { return exited(); }, timeout);
}

int TmuxSession::exit_status() const {
  std::string status = format("#{pane_dead_status}");
  // The value is empty while the program still runs, which gives -1 instead of a failed
  // conversion.
  return status.empty() ? -1 : std::stoi(status);
}

bool TmuxSession::alternate_screen() const {
  return format("#{alternate_on}") == "1";
}

}  // namespace zt::e2e
