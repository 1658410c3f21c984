// Finds the pages of a key's index through SQLite's page statistics table.
#include "services/records/record_index_pages.h"

#include <sqlite3.h>

#include <string>

namespace zt {

IndexPages index_pages(const std::filesystem::path& path, const KeyRef& key) {
  IndexPages result;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed.
    sqlite3_close(db);
    return result;
  }
  const std::string index = "index_" + std::string(key.short_name());
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    result.page_size = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  // In builds without dbstat this prepare fails, leaving pages empty though page_size may be set.
  if (sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 ORDER BY path", -1, &stmt,
                         nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, index.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) result.pages.push_back(sqlite3_column_int64(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

}  // namespace zt
