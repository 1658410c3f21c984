// The printing room (services/printing/): the printer port map, the ports' status with READY,
// and the printing service that sends reports to the destination of a port. It uses the time
// room's monotonic clock for its time limits and never the terminal or the screen: a watch handed
// from above looks at the keyboard, and the report engine shows what printing reports.
//
// The printing service: report output to a printer port's destination (file, device, spooler)
// as one job per report, gathered into large blocks rather than a write per band.
//
// A report opens an output (its page header prints), prints bands and closes it (its page
// footer prints). Opening a device named with a leading "+" continues the output already
// started; without it the output starts anew, replacing what an earlier open of the same job
// sent. The destination sees one job: a file is truncated (or appended to, for a "+" open with
// nothing started), a spooler is run once and fed the whole listing. finish() ends the job.
//
// A destination that is slow never freezes the program: every wait on it is watched (the
// watch from above reports a Ctrl-Esc) and bounded by the limits. Ctrl-Esc while the service
// waits abandons the job (a spooler is terminated); so does a destination that takes nothing
// for the limit, which is a failure.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/printing/printer_port.h"
#include "services/printing/printing_destination.h"
#include "services/time/monotonic_clock.h"

namespace zt {

class PrintingService {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  explicit PrintingService(MonotonicClock& clock = system_monotonic_clock(),
                           PrintingLimits limits = {});
  ~PrintingService();  // finishes a job still open
  PrintingService(const PrintingService&) = delete;
  PrintingService& operator=(const PrintingService&) = delete;

  // Who is asked about Ctrl-Esc while the service waits; nullptr for no one.
  void set_watch(PrintingWatch* watch) { pace_.watch = watch; }
  MonotonicClock& clock() { return pace_.clock; }

  // Opens a report output and prints `header`. `device` without its "+" names a port word
  // (LPT1, COM2, PRN ...) or a file in the working directory; blank means `printer_port`, the
  // port of the settings. Ports resolve through PORTS.MAP, read at each open.
  void open(std::string_view device, std::string_view printer_port, std::string_view header);
  void print(std::string_view band);
  void close(std::string_view footer);
  // Delivers what is gathered and ends the job at its destination (closes the file or device,
  // waits for the spooler). False when any part of the job failed; error() says what.
  bool finish();

  // Counters of the output open last: page 1 once opened; the line after the last one printed.
  int page() const { return page_; }
  int line() const { return line_; }
  // What went wrong in the current or last job ("" when nothing did).
  const std::string& error() const { return error_; }
  // The current or last job was abandoned at a Ctrl-Esc while the service waited on it.
  bool stopped() const { return stopped_; }
  // Where the output open last goes: "LPT1 (LPT1.PRN)", "LPT3 (/usr/bin/lp -d office)", or
  // the file it names.
  const std::string& destination_text() const { return destination_text_; }
  // Malformed PORTS.MAP lines seen at the last open, one described problem each.
  const std::vector<std::string>& map_problems() const { return map_problems_; }
  // Writes made to destinations since this service was made (block writes, not bands).
  std::size_t writes() const { return writes_; }

 private:
  void start_job(const PortDestination& destination, bool append);
  void flush();
  void fail(std::string why);

  PrintingPace pace_;
  std::unique_ptr<PrintDestination> sink_;  // the destination, opened at the first flush
  PortDestination destination_;
  std::string destination_text_;
  bool have_job_ = false;
  bool append_ = false;
  bool committed_ = false;  // bytes have reached the destination
  bool failed_ = false;     // the rest of the job is dropped
  bool stopped_ = false;
  std::string buffer_;
  std::string error_;
  std::vector<std::string> map_problems_;
  int page_ = 0;
  int line_ = 0;
  std::size_t writes_ = 0;
};

// Number of lines a band prints: its line feeds.
int band_lines(std::string_view band);

}  // namespace zt
