// The search of a data folder for a text: each file searched in turn, a damaged one told with
// what is wrong while the others are still searched, the search stopped at once by a file the
// screens hold locked; grep's statuses: 0 found, 1 nothing found or a fault met.
#include <cerrno>
#include <cstring>
#include <optional>

#include "app/folder_tools.h"
#include "data/layouts.h"
#include "search/search.h"
#include "services/records/record_file.h"

namespace zt {

int find_records(const std::filesystem::path& directory, std::string_view text,
                 std::string_view area, const ToolOutput& output) {
  // A character no text field can hold is in no record.
  const std::optional<std::string> folded = search::folded_text(text);
  if (!folded) return 1;
  std::int64_t found = 0;
  bool sound = true;
  for (const search::SearchedFile& file : search::searched_files()) {
    if (!area.empty() && file.area != area) continue;
    const search::FileSearch search = search::search_file(
        file, *folded, directory, [&](std::string_view line) { return output.out(line); });
    found += search.found;
    const std::string name(layout_of(file.file).file_name);
    if (!search.written) {
      output.err("zorvante: standard output: " + std::string(std::strerror(errno)) + "\n");
      return 1;
    }
    if (search.code == record_error::kNone || search.code == record_error::kFileNotFound) continue;
    const std::string fault = name + ": " + std::string(record_error_text(search.code));
    if (search.code == record_error::kFileLocked) {
      output.err("zorvante: " + fault + "\n");
      return 1;
    }
    sound = false;
    output.err(
        "zorvante: " + fault + (search.searched ? ": searched only in part" : ": not searched") +
        (search.code == record_error::kRebuildKeys ? " ('zorvante check --repair' mends it)\n"
                                                   : "\n"));
  }
  return sound && found > 0 ? 0 : 1;
}

}  // namespace zt
