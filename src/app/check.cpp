// The check of a data folder: each record file looked at whole by the record files' own check
// (what opening checks, SQLite's integrity check, every record and note read), a line a file;
// with --repair, the repair of each part found damaged, the start's own (a missing file made
// empty, the keys rebuilt, a memo or the records made afresh from what can still be read), told
// and checked again. A file the screens hold locked stops it.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/folder_tools.h"
#include "data/layouts.h"
#include "services/records/record_counts.h"
#include "services/records/record_file.h"
#include "services/text/cp437.h"

namespace zt {
namespace {

std::string error_text(int code) {
  return std::string(record_error_text(code));
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The problems a check found, by the file they are in: the data file's, then its memo's; the
// integrity check's own lines without the heading SQLite gives them, and at most a few of them.
struct Problems {
  std::string data, memo;
};

Problems problems_of(const FileLayout& layout, const RecordFile::Check& found) {
  constexpr int kShown = 3;
  struct Part {
    std::string text;
    int count = 0;
  } data, memo;
  for (const std::string& problem : found.problems) {
    const bool in_memo = !layout.memo_file_name.empty() &&
                         problem.starts_with(std::string(layout.memo_file_name) + ": ");
    const std::size_t colon = problem.find(": ");
    std::string_view rest = colon == std::string::npos
                                ? std::string_view(problem)
                                : std::string_view(problem).substr(colon + 2);
    Part& into = in_memo ? memo : data;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (line.empty() || line.starts_with("*** in database ")) continue;
      if (++into.count <= kShown) into.text += (into.text.empty() ? "" : "; ") + std::string(line);
    }
  }
  for (Part* part : {&data, &memo})
    if (part->count > kShown)
      part->text += "; " + counted(part->count - kShown, "more finding", "more findings");
  Problems problems{data.text, memo.text};
  if (problems.data.empty() && problems.memo.empty() && found.code != record_error::kNone)
    problems.data = error_text(found.code);
  return problems;
}

// The lines of a sound file: its records, and its memo's notes, each after what was mended.
std::string sound_lines(RecordFile& file, const std::filesystem::path& directory,
                        const std::string& before, const std::string& memo_before, bool* sound) {
  const FileLayout& layout = file.layout();
  const int code = file.open(directory);
  const RecordCounts counts =
      code == record_error::kNone ? count_records(file) : RecordCounts{code};
  file.close();
  if (counts.code != record_error::kNone) {
    *sound = false;
    return file_column(layout.file_name) + before + error_text(counts.code) + "\n";
  }
  std::string lines = file_column(layout.file_name) + before + "ok, " +
                      counted(counts.records, "record", "records") + "\n";
  if (layout.has_memo())
    lines += file_column(layout.memo_file_name) + memo_before + "ok, " +
             counted(counts.notes, "note", "notes") + "\n";
  return lines;
}

std::string problem_lines(const FileLayout& layout, const Problems& problems,
                          const std::string& after) {
  std::string lines;
  if (!problems.data.empty()) lines += file_column(layout.file_name) + problems.data + after + "\n";
  if (!problems.memo.empty())
    lines += file_column(layout.memo_file_name) + problems.memo + after + "\n";
  return lines;
}

// What a repair did, as the lines of the data file and of its memo tell it.
struct Mended {
  std::string data, memo;
  bool any = false;
};

// Mends each part `found` damaged, in the order the record files ask for; `code` gets what the
// last repair returned.
Mended mend(RecordFile& file, const std::filesystem::path& directory,
            const RecordFile::Check& found, int* code) {
  Mended mended;
  auto note = [&] {
    for (const RecordFile::Repair& repair : file.repairs()) {
      std::string notice = repair_notice(repair);
      std::replace(notice.begin(), notice.end(), '\n', ' ');
      std::string& into = repair.memo ? mended.memo : mended.data;
      into += (into.empty() ? "" : " ") + cp437::to_utf8(notice);
    }
  };
  *code = record_error::kNone;
  if (found.memo_damaged) {
    *code = file.remake_memo(directory);
    note();
    mended.any = true;
  }
  if (found.records_damaged || *code == record_error::kDataFileDamaged) {
    *code = file.salvage_records(directory);
    note();
    mended.any = true;
  } else if (found.keys_damaged || *code == record_error::kRebuildKeys) {
    *code = file.rebuild_keys();
    note();
    if (*code == record_error::kDataFileDamaged) {
      *code = file.salvage_records(directory);
      note();
    }
    if (mended.data.empty()) mended.data = "keys rebuilt";
    mended.any = true;
  }
  return mended;
}

}  // namespace

int check_files(const std::filesystem::path& directory, bool repair, const ToolOutput& output) {
  bool sound = true;
  std::string report;
  for (const FileLayout* layout : kLayouts) {
    RecordFile& file = data_file(layout->id);
    const std::string name = file_column(layout->file_name);
    const RecordFile::Check found = file.check(directory);
    if (found.code == record_error::kFileLocked) {
      output.out(report);
      output.err("zorvante: " + std::string(layout->file_name) + ": " + error_text(found.code) +
                 "\n");
      return 1;
    }
    if (found.code == record_error::kFileNotFound) {
      if (!repair) {
        report += name + "not there (the start makes it empty)\n";
        sound = false;
      } else if (const int made = file.create(directory); made != record_error::kNone) {
        report += name + "not there, and could not be made: " + error_text(made) + "\n";
        sound = false;
      } else {
        report += sound_lines(file, directory, "not there: made empty; now ", "", &sound);
      }
      continue;
    }
    if (found.sound()) {
      report += sound_lines(file, directory, "", "", &sound);
      continue;
    }
    const Problems problems = problems_of(*layout, found);
    if (!repair) {
      report += problem_lines(*layout, problems, "");
      sound = false;
      continue;
    }
    int code = record_error::kNone;
    const Mended mended = mend(file, directory, found, &code);
    file.close();
    if (!mended.any) {
      report +=
          problem_lines(*layout, problems, " (not mended: the start cannot mend this either)");
      sound = false;
      continue;
    }
    auto told = [](const std::string& problem, std::string done) {
      if (problem.empty() && done.empty()) return std::string();
      if (done.ends_with('.')) done.pop_back();
      std::string text = problem.empty() ? "" : problem + ": ";
      text += done;
      text += "; now ";
      return text;
    };
    const RecordFile::Check again = file.check(directory);
    if (code == record_error::kNone && again.sound()) {
      report += sound_lines(file, directory, told(problems.data, mended.data),
                            told(problems.memo, mended.memo), &sound);
      continue;
    }
    const Problems left = problems_of(*layout, again);
    report +=
        name + told(problems.data, mended.data) + told(problems.memo, mended.memo) + "still: " +
        (left.data.empty() && left.memo.empty() ? error_text(code) : left.data + left.memo) + "\n";
    sound = false;
  }
  if (!output.out(report)) {
    output.err("zorvante: standard output: " + std::string(std::strerror(errno)) + "\n");
    return 1;
  }
  return sound ? 0 : 1;
}

}  // namespace zt
