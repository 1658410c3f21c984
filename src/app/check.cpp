// The check of a data folder: each record file opened as the start opens it, then read whole by
// SQLite's integrity check; with --repair, the start's own mends (a missing file made empty, the
// keys rebuilt, a damaged memo made afresh from the notes that can be read), each file checked
// again afterwards. A line a file, standard output; a file the screens hold locked stops it.
#include <cerrno>
#include <cstring>

#include "app/folder_tools.h"
#include "data/layouts.h"
#include "services/records/record_check.h"
#include "services/records/record_file.h"

namespace zt {
namespace {

std::string error_text(int code) {
  return std::string(record_error_text(code));
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// What is wrong with a file that opened, as its line tells it; "" when it is sound.
std::string fault_of(const FileCheck& check) {
  if (check.code != record_error::kNone) return error_text(check.code);
  if (!check.fault.empty()) return "damaged: " + check.fault;
  return "";
}

// The lines of a file the check could read to the end: the data file's, and its memo's.
struct Lines {
  std::string text;
  bool sound = true;
};

Lines lines_of(const RecordFile& file, const FileCheck& check, const std::string& mended) {
  Lines lines;
  const FileLayout& layout = file.layout();
  const std::string before = mended.empty() ? "" : mended + "; ";
  if (const std::string fault = fault_of(check); !fault.empty()) {
    lines.text = file_column(layout.file_name) + before + fault + "\n";
    lines.sound = false;
    return lines;
  }
  lines.text = file_column(layout.file_name) + before + "ok, " +
               counted(check.records, "record", "records") + "\n";
  if (layout.has_memo()) {
    if (!check.memo_fault.empty()) {
      lines.text += file_column(layout.memo_file_name) + "damaged: " + check.memo_fault + "\n";
      lines.sound = false;
    } else {
      lines.text += file_column(layout.memo_file_name) + "ok, " +
                    counted(check.notes, "note", "notes") + "\n";
    }
  }
  return lines;
}

}  // namespace

int check_files(const std::filesystem::path& directory, bool repair, const ToolOutput& output) {
  bool sound = true;
  std::string report;
  for (const FileLayout* layout : kLayouts) {
    RecordFile& file = data_file(layout->id);
    const std::string name = file_column(layout->file_name);
    const int code = file.open(directory);
    if (code == record_error::kFileLocked) {
      file.close();
      output.out(report);
      output.err("zorvante: " + std::string(layout->file_name) + ": " + error_text(code) + "\n");
      return 1;
    }
    std::string mended;  // what the repair did, for the file's line
    if (code == record_error::kFileNotFound) {
      if (!repair) {
        report += name + "not there (the start makes it empty)\n";
        sound = false;
        continue;
      }
      if (const int made = file.create(directory); made != record_error::kNone) {
        report += name + "not there, and could not be made: " + error_text(made) + "\n";
        sound = false;
        continue;
      }
      mended = "not there: made empty";
    } else if (code == record_error::kRebuildKeys) {
      if (!repair) {
        report += name + error_text(code) + "\n";
        sound = false;
        continue;
      }
      if (const int rebuilt = file.rebuild_keys(); rebuilt != record_error::kNone) {
        report += name + error_text(code) + ": the rebuild failed: " + error_text(rebuilt) + "\n";
        sound = false;
        file.close();
        continue;
      }
      mended = error_text(code) + ": keys rebuilt";
    } else if (code != record_error::kNone) {
      report += name + error_text(code) +
                (repair ? " (not mended: the start cannot mend this either)\n" : "\n");
      sound = false;
      file.close();
      continue;
    }

    FileCheck check = check_data_file(file);
    // Damage the start would meet while running, and rebuild at the next start, is mended at once.
    if (repair && mended.empty() && (!check.fault.empty() || !check.memo_fault.empty())) {
      const std::string found =
          check.fault.empty() ? "memo damaged: " + check.memo_fault : "damaged: " + check.fault;
      if (const int rebuilt = file.rebuild_keys(); rebuilt != record_error::kNone) {
        report += name + found + ": the rebuild failed: " + error_text(rebuilt) + "\n";
        sound = false;
        file.close();
        continue;
      }
      mended =
          found + ": keys rebuilt" +
          (check.memo_fault.empty() ? "" : ", memo made afresh from the notes that can be read");
      check = check_data_file(file);
    }
    file.close();
    const Lines lines = lines_of(file, check, mended);
    report += lines.text;
    sound = sound && lines.sound;
  }
  if (!output.out(report)) {
    output.err("zorvante: standard output: " + std::string(std::strerror(errno)) + "\n");
    return 1;
  }
  return sound ? 0 : 1;
}

}  // namespace zt
