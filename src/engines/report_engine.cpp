// The steps every report takes, in order: printer check, remember the current record, reset
// the output, position, header, details with the keyboard check, closing, footer, put back.
#include "engines/report_engine.h"

#include <set>
#include <vector>

#include "engines/waiting.h"
#include "engines/work_variables.h"
#include "services/printing/printer_status.h"
#include "services/screen/message_window.h"
#include "services/terminal/keys.h"
#include "services/text/cp437.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "services/time/monotonic_clock.h"

namespace zt {
namespace {

// What printing tells (the port map's lines, the names of files and spoolers, the system's
// error texts) is UTF-8, as the system names things; the screen shows code page 437.
std::string on_screen(std::string_view printing_text) {
  return cp437::from_utf8(printing_text);
}

// What is wrong with the port map is told in one message, once per run for as long as the
// map stays as it is, not at every report.
void report_port_map_problems(Screen& screen) {
  static std::set<std::string> told;
  const std::string message = describe_port_map_problems(load_port_map());
  if (!message.empty() && told.insert(message).second) message_window(screen, on_screen(message));
}

constexpr std::uint8_t kNoteColours = 0x70;  // black on light grey, as the rebuild notice
// The keyboard is read at most this often while records print, so that a report costs no
// system calls per record; Ctrl-Esc still stops it at once to the eye.
constexpr std::int64_t kKeyboardCheckMs = 5;
constexpr std::int64_t kRestampMs = 1000;

// The report's keyboard check: a Ctrl-Esc among the keys typed so far stops the report. The
// other keys are kept, in order, for the screens after the report: dropping them would lose
// what was typed ahead (the menu keys of the next choice, the Enter of a message). The
// printing service asks it too while it waits on a slow destination; there only a Ctrl-Esc
// typed since the last look counts.
class KeyboardWatch : public PrintingWatch {
 public:
  KeyboardWatch(Screen& screen, MonotonicClock& clock) : screen_(screen), clock_(clock) {}

  bool stop_requested() override {
    const bool stop = screen_.take_typed_key(key::kCtrlEsc);
    if (stop) stopped_ = true;
    last_check_ = clock_.now_ms();
    return stop;
  }
  // After a record, at `now` on the clock: looks at the keyboard when it has not for
  // kKeyboardCheckMs (and at the first record). Whether the report is to stop.
  bool now_and_then(std::int64_t now) {
    if (!stopped_ && (last_check_ < 0 || now - last_check_ >= kKeyboardCheckMs)) stop_requested();
    return stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  Screen& screen_;
  MonotonicClock& clock_;
  std::int64_t last_check_ = -1;
  bool stopped_ = false;
};

// The printing service asks the report's keyboard only while that report runs.
class WatchWhileRunning {
 public:
  WatchWhileRunning(PrintingService& printing, PrintingWatch& watch) : printing_(printing) {
    printing_.set_watch(&watch);
  }
  ~WatchWhileRunning() { printing_.set_watch(nullptr); }
  WatchWhileRunning(const WatchWhileRunning&) = delete;
  WatchWhileRunning& operator=(const WatchWhileRunning&) = delete;

 private:
  PrintingService& printing_;
};

// The fields of its file that a report reads: those its bands and its control break print.
// None (any field may be read) when it works values out or picks records with functions of
// its own, which may look at any field of the buffer.
std::vector<FieldRef> fields_read(const ReportSpec& spec) {
  if (spec.selected) return {};
  std::vector<FieldRef> fields;
  for (const Band* band : {&spec.header, &spec.detail, &spec.closing, &spec.footer,
                           &spec.group_header, &spec.group_footer}) {
    for (const BandField& f : band->fields) {
      if (f.value == BandValue::kComputed) return {};
      if (f.value == BandValue::kField) fields.push_back(f.field);
    }
  }
  if (spec.break_field.is_set()) fields.push_back(spec.break_field);
  return fields;
}

class ReportRun {
 public:
  ReportRun(const ReportSpec& spec, ReportContext& context)
      : spec_(spec),
        screen_(context.screen),
        printing_(context.printing),
        data_(context.data),
        keyboard_(context.screen, context.printing.clock()),
        detail_(spec.detail),
        fields_read_(fields_read(spec)) {}

  ReportOutcome run() {
    if (spec_.nothing_selected && !any_selected()) {
      screen_.show_note(spec_.nothing_selected(), kNoteColours, true);
      return ReportOutcome::kNothingSelected;
    }
    report_port_map_problems(screen_);
    // 1. The printer must be able to take output before anything is touched.
    while (READY(data_.printer_port()) == 0) {
      ACTION = 2;
      WAITING(screen_, data_);
      if (ACTION != 0) return ReportOutcome::kGaveUp;
    }
    port_ = data_.printer_port();
    // 2-3. What the caller had in the buffer comes back at the end.
    saved_position_ = data_.position();
    saved_buffer_ = data_.save_buffer();
    data_.clear_to_lowest();
    const WatchWhileRunning watched(printing_, keyboard_);
    // 4. The reset: a one-band report of a carriage return on the main report's device.
    printing_.open(spec_.names_device ? std::string_view(RPT_DEVICE) : std::string_view(), port_,
                   "");
    screen_.show_note(
        "Printing to " + on_screen(printing_.destination_text()) + "   Ctrl-Esc stops it",
        kNoteColours, false);
    screen_.present();
    printing_.print("\r");
    printing_.close("\r");
    // 5.
    data_.start(spec_.key, fields_read_);
    bool done = !read_on();
    // 6-8.
    stamp_moment(printing_.clock().now_ms());
    if (spec_.names_device && !RPT_DEVICE.starts_with("+")) {
      RPT_DEVICE.insert(0, "+");
      marked_device_ = true;
    }
    printing_.open(spec_.names_device ? std::string_view(RPT_DEVICE) : std::string_view(), port_,
                   render(spec_.header));
    count();
    const bool breaks = spec_.break_field.is_set();
    if (breaks) start_group();
    // 9.
    std::int32_t last_printed = 0;
    while (!done) {
      last_printed = data_.position();
      print(detail_);
      const std::int64_t now = printing_.clock().now_ms();
      if (keyboard_.now_and_then(now)) return stop();
      done = !read_on();
      stamp_moment(now);
      if (breaks && !done && std::string(data_.text(spec_.break_field)) != group_value_) {
        end_group(last_printed);
        start_group();
      }
    }
    // 10.
    if (breaks) end_group(last_printed);
    print(spec_.closing);
    if (keyboard_.stopped() || keyboard_.stop_requested()) return stop();
    finish();
    return keyboard_.stopped() ? ReportOutcome::kStopped : ReportOutcome::kPrinted;
  }

 private:
  // Reads records until one passes the selection (it stays in the buffer); false at the end.
  bool read_on() {
    while (data_.next()) {
      if (!spec_.selected || spec_.selected(data_)) return true;
    }
    return false;
  }

  // Whether a record of the file passes the selection; the buffer and the current record are
  // as they were afterwards.
  bool any_selected() {
    const std::int32_t position = data_.position();
    const std::string buffer = data_.save_buffer();
    data_.clear_to_lowest();
    data_.start(spec_.key, {});  // the selection may look at any field
    const bool found = read_on();
    data_.restore_buffer(buffer, position);
    return found;
  }

  // The time and date show hours and minutes: reading and formatting them again for every
  // record would cost a sixth of a large report, so they are read again once a second.
  void stamp_moment(std::int64_t now) {
    if (stamped_at_ >= 0 && now - stamped_at_ < kRestampMs) return;
    stamped_at_ = now;
    // One reading for both, so that a report started at midnight never prints the old date
    // with the new day's time.
    const ClockReading reading = screen_.clock().now();
    moment_.time = format_time_hhmm(reading.time_of_day);
    moment_.date = format_date(reading.today, DateForm::kLongYear);
  }

  std::string render(const Band& band) {
    moment_.page = RPT_PAGE;
    std::string text;
    render_band(band, data_, moment_, text);
    return text;
  }

  void print(const Band& band) { print(BandLayout(band)); }
  void print(const BandLayout& band) {
    band_text_.clear();
    moment_.page = RPT_PAGE;
    band.render(data_, moment_, band_text_);
    printing_.print(band_text_);
    count();
  }

  void count() {
    RPT_PAGE = static_cast<std::int16_t>(printing_.page());
    RPT_LINE = static_cast<std::int16_t>(printing_.line());
  }

  void start_group() {
    print(spec_.group_header);
    group_value_ = data_.text(spec_.break_field);
  }

  // The group footer prints from the group's last record; the buffer then holds the first
  // record of the next group again.
  void end_group(std::int32_t last_printed) {
    const std::int32_t next_group = data_.position();
    if (last_printed != 0) data_.reread(last_printed);
    print(spec_.group_footer);
    if (next_group != 0 && last_printed != 0) data_.reread(next_group);
  }

  ReportOutcome stop() {
    finish();
    return ReportOutcome::kStopped;
  }

  void finish() {
    if (marked_device_) RPT_DEVICE.erase(0, 1);
    moment_.page = RPT_PAGE;
    std::string footer;
    render_band(spec_.footer, data_, moment_, footer);
    printing_.close(footer);
    count();
    data_.restore_buffer(saved_buffer_, saved_position_);
    // Ending the job may wait on the destination (a spooler that has still to end), with the
    // note still telling that Ctrl-Esc stops it.
    const bool printed = printing_.finish();
    if (!printed) {
      screen_.clear_note();
      message_window(screen_, "Printing failed: " + on_screen(printing_.error()));
      return;
    }
    const std::string to = on_screen(printing_.destination_text());
    screen_.show_note(keyboard_.stopped() ? "Stopped printing to " + to : "Printed to " + to,
                      kNoteColours, true);
  }

  const ReportSpec& spec_;
  Screen& screen_;
  PrintingService& printing_;
  ReportData& data_;
  std::string port_;
  std::int32_t saved_position_ = 0;
  std::string saved_buffer_;
  bool marked_device_ = false;
  KeyboardWatch keyboard_;
  const BandLayout detail_;  // laid out once: it prints for every record
  const std::vector<FieldRef> fields_read_;
  PrintingMoment moment_;
  std::int64_t stamped_at_ = -1;
  std::string group_value_;
  std::string band_text_;
};

}  // namespace

ReportOutcome run_report(const ReportSpec& spec, ReportContext& context) {
  return ReportRun(spec, context).run();
}

PrintingService& report_printing() {
  static PrintingService printing;
  return printing;
}

}  // namespace zt
