// Export and import of whole files: the data file opened through the record-file service, the
// records read in key order into the format's writer, or the candidates of the format's reader
// sorted into added, duplicate and refused and added in one transaction.
#include "exchange/exchange.h"

#include <cctype>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "data/layouts.h"
#include "exchange/csv_records.h"
#include "exchange/expense_rows.h"
#include "exchange/phone_vcard.h"
#include "exchange/record_cells.h"
#include "exchange/tasks_ical.h"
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

// A record as the duplicate check compares it: every byte but a total the form works out.
std::string identity_of(const RecordBuffer& record) {
  std::string bytes(reinterpret_cast<const char*>(record.bytes().data()), record.bytes().size());
  if (record.layout().id == FileId::EXPENSE) bytes.erase(EXP::TOTAL.offset, EXP::TOTAL.width);
  return bytes;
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

// Only `text` is raised to upper case, so `word` must be given in capitals: "begin:vcard" then
// matches "BEGIN:VCARD".
bool starts_with_word(std::string_view text, std::string_view word) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// The content decides the reader, but only within the area that knows the format: vCards given for
// the memberships fall through to the CSV reader. UTF-16 is turned away first, as the tests below
// compare single bytes.
ReadFile read_candidates(const ExchangedFile& file, std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    ReadFile read;
    read.fault = "the file is UTF-16 text: save it as UTF-8";
    return read;
  }
  if (file.file == FileId::PHONE && starts_with_word(text, "BEGIN:VCARD")) return read_vcards(text);
  if (file.file == FileId::TSKFILE && starts_with_word(text, "BEGIN:VCALENDAR"))
    return read_vtodos(text);
  if (file.file == FileId::EXPENSE) return read_expense_rows(text);
  return read_csv_records(file, text);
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

// Works in a fixed order: read the whole text, load what the data file holds, decide on each
// candidate, write, then report. The report comes last so that "added" is not said of records
// whose transaction failed; every early return leaves with a fault and no report.
ImportOutcome import_into(const ExchangedFile& file, std::string_view text,
                          const std::filesystem::path& directory, bool dry_run,
                          const TextOut& report) {
  ImportOutcome outcome;
  const ReadFile read = read_candidates(file, text);
  if (!read.fault.empty()) {
    outcome.fault = read.fault + ": nothing was added";
    return outcome;
  }

  // A missing data file holds no records; it is made only when there is something to add.
  RecordFile& data = data_file(file.file);
  int code = data.open(directory);
  // `present` keeps the difference between an empty file and a missing one after the code is
  // reset, since only the missing one has to be created later.
  const bool present = code == record_error::kNone;
  if (code == record_error::kFileNotFound) code = record_error::kNone;
  if (code != record_error::kNone) {
    outcome.fault = file_fault(data, code) + ": nothing was added";
    return outcome;
  }

  // Holds the identity of every record in the file, so each candidate needs one lookup instead of
  // a pass over the file. It stays empty when the file is missing.
  std::unordered_set<std::string> existing;
  if (present) {
    data.set_position(file.order);
    while ((code = data.next()) == record_error::kNone) existing.insert(identity_of(data.buffer()));
    if (code != record_error::kRecordNotAvailable) {
      outcome.fault = file_fault(data, code) + ": nothing was added";
      data.close();
      return outcome;
    }
  }

  enum class Decision { kAdd, kDuplicate, kRefuse };
  // One decision per candidate in the same order; the report below pairs them by index, so each
  // path through the loop must push exactly one.
  std::vector<Decision> decisions;
  std::vector<const Candidate*> to_add;
  RecordBuffer scratch(layout_of(file.file));
  for (const Candidate& candidate : read.candidates) {
    ++outcome.read;
    // Must come before restore: a CSV row with reasons has no image.
    if (!candidate.reasons.empty()) {
      decisions.push_back(Decision::kRefuse);
      ++outcome.refused;
      continue;
    }
    scratch.restore(candidate.image);
    // The comparison is with the records already in the file, not with earlier rows of the same
    // text: two equal new rows are both queued. It goes by bytes, so a difference in case alone
    // makes a new record.
    if (existing.count(identity_of(scratch))) {
      decisions.push_back(Decision::kDuplicate);
      ++outcome.duplicates;
      continue;
    }
    decisions.push_back(Decision::kAdd);
    // The pointer stays valid because `read` is const and its candidates no longer move.
    to_add.push_back(&candidate);
  }

  // A dry run skips the creation as well as the adding, and so does an import in which everything
  // is duplicate or refused.
  if (!dry_run && !to_add.empty()) {
    std::size_t next = 0;
    code = present ? record_error::kNone : data.create(directory);
    if (code == record_error::kNone)
      code = data.add_all([&](RecordBuffer& buffer) {
        if (next == to_add.size()) return false;
        buffer.restore(to_add[next++]->image);
        return true;
      });
    // The counts of read, duplicate and refused stay as they were found; only `added` is set to 0,
    // since the transaction is all or nothing.
    if (code != record_error::kNone) {
      outcome.fault = file_fault(data, code) + ": nothing was added";
      outcome.added = 0;
      data.close();
      return outcome;
    }
  }
  data.close();
  // In a dry run this is the number that would be added, and the summary words it so.
  outcome.added = static_cast<int>(to_add.size());

  std::string lines;
  for (const std::string& note : read.notes) lines += "note: " + note + "\n";
  for (std::size_t i = 0; i < read.candidates.size(); ++i) {
    const Candidate& candidate = read.candidates[i];
    lines += candidate.where + ": ";
    switch (decisions[i]) {
      case Decision::kAdd:
        lines += (dry_run ? "would be added " : "added ") + candidate.label;
        break;
      case Decision::kDuplicate:
        lines += "skipped as duplicate " + candidate.label;
        break;
      case Decision::kRefuse:
        lines += "refused " + candidate.label + ": ";
        for (std::size_t r = 0; r < candidate.reasons.size(); ++r)
          lines += (r > 0 ? "; " : "") + candidate.reasons[r];
        break;
    }
    lines += '\n';
    // A long report goes out in pieces, as an export does; the rest goes with the summary.
    if (lines.size() >= kPiece) {
      report(lines);
      lines.clear();
    }
  }
  // The last three numbers add up to the first, as each candidate got one decision: 5 read may be
  // 2 added, 2 skipped and 1 refused.
  lines += std::string(data.name()) + ": " + std::to_string(outcome.read) + " read, " +
           std::to_string(outcome.added) + (dry_run ? " would be added, " : " added, ") +
           std::to_string(outcome.duplicates) + " skipped as duplicates, " +
           std::to_string(outcome.refused) + " refused" +
           (dry_run ? " (dry run: nothing was written)" : "") + "\n";
  report(lines);
  return outcome;
}

}  // namespace

// import_into lets text out by two ways, the report callback and the fault, and both are wrapped
// here.
ImportOutcome import_records(const ExchangedFile& file, std::string_view text,
                             const std::filesystem::path& directory, bool dry_run,
                             const TextOut& report) {
  // The report and the fault echo the file's own texts; they reach the terminal printable.
  ImportOutcome outcome = import_into(file, text, directory, dry_run, [&](std::string_view lines) {
    return report(printable(lines));
  });
  outcome.fault = printable(outcome.fault);
  return outcome;
}

}  // namespace zt::exchange
