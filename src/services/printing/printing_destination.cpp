// The destinations of print jobs and their watched waits: non-blocking writes with a poll of
// one slice at a time, the serial line's output queue watched as it drains, the spooler's end
// watched through a process descriptor, and the spooler's process group ended when it must.
#include "services/printing/printing_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace zt {
namespace {

// A reader that goes away must show up as a write error, not end this program. The signal is
// ignored while any job is open and put back as it was afterwards.
class PipeSignalGuard {
 public:
  void ignore() {
    if (saved_) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved_ = ::sigaction(SIGPIPE, &ignore, &previous_) == 0;
  }
  void restore() {
    if (saved_) ::sigaction(SIGPIPE, &previous_, nullptr);
    saved_ = false;
  }

 private:
  struct sigaction previous_ {};
  bool saved_ = false;
};
PipeSignalGuard pipe_signal;

std::string seconds(std::int64_t ms) {
  return std::to_string((ms + 999) / 1000) + " s";
}

}  // namespace

std::string PrintDestination::start(const PortDestination& destination, bool append) {
  program_ = destination.path;
  pipe_signal.ignore();
  switch (destination.kind) {
    case DestinationKind::kFile:
      fd_ = ::open(
          destination.path.c_str(),
          O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC),
          0666);
      break;
    case DestinationKind::kDevice:
      // Never waits for a carrier or a reader: a device that cannot take output now says so.
      fd_ = ::open(destination.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ >= 0) make_tty_raw();
      break;
    case DestinationKind::kSpool:
      return start_spooler(destination);
  }
  if (fd_ < 0) return destination.path + ": " + std::strerror(errno);
  return {};
}

// A serial line would otherwise turn each line feed into CR LF; the listing's bytes go as they
// are. The line's own settings come back when the job ends.
void PrintDestination::make_tty_raw() {
  if (!::isatty(fd_) || ::tcgetattr(fd_, &tty_) != 0) return;
  tty_saved_ = true;
  termios raw = tty_;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(fd_, TCSANOW, &raw);
}

std::string PrintDestination::start_spooler(const PortDestination& destination) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  // Only this end: the spooler's standard input stays an ordinary blocking one.
  ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  // Its messages ("request id is ...") would land on the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Signals this program ignores (SIGPIPE, SIGXFSZ) would stay ignored across the exec.
  sigset_t every_signal, none;
  sigfillset(&every_signal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &every_signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  // A group of its own, so that ending it reaches whatever it started to do the printing.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> words{destination.path};
  words.insert(words.end(), destination.args.begin(), destination.args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, destination.path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_fds[0]);
  if (spawned != 0) {
    ::close(pipe_fds[1]);
    return destination.path + ": " + std::strerror(spawned);
  }
  pid_ = pid;
  pid_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  fd_ = pipe_fds[1];
  return {};
}

bool PrintDestination::asked_to_stop() {
  if (!stopped_ && pace_.watch != nullptr && pace_.watch->stop_requested()) stopped_ = true;
  return stopped_;
}

bool PrintDestination::pause(int fd, short events, std::int64_t until) {
  const std::int64_t left = std::max<std::int64_t>(until - now(), 0);
  const int wait = static_cast<int>(std::min<std::int64_t>(pace_.limits.slice_ms, left));
  if (fd < 0) {
    ::poll(nullptr, 0, wait);
    return false;
  }
  pollfd watched{fd, events, 0};
  return ::poll(&watched, 1, wait) > 0;
}

std::string PrintDestination::write(std::string_view bytes) {
  std::int64_t last_taken = now();
  bool said_ready = false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      last_taken = now();
      said_ready = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (asked_to_stop()) return {};
      const std::int64_t give_up = last_taken + pace_.limits.no_data_ms;
      if (now() >= give_up) {
        hung_ = true;
        return "the printer accepts no data";
      }
      // A driver without a poll of its own says "ready" at once: wait the slice out instead.
      if (said_ready) refused_after_ready_ = true;
      said_ready = pause(refused_after_ready_ ? -1 : fd_, POLLOUT, give_up);
      continue;
    }
    return program_ + ": " + std::strerror(n < 0 ? errno : EIO);
  }
  return {};
}

// The bytes a serial line still holds go out before its settings are put back.
std::string PrintDestination::drain_line() {
  int queued = 0;
  int last_queued = -1;
  std::int64_t last_change = now();
  while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) {
    if (asked_to_stop()) return {};
    if (queued != last_queued) {
      last_queued = queued;
      last_change = now();
    } else if (now() - last_change >= pace_.limits.no_data_ms) {
      hung_ = true;
      return "the printer accepts no data";
    }
    pause(-1, 0, last_change + pace_.limits.no_data_ms);
  }
  return {};
}

void PrintDestination::close_descriptor(bool discard) {
  if (fd_ < 0) return;
  if (tty_saved_) {
    if (discard) ::tcflush(fd_, TCOFLUSH);
    ::tcsetattr(fd_, TCSANOW, &tty_);
    tty_saved_ = false;
  }
  ::close(fd_);
  fd_ = -1;
}

std::string PrintDestination::end() {
  std::string problem;
  if (fd_ >= 0) {
    if (tty_saved_) problem = drain_line();
    if (stopped_ || hung_) {
      close_descriptor(true);
    } else {
      if (tty_saved_) {
        ::tcsetattr(fd_, TCSANOW, &tty_);
        tty_saved_ = false;
      }
      // A file's last write can still fail here (a full disk over the network).
      if (::close(fd_) != 0 && pid_ < 0 && problem.empty())
        problem = program_ + ": " + std::strerror(errno);
      fd_ = -1;
    }
  }
  if (pid_ > 0) {
    if (stopped_ || hung_) {
      terminate_spooler();
    } else if (std::string spooler = wait_for_spooler(); problem.empty()) {
      problem = std::move(spooler);
    }
  }
  pipe_signal.restore();
  return problem;
}

void PrintDestination::abandon() {
  close_descriptor(true);
  terminate_spooler();
  pipe_signal.restore();
}

std::string PrintDestination::wait_for_spooler() {
  const std::int64_t deadline = now() + pace_.limits.spooler_end_ms;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped(status);
      break;
    }
    if (done < 0 && errno != EINTR) {  // reaped by someone else: nothing more to learn
      reaped(0);
      return {};
    }
    if (asked_to_stop()) {
      terminate_spooler();
      return {};
    }
    if (now() >= deadline) {
      terminate_spooler();
      return program_ + " did not end within " + seconds(pace_.limits.spooler_end_ms) +
             " of the listing";
    }
    pause(pid_fd_, POLLIN, deadline);
  }
  if (WIFEXITED(exit_status_) && WEXITSTATUS(exit_status_) != 0)
    return program_ + " exit status " + std::to_string(WEXITSTATUS(exit_status_));
  if (WIFSIGNALED(exit_status_))
    return program_ + " killed by signal " + std::to_string(WTERMSIG(exit_status_));
  return {};
}

// The spooler is only looked at (WNOWAIT) until the end: while it is not reaped its process
// group cannot be taken by another program, so signalling the group never hits a stranger.
void PrintDestination::terminate_spooler() {
  if (pid_ <= 0) return;
  const auto has_ended = [this](int options) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT | options) < 0) {
      if (errno != EINTR) return true;  // no such child any more
    }
    return info.si_pid == pid_;
  };
  ::kill(-pid_, SIGTERM);
  const std::int64_t deadline = now() + pace_.limits.kill_grace_ms;
  while (!has_ended(WNOHANG)) {
    if (now() >= deadline) {
      ::kill(-pid_, SIGKILL);
      has_ended(0);
      break;
    }
    pause(pid_fd_, POLLIN, deadline);
  }
  // What it started in its group goes with it.
  ::kill(-pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped(status);
}

void PrintDestination::reaped(int status) {
  exit_status_ = status;
  pid_ = -1;
  if (pid_fd_ >= 0) ::close(pid_fd_);
  pid_fd_ = -1;
}

}  // namespace zt
