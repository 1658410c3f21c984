// A report's file as a plain table for the engine tests: records in key order, one buffer,
// and a settings record whose rewrite can be watched or made to fail.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engines/report_engine.h"

namespace zt::test {

struct FakeRecord {
  std::string bytes;
  std::map<int, double> numbers;  // numeric fields by offset
};

class FakeReportData : public ReportData {
 public:
  explicit FakeReportData(int record_size = 300) : size_(record_size) {
    buffer_.bytes.assign(static_cast<std::size_t>(size_), ' ');
  }

  // Builds a record; fields not set are blank / 0.
  FakeRecord& add() {
    records_.push_back({std::string(static_cast<std::size_t>(size_), ' '), {}});
    return records_.back();
  }
  static void set(FakeRecord& record, const FieldRef& f, std::string_view value) {
    std::string padded(value.substr(0, f.width));
    padded.resize(f.width, ' ');
    record.bytes.replace(f.offset, f.width, padded);
  }
  static void set(FakeRecord& record, const FieldRef& f, double value) {
    record.numbers[f.offset] = value;
  }
  // Makes record `position` (from 1) the caller's current record, as a browse would leave it.
  void make_current(std::int32_t position) {
    buffer_ = records_.at(static_cast<std::size_t>(position - 1));
    current_ = position;
  }
  FakeRecord& buffer() { return buffer_; }

  std::string port = "LPT1";
  std::string history;  // the settings' history date; blank: none
  int rewrites = 0;
  std::string rewrite_error;
  std::function<void()> on_rewrite;  // the printer switched on while the prompt shows
  std::function<void()> on_next;     // a look at the screen while the report prints

  // ReportData
  std::string_view text(const FieldRef& f) override {
    return std::string_view(buffer_.bytes).substr(f.offset, f.width);
  }
  double number(const FieldRef& f) override {
    const auto found = buffer_.numbers.find(f.offset);
    return found == buffer_.numbers.end() ? 0.0 : found->second;
  }
  std::int32_t position() override { return current_; }
  void clear_to_lowest() override {
    buffer_.bytes.assign(static_cast<std::size_t>(size_), '\0');
    buffer_.numbers.clear();
  }
  void start(const KeyRef&, std::span<const FieldRef>) override { cursor_ = 0; }
  bool next() override {
    if (on_next) on_next();
    if (cursor_ >= records_.size()) return false;
    buffer_ = records_[cursor_++];
    current_ = static_cast<std::int32_t>(cursor_);
    return true;
  }
  void reread(std::int32_t position) override {
    make_current(position);
    cursor_ = static_cast<std::size_t>(position);
  }
  std::string save_buffer() override { return buffer_.bytes; }
  void restore_buffer(const std::string& saved, std::int32_t position) override {
    if (position != 0) return make_current(position);
    buffer_.bytes = saved;
    buffer_.numbers.clear();
    current_ = 0;
  }
  std::string printer_port() override { return port; }
  std::string rewrite_settings() override {
    ++rewrites;
    if (on_rewrite) on_rewrite();
    return rewrite_error;
  }
  std::string history_date() override { return history; }

 private:
  int size_;
  std::vector<FakeRecord> records_;
  FakeRecord buffer_;
  std::int32_t current_ = 0;
  std::size_t cursor_ = 0;
};

}  // namespace zt::test
