// Report data over the record-file service: the report file's buffer and keyed reads, and the
// settings record of SPECFILE.DAT.
#include "engines/report_records.h"

#include <cstring>

#include "data/layouts.h"
#include "data/record_buffer.h"
#include "engines/record_access.h"
#include "services/records/record_file.h"

namespace zt {

RecordReportData::RecordReportData(FileId file) : file_(file), buffer_(record_buffer(file)) {}

std::string_view RecordReportData::text(const FieldRef& field) {
  RecordBuffer& buffer = field.file == file_ ? buffer_ : record_buffer(field.file);
  if (field.type == FieldType::kText || field.type == FieldType::kDateText) {
    // Text fields are stored as their printed bytes: no copy for the listing's bulk.
    const auto bytes = buffer.bytes().subspan(field.offset, field.width);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
  scratch_ = buffer.text(field);
  return scratch_;
}

double RecordReportData::number(const FieldRef& field) {
  const RecordBuffer& buffer = record_buffer(field.file);
  if (field.type == FieldType::kLong) return buffer.long_value(field);
  return buffer.number(field);
}

std::optional<ExactNumber> RecordReportData::exact(const FieldRef& field) {
  const RecordBuffer& buffer = record_buffer(field.file);
  if (field.type == FieldType::kLong) return ExactNumber{buffer.long_value(field), 0};
  if (field.type == FieldType::kDecimal) return ExactNumber{buffer.scaled(field), field.decimals};
  return std::nullopt;
}

std::int32_t RecordReportData::position() {
  return data_file(file_).pointer();
}

void RecordReportData::clear_to_lowest() {
  data_file(file_).clear(Fill::kLowest);
}

RecordReportData::~RecordReportData() {
  // Whatever reads the file next reads whole records.
  data_file(file_).scan_fields({});
}

void RecordReportData::start(const KeyRef& key, std::span<const FieldRef> fields) {
  key_ = key;
  fields_.assign(fields.begin(), fields.end());
  RecordFile& file = data_file(file_);
  file.set_to_start(key);
  file.scan_fields(fields_);
}

bool RecordReportData::next() {
  // A read that fails other than at the end of the order (damage met part way) ends the
  // listing there, and is noted to be told when the report has ended.
  return rec::read_result(file_, data_file(file_).next(), record_error::kRecordNotAvailable);
}

void RecordReportData::reread(std::int32_t position) {
  RecordFile& file = data_file(file_);
  if (file.get(position) != 0) return;
  // Puts the key order just before the record, then past it, so that next() goes on after it.
  file.set_position_at(key_, position);
  file.scan_fields(fields_);
  file.next();
}

std::string RecordReportData::save_buffer() {
  const auto bytes = data_file(file_).buffer().bytes();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void RecordReportData::restore_buffer(const std::string& saved, std::int32_t position) {
  RecordFile& file = data_file(file_);
  file.scan_fields({});
  if (position != 0 && file.get(position) == 0) return;
  auto bytes = file.buffer().bytes();
  std::memcpy(bytes.data(), saved.data(), std::min(saved.size(), bytes.size()));
  file.no_current_record();
}

std::string RecordReportData::printer_port() {
  return record_buffer(FileId::SPECFILE).text(SPC::PRINTER);
}

std::string RecordReportData::rewrite_settings() {
  RecordFile& settings = data_file(FileId::SPECFILE);
  if (settings.pointer() == 0) {
    // The buffer holds the settings as they are; put() needs the record made current.
    const RecordBuffer::Image held = settings.buffer().snapshot();
    const int found = settings.get(SPC::kSettingsRecord);
    settings.buffer().restore(held);
    // No settings record at all (the first run's form was left unsaved): there is nothing to
    // rewrite, and nothing failed.
    if (found == record_error::kRecordNotFound) return {};
  }
  if (settings.put() == 0) return {};
  return std::string(settings.error_text());
}

std::string RecordReportData::history_date() {
  return record_buffer(FileId::SPECFILE).text(SPC::HIST_DATE);
}

ReportOutcome run_report_on_file(const ReportSpec& spec) {
  RecordReportData data(spec.key.file);
  ReportContext context{screen(), report_printing(), data};
  const ReportOutcome outcome = run_report(spec, context);
  // As every list and form does: what went wrong reading the file is told, so that a listing
  // cut short by damage never passes for the whole of it.
  rec::tell_file_errors();
  return outcome;
}

}  // namespace zt
