// Record files made for the exchange tests and read back: records written through the
// record-file service into a directory, every stored record as bytes, and an export or an
// import run into strings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "exchange/exchange.h"
#include "services/records/record_file.h"
#include "services/text/cp437.h"

namespace zt::exchange {

using Fill = std::function<void(RecordBuffer&)>;

// `utf8` as code page 437, for writing fixtures in readable source.
inline std::string cp(std::string_view utf8) {
  return cp437::from_utf8(utf8);
}

inline void write_records(const std::filesystem::path& directory, FileId id,
                          const std::vector<Fill>& fills) {
  RecordFile& file = data_file(id);
  ASSERT_EQ(file.create(directory), 0) << file.error_text();
  for (const Fill& fill : fills) {
    file.clear();
    fill(file.buffer());
    ASSERT_EQ(file.add(), 0) << file.error_text();
  }
  file.close();
}

// Every record of the file as its bytes, sorted: two files hold the same records when these
// are equal, whatever their record numbers.
inline std::vector<std::string> stored_records(const std::filesystem::path& directory, FileId id) {
  std::vector<std::string> records;
  RecordFile& file = data_file(id);
  if (file.open(directory) != 0) return records;
  file.set_record_order();
  while (file.next() == 0) {
    const auto bytes = file.buffer().bytes();
    records.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  file.close();
  std::sort(records.begin(), records.end());
  return records;
}

inline std::string exported(const ExchangedFile& file, Format format,
                            const std::filesystem::path& directory) {
  std::string text;
  const std::string fault = export_records(
      file, format, directory,
      [&](std::string_view piece) {
        text += piece;
        return true;
      },
      Instant(std::chrono::milliseconds(1'700'000'000'000)));
  EXPECT_EQ(fault, "");
  return text;
}

struct Imported {
  ImportOutcome outcome;
  std::string report;
};

// The import of `text`, handed over in pieces of `piece` bytes.
inline Imported imported(const ExchangedFile& file, std::string_view text,
                         const std::filesystem::path& directory, ImportOptions options,
                         std::size_t piece = std::size_t{1} << 16) {
  Imported result;
  result.outcome =
      import_records(file, text_in(text, piece), directory, options, [&](std::string_view part) {
        result.report += part;
        return true;
      });
  return result;
}

inline Imported imported(const ExchangedFile& file, std::string_view text,
                         const std::filesystem::path& directory, bool dry_run = false) {
  ImportOptions options;
  options.dry_run = dry_run;
  return imported(file, text, directory, options);
}

}  // namespace zt::exchange
