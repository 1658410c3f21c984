// Copies of whole data files for a backup: a data file and its memo copied page by page through
// SQLite's online backup while this program holds them open and locked, so that no change can
// come between; each copy is then read back whole by SQLite's integrity check and counted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/records/record_file.h"

namespace zt {

struct FileCopy {
  // 0 when every file was written, synced and checked; otherwise what stopped the copy, which
  // then leaves nothing behind in the folder.
  int code = record_error::kNone;
  // The first fault the integrity check found in a copy, when it found one, and the name of
  // the file it is in (the data file or its memo): the source holds it too (code is then
  // kDataFileDamaged).
  std::string damage;
  std::string_view damaged;
  std::int64_t records = 0;                 // in the data file
  std::int64_t notes = 0;                   // in the memo, for a file that has one
  std::vector<std::filesystem::path> made;  // the data file, then its memo
};

// Copies the open `file` (and its memo) into `folder` under their own names, which must not be
// there yet. Each copy is synced before it is checked; the folder's own entries are not (see
// sync_folder()).
FileCopy copy_data_file(RecordFile& file, const std::filesystem::path& folder);

// Makes the entries of `folder` durable: 0, or the error code of a failed sync.
int sync_folder(const std::filesystem::path& folder);

}  // namespace zt
