// The commands that work on the whole data folder: a backup of every record file, a check of
// each (with the start's repairs on demand), and a search of every record for a text. Each
// writes its report through `out` and its messages through `err` (standard output and standard
// error for the program) and returns the exit status: 0 done, 1 a fault met, 2 not understood.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zt {

// `text` blank-padded on the right to `width`: the columns of the usage and the reports.
inline std::string padded(std::string_view text, std::size_t width) {
  std::string line(text);
  if (line.size() < width) line.append(width - line.size(), ' ');
  return line;
}
// A file's name as the first column of a report's line ("PHONE.DAT    ").
inline std::string file_column(std::string_view name) {
  return padded(name, 13);
}

struct ToolOutput {
  std::function<bool(std::string_view)> out;  // false: the report could not be written
  std::function<void(std::string_view)> err;
};

// Copies every record file and the memo of `directory` into `destination`, a new or empty
// folder outside it, as a set no change can come between, then makes the copies durable.
int back_up(const std::filesystem::path& directory, const std::string& destination,
            const ToolOutput& output);

// Checks every record file of `directory`, its keys and its memo from end to end, a line a
// file; with `repair`, mends what the start mends (a missing file made empty, the keys rebuilt,
// a damaged memo made afresh from the notes that can be read) and says so. 0 when every file
// is sound (after the mending), 1 otherwise.
int check_files(const std::filesystem::path& directory, bool repair, const ToolOutput& output);

// Tells every record of `directory` (or of the one area named) that holds `text` in a text
// field, ignoring case and accents; 1 when none does. `text` is not empty.
int find_records(const std::filesystem::path& directory, std::string_view text,
                 std::string_view area, const ToolOutput& output);

}  // namespace zt
