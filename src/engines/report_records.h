// A report's file and the settings as the record-file service holds them: the ReportData the
// report procedures of the program run on.
#pragma once

#include <vector>

#include "data/field_ref.h"
#include "data/record_buffer.h"
#include "engines/report_engine.h"

namespace zt {

class RecordReportData : public ReportData {
 public:
  explicit RecordReportData(FileId file);
  ~RecordReportData() override;
  RecordReportData(const RecordReportData&) = delete;
  RecordReportData& operator=(const RecordReportData&) = delete;

  std::string_view text(const FieldRef& field) override;
  double number(const FieldRef& field) override;
  std::optional<ExactNumber> exact(const FieldRef& field) override;
  std::int32_t position() override;
  void clear_to_lowest() override;
  void start(const KeyRef& key, std::span<const FieldRef> fields) override;
  bool next() override;
  void reread(std::int32_t position) override;
  std::string save_buffer() override;
  void restore_buffer(const std::string& saved, std::int32_t position) override;
  std::string printer_port() override;
  std::string rewrite_settings() override;
  std::string history_date() override;

 private:
  FileId file_;
  RecordBuffer& buffer_;  // the report file's, asked for at every field printed
  KeyRef key_;
  std::vector<FieldRef> fields_;  // what the report's reads fill; empty: whole records
  std::string scratch_;
};

// Runs a report of the program on its file through the run's screen and printing service.
ReportOutcome run_report_on_file(const ReportSpec& spec);

}  // namespace zt
