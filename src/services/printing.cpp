// Report output jobs: the gathering buffer, "+" continuation, and the three destinations
// (a file, a device node, a spooler program fed through a pipe).
#include "services/printing.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace zt {

// One open destination: a descriptor to write the job to and, for a spooler, its process.
class PrintingService::Sink {
 public:
  ~Sink() { end(); }

  // Opens the destination; an empty text on success, else why not.
  std::string start(const PortDestination& destination, bool append) {
    program_ = destination.path;
    switch (destination.kind) {
      case DestinationKind::kFile:
        fd_ = ::open(destination.path.c_str(),
                     O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
        break;
      case DestinationKind::kDevice:
        fd_ = ::open(destination.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0) make_tty_raw();
        break;
      case DestinationKind::kSpool:
        return start_spooler(destination);
    }
    if (fd_ < 0) return destination.path + ": " + std::strerror(errno);
    return {};
  }

  std::string write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return program_ + ": " + std::strerror(n < 0 ? errno : EIO);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  }

  // Closes the destination; for a spooler, waits for it and checks how it ended.
  std::string end() {
    std::string problem;
    if (fd_ >= 0) {
      if (tty_saved_) tcsetattr(fd_, TCSADRAIN, &tty_);
      if (::close(fd_) != 0 && pid_ < 0) problem = program_ + ": " + std::strerror(errno);
      fd_ = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
      if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        problem = program_ + " exit status " + std::to_string(WEXITSTATUS(status));
      } else if (WIFSIGNALED(status)) {
        problem = program_ + " killed by signal " + std::to_string(WTERMSIG(status));
      }
    }
    if (pipe_signal_saved_) {
      sigaction(SIGPIPE, &previous_pipe_action_, nullptr);
      pipe_signal_saved_ = false;
    }
    return problem;
  }

 private:
  // A serial line would otherwise turn each line feed into CR LF; the listing's bytes go as
  // they are. The line's own settings come back when the job ends.
  void make_tty_raw() {
    if (!isatty(fd_) || tcgetattr(fd_, &tty_) != 0) return;
    tty_saved_ = true;
    termios raw = tty_;
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(fd_, TCSADRAIN, &raw);
  }

  std::string start_spooler(const PortDestination& destination) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
    // A spooler that quits early must show up as its exit status, not end this program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous_pipe_action_);
    pipe_signal_saved_ = true;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    // Its messages ("request id is ...") would land on the screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words{destination.path};
    words.insert(words.end(), destination.args.begin(), destination.args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, destination.path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe_fds[0]);
    if (spawned != 0) {
      ::close(pipe_fds[1]);
      return destination.path + ": " + std::strerror(spawned);
    }
    pid_ = pid;
    fd_ = pipe_fds[1];
    return {};
  }

  int fd_ = -1;
  pid_t pid_ = -1;
  std::string program_;
  termios tty_{};
  bool tty_saved_ = false;
  struct sigaction previous_pipe_action_ {};
  bool pipe_signal_saved_ = false;
};

namespace {

bool is_blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string_view trim_right(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

int band_lines(std::string_view band) {
  return static_cast<int>(std::count(band.begin(), band.end(), '\n'));
}

PrintingService::PrintingService() = default;

PrintingService::~PrintingService() {
  if (have_job_) finish();
}

void PrintingService::open(std::string_view device, std::string_view printer_port,
                           std::string_view header) {
  const bool append = device.starts_with("+");
  if (append) device.remove_prefix(1);
  const std::string_view name = trim_right(is_blank(device) ? printer_port : device);

  const PortMap map = load_port_map();
  map_problems_.clear();
  for (const PortMapProblem& problem : map.problems) map_problems_.push_back(problem.describe());
  PortDestination destination;
  if (const std::optional<PortName> port = parse_port_name(name)) {
    destination = resolve_port(map, *port);
  } else if (!name.empty()) {
    destination = {DestinationKind::kFile, std::string(name), {}};
  } else {
    // No port at all (settings never chosen): nothing can take the output.
    destination = {DestinationKind::kDevice, "", {}};
  }

  if (!(append && have_job_ && destination == destination_)) start_job(destination, append);
  page_ = 1;
  line_ = band_lines(header) + 1;
  buffer_.append(header);
  if (buffer_.size() >= kBlockBytes) flush();
}

void PrintingService::print(std::string_view band) {
  if (!have_job_) return;
  line_ += band_lines(band);
  buffer_.append(band);
  if (buffer_.size() >= kBlockBytes) flush();
}

void PrintingService::close(std::string_view footer) {
  print(footer);
}

void PrintingService::start_job(const PortDestination& destination, bool append) {
  // Starting anew replaces what the job held while none of it has gone out; once it has, the
  // earlier output is ended as it stands and the new one starts its own job.
  if (have_job_ && committed_) finish();
  buffer_.clear();
  sink_.reset();
  destination_ = destination;
  append_ = append;
  have_job_ = true;
  committed_ = false;
  failed_ = false;
  error_.clear();
}

void PrintingService::flush() {
  if (failed_) {
    buffer_.clear();
    return;
  }
  if (!sink_) {
    sink_ = std::make_unique<Sink>();
    committed_ = true;
    if (destination_.path.empty()) return fail("no printer port chosen");
    if (std::string problem = sink_->start(destination_, append_); !problem.empty()) {
      return fail(std::move(problem));
    }
  }
  if (buffer_.empty()) return;
  ++writes_;
  if (std::string problem = sink_->write(buffer_); !problem.empty())
    return fail(std::move(problem));
  buffer_.clear();
}

void PrintingService::fail(std::string why) {
  // The rest of the job is dropped; the report goes on to its end as it would on paper.
  failed_ = true;
  buffer_.clear();
  if (error_.empty()) error_ = std::move(why);
}

bool PrintingService::finish() {
  if (!have_job_) return error_.empty();
  flush();
  if (sink_) {
    if (std::string problem = sink_->end(); !problem.empty() && error_.empty()) error_ = problem;
    sink_.reset();
  }
  have_job_ = false;
  committed_ = false;
  return error_.empty();
}

}  // namespace zt
