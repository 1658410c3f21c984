// The printing service: report output to a printer port's destination (file, device, spooler)
// as one job per report, gathered into large blocks rather than a write per band.
//
// A report opens an output (its page header prints), prints bands and closes it (its page
// footer prints). Opening a device named with a leading "+" continues the output already
// started; without it the output starts anew, replacing what an earlier open of the same job
// sent. The destination sees one job: a file is truncated (or appended to, for a "+" open with
// nothing started), a spooler is run once and fed the whole listing. finish() ends the job.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "services/printer_port.h"

namespace zt {

class PrintingService {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  PrintingService();
  ~PrintingService();  // finishes a job still open
  PrintingService(const PrintingService&) = delete;
  PrintingService& operator=(const PrintingService&) = delete;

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
  // Malformed PORTS.MAP lines seen at the last open, one described problem each.
  const std::vector<std::string>& map_problems() const { return map_problems_; }
  // Writes made to destinations since this service was made (block writes, not bands).
  std::size_t writes() const { return writes_; }

  class Sink;

 private:
  void start_job(const PortDestination& destination, bool append);
  void flush();
  void fail(std::string why);

  std::unique_ptr<Sink> sink_;  // the destination, opened at the first flush
  PortDestination destination_;
  bool have_job_ = false;
  bool append_ = false;
  bool committed_ = false;  // bytes have reached the destination
  bool failed_ = false;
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
