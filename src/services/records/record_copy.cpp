// Copies of whole data files through SQLite's online backup: each page read under the lock the
// open file already holds, written into a new file without a journal (a copy that fails is
// removed, never used), synced, then checked whole.
#include "services/records/record_copy.h"

#include <string_view>
#include <system_error>

#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

namespace {

// A finding of the check as one line, without the heading SQLite gives the database it is in
// ("*** in database main ***").
std::string one_line(const char* text) {
  if (text == nullptr) return "unreadable";
  std::string line;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view part = rest.substr(0, end);
    if (!part.empty() && !part.starts_with("*** in database "))
      line += (line.empty() ? "" : "; ") + std::string(part);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return line.empty() ? std::string(text) : line;
}

// The first finding of PRAGMA integrity_check on `db`: "" when it says ok. `code` gets an error
// that kept the check from running (a damaged page the check cannot read past is a finding).
std::string integrity_fault(sqlite3* db, int* code) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  std::string fault;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (text == nullptr || std::string_view(text) != "ok") fault = one_line(text);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  *code = err::kNone;
  if (rc != SQLITE_OK) {
    *code = code_for_sqlite(db, rc);
    if (*code == err::kRebuildKeys || *code == err::kInvalidDataFile) {
      fault = sqlite3_errmsg(db);
      *code = err::kNone;
    }
  }
  return fault;
}

// Copies database `schema` of `source` to `target`; then reopens the copy to check it and to
// count the rows of `table`. Returns 0 or an error code; `damage` gets what the check found.
int copy_database(sqlite3* source, const char* schema, const std::filesystem::path& target,
                  const char* table, std::int64_t* rows, std::string* damage) {
  {
    Connection copy;
    int rc = copy.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc == SQLITE_OK) rc = copy.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) return code_for_sqlite(copy.db, rc);
    sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source, schema);
    if (backup == nullptr) return code_for_sqlite(copy.db, sqlite3_errcode(copy.db));
    rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
      // A fault of the source (a damaged page read) is told by the source's connection.
      const int code = code_for_sqlite(copy.db, finished);
      return code != err::kNone ? code : code_for_sqlite(source, rc);
    }
    if (finished != SQLITE_OK) return code_for_sqlite(copy.db, finished);
  }
  Connection check;
  int rc = check.open(target, SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) return code_for_sqlite(check.db, rc);
  int code = err::kNone;
  *damage = integrity_fault(check.db, &code);
  if (code != err::kNone || !damage->empty()) return code;
  *rows = check.value(std::string("SELECT count(*) FROM ") + table, &rc);
  return code_for_sqlite(check.db, rc);
}

}  // namespace

FileCopy copy_data_file(RecordFile& file, const std::filesystem::path& folder) {
  FileCopy copy;
  RecordFile::Impl& impl = inside(file);
  if (!impl.open) {
    copy.code = err::kFileNotOpen;
    return copy;
  }
  const FileLayout& layout = file.layout();
  struct Part {
    const char* schema;
    std::string_view name;
    const char* table;
    std::int64_t* rows;
  };
  const Part parts[] = {{"main", layout.file_name, "records", &copy.records},
                        {"memo", layout.memo_file_name, "memos", &copy.notes}};
  for (const Part& part : parts) {
    if (part.name.empty()) continue;
    const std::filesystem::path target = folder / std::string(part.name);
    int e = 0;
    if (exists(target, &e) || is_link(target)) {
      copy.code = err::kCannotReplaceFile;
      break;
    }
    copy.made.push_back(target);
    std::string damage;
    copy.code = copy_database(impl.db(), part.schema, target, part.table, part.rows, &damage);
    if (!damage.empty()) {
      copy.damage = damage;
      copy.damaged = part.name;
      copy.code = err::kDataFileDamaged;
    }
    if (copy.code != err::kNone) break;
  }
  if (copy.code != err::kNone) {
    std::error_code ignored;
    for (const std::filesystem::path& made : copy.made) {
      std::filesystem::remove(made, ignored);
      std::filesystem::remove(made.string() + "-journal", ignored);
    }
    copy.made.clear();
  }
  return copy;
}

int sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return code_for_errno(errno, err::kDiskError);
  const int synced = ::fsync(fd);
  const int e = errno;
  ::close(fd);
  return synced == 0 ? err::kNone : code_for_errno(e, err::kDiskError);
}

}  // namespace zt
