// The backup of a data folder: every record file opened and locked first, so that the copies
// are one moment's set and nothing is written while the screens run there; the destination
// made or taken only when it is empty and outside the folder; each file copied, checked and
// counted; and all of it removed again when a copy fails half-way.
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/folder_tools.h"
#include "data/layouts.h"
#include "exchange/record_cells.h"
#include "services/records/record_copy.h"
#include "services/records/record_file.h"
#include "services/system/folders.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

std::string error_text(int code) {
  return std::string(record_error_text(code));
}

// Why `destination` cannot take a backup of `directory`, or "".
std::string unfit_destination(const fs::path& directory, const fs::path& destination) {
  if (std::string problem = empty_folder_problem(destination); !problem.empty()) return problem;
  std::string problem;
  // Inside the data folder, a backup would be lost with it.
  if (lies_within(destination, directory, &problem)) return "is inside the data folder";
  return problem;
}

// What mends a fault the start repairs.
std::string repair_hint(int code) {
  return code == record_error::kRebuildKeys ? " ('zorvante check --repair' mends it)" : "";
}

std::string count_line(std::string_view name, std::int64_t count, std::string_view what) {
  std::string number = std::to_string(count);
  if (number.size() < 9) number.insert(0, 9 - number.size(), ' ');
  return file_column(name) + number + " " + std::string(what) + "\n";
}

}  // namespace

int back_up(const fs::path& directory, const std::string& destination, const ToolOutput& output) {
  auto refuse = [&](const std::string& why) {
    output.err("zorvante: " + why + "\n");
    return 1;
  };
  const fs::path target(destination);
  // The folder as the messages name it: no byte of it steers the terminal.
  const std::string named = exchange::printable(destination);
  if (const std::string unfit = unfit_destination(directory, target); !unfit.empty())
    return refuse(named + ": " + unfit + ": nothing was written");

  // Every file is opened before anything is written: a file locked by the screens stops the
  // backup at once, and no change can come between the copies of two files.
  struct Source {
    RecordFile* file;
    int code;  // of its opening
  };
  std::vector<Source> sources;
  bool sound = true, any = false;
  auto close_all = [&] {
    for (const Source& source : sources) source.file->close();
  };
  for (const FileLayout* layout : kLayouts) {
    RecordFile& file = data_file(layout->id);
    const int code = file.open(directory);
    if (code == record_error::kFileLocked) {
      close_all();
      return refuse(std::string(file.name()) + ": " + error_text(code) + ": nothing was written");
    }
    if (code != record_error::kNone && code != record_error::kFileNotFound) {
      output.err("zorvante: " + std::string(file.name()) + ": " + error_text(code) +
                 ": not copied" + repair_hint(code) + "\n");
      sound = false;
    }
    any = any || code != record_error::kFileNotFound;
    sources.push_back({&file, code});
  }
  if (!any) {
    close_all();
    return refuse(directory.string() + ": holds no record files: nothing was written");
  }

  const bool made_folder = !entry_exists(target);
  if (made_folder) {
    if (const std::string problem = make_folder(target); !problem.empty()) {
      close_all();
      return refuse(named + ": " + problem + ": nothing was written");
    }
  }
  std::vector<fs::path> written;
  // A copy that fails half-way takes every other copy with it: a backup is whole or not there.
  auto undo = [&](const std::string& why) {
    close_all();
    for (const fs::path& path : written) remove_entry(path);
    if (made_folder) remove_entry(target);
    return refuse(why + ": the backup was not made, and what it wrote to " + named +
                  " was removed");
  };

  std::string report;
  int copied = 0;
  for (const Source& source : sources) {
    if (source.code == record_error::kFileNotFound)
      report += file_column(source.file->name()) + "not there\n";
    if (source.code != record_error::kNone) continue;
    const FileCopy copy = copy_data_file(*source.file, target);
    if (!copy.damage.empty()) {
      output.err("zorvante: " + std::string(copy.damaged) + ": " + error_text(copy.code) + ": " +
                 copy.damage + ": not copied\n");
      sound = false;
      continue;
    }
    if (copy.code != record_error::kNone)
      return undo(std::string(source.file->name()) + ": " + error_text(copy.code));
    written.insert(written.end(), copy.made.begin(), copy.made.end());
    report += count_line(source.file->name(), copy.records, "records");
    if (!source.file->layout().memo_file_name.empty())
      report += count_line(source.file->layout().memo_file_name, copy.notes, "notes");
    copied += static_cast<int>(copy.made.size());
  }
  close_all();
  if (const int code = sync_folder(target); code != record_error::kNone)
    return undo(named + ": " + error_text(code));
  if (made_folder) {
    if (const int code = sync_folder(fs::absolute(target).parent_path());
        code != record_error::kNone)
      return undo(named + ": " + error_text(code));
  }
  report +=
      std::to_string(copied) + (copied == 1 ? " file" : " files") + " copied to " + named + "\n";
  if (!output.out(report))
    return refuse(std::string("standard output: ") + std::strerror(errno) +
                  ": the report was not written whole (the backup was made)");
  return sound ? 0 : 1;
}

}  // namespace zt
