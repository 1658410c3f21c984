// Report output jobs: the gathering buffer, "+" continuation, starting anew, and what becomes
// of a job whose destination fails or that the user stops.
#include "services/printing/printing.h"

#include <algorithm>
#include <cstring>

namespace zt {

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
  // memchr leaps over the long runs between line ends; a byte-by-byte count was a tenth of a
  // large report's time.
  int lines = 0;
  const char* end = band.data() + band.size();
  for (const char* at = band.data(); at < end; ++at, ++lines) {
    at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (at == nullptr) break;
  }
  return lines;
}

PrintingService::PrintingService(MonotonicClock& clock, PrintingLimits limits)
    : pace_{clock, limits, nullptr} {}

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
    destination_text_ = port->text() + " (" + destination.describe() + ")";
  } else if (!name.empty()) {
    destination = {DestinationKind::kFile, std::string(name), {}};
    destination_text_ = name;
  } else {
    // No port at all (settings never chosen): nothing can take the output.
    destination = {DestinationKind::kDevice, "", {}};
    destination_text_ = "no printer port";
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
  stopped_ = false;
  error_.clear();
}

void PrintingService::flush() {
  if (failed_) {
    buffer_.clear();
    return;
  }
  if (!sink_) {
    sink_ = std::make_unique<PrintDestination>(pace_);
    committed_ = true;
    if (destination_.path.empty()) return fail("no printer port chosen");
    if (std::string problem = sink_->start(destination_, append_); !problem.empty()) {
      return fail(std::move(problem));
    }
  }
  if (buffer_.empty()) return;
  ++writes_;
  std::string problem = sink_->write(buffer_);
  buffer_.clear();
  if (sink_->stopped()) {
    // Ctrl-Esc while the destination held the job up: nothing more goes to it.
    stopped_ = failed_ = true;
    sink_->abandon();
  } else if (!problem.empty()) {
    if (sink_->hung()) sink_->abandon();
    fail(std::move(problem));
  }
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
    if (sink_->stopped()) stopped_ = true;
    sink_.reset();
  }
  have_job_ = false;
  committed_ = false;
  return error_.empty();
}

}  // namespace zt
