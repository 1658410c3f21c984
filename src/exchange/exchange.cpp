// Export and import of whole files: the data file opened through the record-file service, the
// records read in key order into the format's writer, or the candidates of the format's reader
// sorted into added, duplicate and refused as they come and added in one transaction.
#include "exchange/exchange.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "data/layouts.h"
#include "exchange/csv_records.h"
#include "exchange/expense_rows.h"
#include "exchange/phone_vcard.h"
#include "exchange/record_cells.h"
#include "exchange/record_reader.h"
#include "exchange/tasks_ical.h"
#include "services/files/text_files.h"
#include "services/records/record_file.h"

namespace zt::exchange {
namespace {

// Output goes out in pieces of about this size.
constexpr std::size_t kPiece = 1 << 16;

// kRebuildKeys alone gets a hint, as the user can clear it by starting the program.
std::string file_fault(const RecordFile& file, int code) {
  std::string fault = std::string(file.name()) + ": " + std::string(record_error_text(code));
  if (code == record_error::kRebuildKeys)
    fault += " (start zorvante in this directory once: it rebuilds them)";
  return fault;
}

// What the duplicate check leaves out: a total the form works out from the other fields.
std::span<const FieldRef> worked_out(FileId file) {
  static constexpr FieldRef kExpenseTotal[] = {EXP::TOTAL};
  if (file == FileId::EXPENSE) return kExpenseTotal;
  return {};
}

// The path is made absolute and normalized first, so "b" and "a/../b" give the same base. A copy
// of the data in another directory gets other UIDs.
std::string uid_base_of(const std::filesystem::path& directory) {
  std::error_code ignored;
  const std::string where =
      std::filesystem::absolute(directory, ignored).lexically_normal().string();
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a: the same directory, the same UIDs
  for (const unsigned char c : where) hash = (hash ^ c) * 0x100000001b3ull;
  char text[32];
  // 16 hex digits, 9 characters of "@zorvante" and the closing zero make 26, within the 32 of the
  // buffer.
  std::snprintf(text, sizeof text, "%016llx@zorvante", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

// export_records does not repeat this check, so its caller has to ask first.
bool can_write(const ExchangedFile& file, Format format) {
  switch (format) {
    case Format::kCsv:
      return true;
    case Format::kVcard3:
    case Format::kVcard4:
      return file.file == FileId::PHONE;
    case Format::kIcal:
      return file.file == FileId::TSKFILE;
  }
  return false;
}

std::string export_records(const ExchangedFile& file, Format format,
                           const std::filesystem::path& directory, const TextOut& out,
                           Instant now) {
  RecordFile& data = data_file(file.file);
  // Opened before any output is made, so a locked or missing file leaves `out` uncalled.
  if (const int code = data.open(directory); code != record_error::kNone)
    return file_fault(data, code);
  std::string piece;
  bool written = true;
  // Once `out` has returned false, `written` stays false and `out` is not called again. With
  // `always` even an empty piece is handed over, so an export without records still calls it once.
  auto flush = [&](bool always) {
    if (written && (always || piece.size() >= kPiece)) {
      written = out(piece);
      piece.clear();
    }
  };
  const std::string uid_base = format == Format::kIcal ? uid_base_of(directory) : "";
  switch (format) {
    case Format::kCsv:
      if (file.file == FileId::EXPENSE)
        append_expense_header(piece);
      else
        append_csv_header(file, piece);
      break;
    case Format::kIcal:
      append_ical_start(piece);
      break;
    default:
      break;
  }
  data.set_position(file.order);
  int code;
  const RecordBuffer& record = data.buffer();
  // `written` is tested first, so a failed write stops the reading. It starts true, so next() runs
  // at least once and `code` is set before it is used below.
  while (written && (code = data.next()) == record_error::kNone) {
    switch (format) {
      case Format::kCsv:
        if (file.file == FileId::EXPENSE)
          append_expense_rows(record, piece);
        else
          append_csv_record(file, record, piece);
        break;
      case Format::kVcard3:
        append_vcard(record, VcardVersion::k3, piece);
        break;
      case Format::kVcard4:
        append_vcard(record, VcardVersion::k4, piece);
        break;
      case Format::kIcal:
        append_vtodo(record, data.pointer(), uid_base, now, piece);
        break;
    }
    // Checked between records, so a piece ends after a whole record and may run somewhat over
    // 65536 bytes.
    flush(false);
  }
  if (format == Format::kIcal) append_ical_end(piece);
  flush(true);
  // Running out of records is the normal end; any other code means that the reading broke off,
  // though what was read before it has been written.
  const bool ended = code == record_error::kRecordNotAvailable;
  data.close();
  // Tested before `ended`: when a write fails inside the loop, `code` still holds kNone from the
  // last read, which would otherwise be reported as a data file error.
  if (!written) return "the output could not be written";
  if (!ended) return file_fault(data, code);
  return {};
}

namespace {

// The report of an import: a line for each record as it is decided, kept aside until the
// records are in (a line says "added" only once they are), then the notes and the counts.
class ImportReport {
 public:
  ImportReport(const ImportOptions& options) : options_(options) {}

  bool added(const Candidate& candidate) {
    return options_.summary ||
           tell(candidate.where + ": " + (options_.dry_run ? "would be added " : "added ") +
                candidate.label);
  }
  bool duplicate(const Candidate& candidate) {
    return options_.summary || tell(candidate.where + ": skipped as duplicate " + candidate.label);
  }
  bool refused(const Candidate& candidate) {
    std::string line = candidate.where + ": refused " + candidate.label + ": ";
    for (std::size_t r = 0; r < candidate.reasons.size(); ++r)
      line += (r > 0 ? "; " : "") + candidate.reasons[r];
    return tell(line);
  }
  const std::string& fault() const { return lines_.error(); }

  // The whole report: false when `out` refused it or the kept lines could not be read back.
  bool give(const std::string& file_name, const std::vector<std::string>& notes,
            const ImportOutcome& outcome, const TextOut& out) {
    std::string head;
    for (const std::string& note : notes) head += "note: " + note + "\n";
    if (!head.empty() && !out(printable(head))) return false;
    if (!lines_.give_back(out)) return false;
    const bool dry_run = options_.dry_run;
    return out(printable(file_name + ": " + std::to_string(outcome.read) + " read, " +
                         std::to_string(outcome.added) +
                         (dry_run ? " would be added, " : " added, ") +
                         std::to_string(outcome.duplicates) + " skipped as duplicates, " +
                         std::to_string(outcome.refused) + " refused" +
                         (dry_run ? " (dry run: nothing was written)" : "") + "\n"));
  }

 private:
  // The report echoes the file's own texts: they reach the terminal printable.
  bool tell(const std::string& line) { return lines_.append(printable(line + "\n")); }

  const ImportOptions& options_;
  TextSpool lines_;
};

ImportOutcome import_into(const ExchangedFile& file, const TextIn& in,
                          const std::filesystem::path& directory, const ImportOptions& options,
                          const TextOut& report) {
  ImportOutcome outcome;
  const auto nothing_added = [&](const std::string& why) {
    outcome = {};
    outcome.fault = why + ": nothing was added";
    return outcome;
  };
  InputText input(in);
  std::string fault;
  const std::unique_ptr<RecordReader> reader = reader_for(file, input, options, &fault);
  // A fault of reading: the input's own first (the reader stops at its end), then the reader's.
  const auto reading_fault = [&]() -> std::string {
    if (!input.fault().empty()) return input.fault();
    return reader ? reader->fault() : fault;
  };
  if (!reader || !reading_fault().empty()) return nothing_added(reading_fault());

  // A missing data file holds no records; it is made only when there is something to add.
  RecordFile& data = data_file(file.file);
  int code = data.open(directory);
  const bool present = code == record_error::kNone;
  if (code == record_error::kFileNotFound) code = record_error::kNone;
  if (code != record_error::kNone) return nothing_added(file_fault(data, code));
  // The duplicate check looks among the records there before the import, in the file.
  const bool any_there = present && data.count() > 0;
  if (present && data.error_code() == record_error::kNone && any_there)
    data.note_present_records(worked_out(file.file));
  if (present && data.error_code() != record_error::kNone) {
    const std::string why = file_fault(data, data.error_code());
    data.close();
    return nothing_added(why);
  }

  ImportReport lines(options);
  Candidate candidate;
  int stopped = record_error::kNone;  // a file fault met while deciding
  // Reads on to the next record to add and puts it in the file's buffer; the records on the
  // way are counted and told. False at the end of the input or at a fault.
  const auto next_to_add = [&]() -> bool {
    while (stopped == record_error::kNone && reader->next(candidate)) {
      ++outcome.read;
      if (!candidate.reasons.empty()) {
        ++outcome.refused;
        lines.refused(candidate);
        continue;
      }
      data.buffer().restore(candidate.image);
      if (any_there) {
        const int same = data.find_same();
        if (same == record_error::kNone) {
          ++outcome.duplicates;
          lines.duplicate(candidate);
          continue;
        }
        if (same != record_error::kRecordNotFound) {
          stopped = same;
          return false;
        }
        data.buffer().restore(candidate.image);
      }
      ++outcome.added;
      lines.added(candidate);
      return true;
    }
    return false;
  };
  const auto failed = [&] {
    return stopped != record_error::kNone || !reading_fault().empty() || !lines.fault().empty();
  };
  const auto fault_of = [&]() -> std::string {
    if (stopped != record_error::kNone) return file_fault(data, stopped);
    if (!reading_fault().empty()) return reading_fault();
    return "the report cannot be kept: " + lines.fault();
  };

  if (options.dry_run) {
    while (next_to_add()) {
    }
    if (failed()) {
      data.close();
      return nothing_added(fault_of());
    }
  } else if (next_to_add()) {
    bool made = false;
    if (!present) {
      code = data.create(directory);
      made = code == record_error::kNone;
    }
    bool first = true;
    if (code == record_error::kNone)
      code = data.add_all([&](RecordBuffer& buffer) {
        if (first) {
          first = false;
          buffer.restore(candidate.image);
          return RecordFile::Supply::kRecord;
        }
        if (next_to_add()) return RecordFile::Supply::kRecord;
        return failed() ? RecordFile::Supply::kCallOff : RecordFile::Supply::kEnd;
      });
    if (code != record_error::kNone) {
      const std::string why =
          code == record_error::kInterrupted ? fault_of() : file_fault(data, code);
      if (made) data.remove_if_empty();
      data.close();
      return nothing_added(why);
    }
  } else if (failed()) {
    data.close();
    return nothing_added(fault_of());
  }
  data.close();
  lines.give(std::string(data.name()), reader->notes(), outcome, report);
  return outcome;
}

}  // namespace

std::string refusal_of(const ExchangedFile& file, std::string_view name, std::string_view value) {
  const Item* item = item_named(file, name);
  if (!item) return "no such item";
  FormRules rules(file);
  RecordBuffer record(layout_of(file.file));
  return fill_item(rules, *item, value, record).value_or("");
}

ImportOutcome import_records(const ExchangedFile& file, const TextIn& in,
                             const std::filesystem::path& directory, const ImportOptions& options,
                             const TextOut& report) {
  ImportOutcome outcome = import_into(file, in, directory, options, report);
  outcome.fault = printable(outcome.fault);
  return outcome;
}

}  // namespace zt::exchange
