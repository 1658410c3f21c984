// The report engine: every printed listing is a ReportSpec of data (file order, bands, device,
// selection, control break) run by run_report(), which holds the behaviour they share: the
// printer check with WAITING, the output reset, header / details / closing / footer, the
// keyboard check after each record (Ctrl-Esc stops), and the file's current record put back.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/field_ref.h"
#include "engines/report_band.h"
#include "services/printing/printing.h"
#include "services/screen/screen.h"

namespace zt {

// What a report needs of its file and of the settings. The program's implementation works on
// the record-file service; tests give a table.
class ReportData : public BandSource {
 public:
  // The report's file. position() identifies the record in the buffer (0: none).
  virtual std::int32_t position() = 0;
  virtual void clear_to_lowest() = 0;
  // Positions at the start of the key order. The reads that follow need fill only `fields`
  // of the buffer, the fields the report prints; none listed: it may look at any field.
  virtual void start(const KeyRef& key, std::span<const FieldRef> fields) = 0;
  // Reads the next record in key order into the buffer; false at the end of the file.
  virtual bool next() = 0;
  // Reads the record back into the buffer so that next() goes on after it.
  virtual void reread(std::int32_t position) = 0;
  // The buffer as a whole, to put back exactly what the caller had.
  virtual std::string save_buffer() = 0;
  virtual void restore_buffer(const std::string& saved, std::int32_t position) = 0;

  // The settings record: its printer port, and rewriting it unchanged (WAITING's Enter);
  // the service's error text when the rewrite fails, "" when it did not.
  virtual std::string printer_port() = 0;
  virtual std::string rewrite_settings() = 0;
  // The settings' history date as stored (m/dd/yyyy), for reports that leave out what was
  // finished on or before it; blank when there is no settings record.
  virtual std::string history_date() { return {}; }
};

struct ReportSpec {
  KeyRef key;
  // Names the shared RPT_DEVICE as its device (marked with "+" while it prints); otherwise the
  // report names no device and its output starts anew at the settings' printer.
  bool names_device = false;
  Band header;
  Band detail;
  Band closing = kCarriageReturnBand;
  Band footer = kCarriageReturnBand;
  // A record that fails the selection is skipped without printing.
  bool (*selected)(ReportData& data) = nullptr;
  // Control break: a group header at the start and whenever the break field's text changes
  // (compared exactly), a group footer at the end of each group.
  FieldRef break_field = {};
  Band group_header = {};
  Band group_footer = kCarriageReturnBand;
  // A report that picks a few records from many (one city's) can say that none passes its
  // selection instead of printing an empty listing: the text this returns is shown on the
  // bottom row until the next key, and nothing is printed, the printer not even asked for.
  // Null: an empty selection prints the header, the closing band and the footer.
  std::string (*nothing_selected)() = nullptr;
};

enum class ReportOutcome {
  kPrinted,          // to the end
  kGaveUp,           // Esc at the printer-not-ready prompt: nothing printed
  kStopped,          // Ctrl-Esc while printing: the footer printed, the closing band not
  kNothingSelected,  // no record passed the selection and the report said so instead
};

// What a report runs on. The program's default uses the installed screen, its clock and the
// run's printing service.
struct ReportContext {
  Screen& screen;
  PrintingService& printing;
  ReportData& data;
};

ReportOutcome run_report(const ReportSpec& spec, ReportContext& context);

// The printing service of the run, shared by every report.
PrintingService& report_printing();

}  // namespace zt
