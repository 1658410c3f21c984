// Whether another program holds a folder's record files: each file there is asked for a read,
// which the exclusive lock of a running copy refuses at once.
#include <sqlite3.h>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_file_sqlite.h"

namespace zt {

bool record_files_in_use(const std::filesystem::path& directory) {
  for (const FileLayout* layout : kLayouts) {
    const std::filesystem::path path = directory / std::string(layout->file_name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    sqlite_store::Connection connection;
    // Read-only and without creating: a file that is not there, or not a database, says
    // nothing about a lock, and is left to the start to tell.
    if (connection.open(path, SQLITE_OPEN_READONLY) != SQLITE_OK) continue;
    sqlite3_busy_timeout(connection.db, 0);
    const int rc = connection.exec("PRAGMA schema_version");
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return true;
  }
  return false;
}

}  // namespace zt
