// Finds the pages of a key's index or of a table through SQLite's page statistics table.
#include "services/records/record_index_pages.h"

#include <sqlite3.h>

#include <string>

namespace zt {

namespace {

// The page size of the database at `path` and the first column of what `sql` (over dbstat,
// ?1 the name) lists, in its order; none when it cannot be read.
std::vector<std::int64_t> pages_of(const std::filesystem::path& path, const std::string& name,
                                   const char* sql, int* page_size) {
  std::vector<std::int64_t> pages;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return pages;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    *page_size = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) pages.push_back(sqlite3_column_int64(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return pages;
}

}  // namespace

IndexPages index_pages(const std::filesystem::path& path, const KeyRef& key) {
  IndexPages result;
  result.pages =
      pages_of(path, "index_" + std::string(key.short_name()),
               "SELECT pageno FROM dbstat WHERE name = ?1 ORDER BY path", &result.page_size);
  return result;
}

TablePages table_pages(const std::filesystem::path& path, std::string_view table) {
  TablePages result;
  const std::string name(table);
  const std::vector<std::int64_t> root = pages_of(
      path, name, "SELECT pageno FROM dbstat WHERE name = ?1 AND path = '/'", &result.page_size);
  if (!root.empty()) result.root = root.front();
  result.leaves = pages_of(path, name,
                           "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                           "ORDER BY path",
                           &result.page_size);
  for (const std::int64_t rows :
       pages_of(path, name,
                "SELECT ncell FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path",
                &result.page_size))
    result.rows.push_back(static_cast<int>(rows));
  return result;
}

}  // namespace zt
