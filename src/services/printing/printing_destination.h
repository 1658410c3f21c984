// One open destination of a print job (a file, a device node, or a spooler fed through a pipe)
// and every wait on it: writes that the destination is slow to take, a serial line draining,
// a spooler ending. Each wait is cut into slices between which the keyboard is asked whether
// the user wants to stop, and is bounded by the time limits of the printing service.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "services/printing/printer_port.h"
#include "services/time/monotonic_clock.h"

namespace zt {

// Asked while printing waits on its destination: whether the user typed Ctrl-Esc since the
// last time. Called at least once per slice of every such wait.
class PrintingWatch {
 public:
  virtual ~PrintingWatch() = default;
  virtual bool stop_requested() = 0;
};

struct PrintingLimits {
  std::int64_t no_data_ms = 30'000;      // a destination that takes no byte this long has failed
  std::int64_t spooler_end_ms = 30'000;  // a spooler given the whole listing must end by then
  std::int64_t kill_grace_ms = 1'000;    // between SIGTERM and SIGKILL to a spooler ended by us
  int slice_ms = 10;                     // the longest wait between two looks at the keyboard
};

// What the waits run on; owned by the printing service, which may change the watch.
struct PrintingPace {
  MonotonicClock& clock;
  PrintingLimits limits;
  PrintingWatch* watch = nullptr;
};

class PrintDestination {
 public:
  explicit PrintDestination(PrintingPace& pace) : pace_(pace) {}
  ~PrintDestination() { abandon(); }
  PrintDestination(const PrintDestination&) = delete;
  PrintDestination& operator=(const PrintDestination&) = delete;

  // Opens the destination without blocking; "" on success, else why not.
  std::string start(const PortDestination& destination, bool append);
  // Writes all of `bytes`; "" when they went out or the user stopped (stopped() tells), else
  // the problem. A destination that took nothing for the limit is hung().
  std::string write(std::string_view bytes);
  // Ends the job as it should end: the line drained, the spooler waited for and its exit
  // status checked. "" or the problem; a Ctrl-Esc meanwhile ends it as abandon() does.
  std::string end();
  // Ends the job at once: output not yet sent is dropped, a spooler is terminated (SIGTERM,
  // SIGKILL after the grace) with what it has read. Nothing happens when nothing is open.
  void abandon();

  bool stopped() const { return stopped_; }
  bool hung() const { return hung_; }

 private:
  std::string start_spooler(const PortDestination& destination);
  void make_tty_raw();
  bool asked_to_stop();
  std::int64_t now() { return pace_.clock.now_ms(); }
  // Waits up to one slice (less when `until` comes sooner) for `fd` to be ready for `events`
  // (just the time with no `fd`); whether it said it is.
  bool pause(int fd, short events, std::int64_t until);
  std::string drain_line();
  std::string wait_for_spooler();
  void terminate_spooler();
  void reaped(int status);
  void close_descriptor(bool discard);

  PrintingPace& pace_;
  int fd_ = -1;
  pid_t pid_ = -1;
  int pid_fd_ = -1;  // readable once the spooler has ended
  int exit_status_ = 0;
  std::string program_;
  termios tty_{};
  bool tty_saved_ = false;
  bool refused_after_ready_ = false;  // a device said ready and still took nothing
  bool stopped_ = false;
  bool hung_ = false;
};

}  // namespace zt
