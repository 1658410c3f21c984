// The whole check of a data file, through the connection that holds it open and locked.
#include "services/records/record_check.h"

#include <string_view>

#include "services/records/record_file_sqlite.h"

namespace zt {

namespace sqlite_store {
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

}  // namespace

std::string integrity_fault(sqlite3* db, std::string_view schema, int* code) {
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = "PRAGMA " + std::string(schema) + ".integrity_check(1)";
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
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
    // A file SQLite cannot even read through is damaged as surely as one it reports on.
    if (*code == err::kRebuildKeys || *code == err::kInvalidDataFile) {
      fault = sqlite3_errmsg(db);
      *code = err::kNone;
    }
  }
  return fault;
}

}  // namespace sqlite_store

using namespace sqlite_store;

FileCheck check_data_file(RecordFile& file) {
  FileCheck check;
  RecordFile::Impl& impl = inside(file);
  if (!impl.open) {
    check.code = err::kFileNotOpen;
    return check;
  }
  impl.drop_cursor();
  check.fault = integrity_fault(impl.db(), "main", &check.code);
  int rc = SQLITE_OK;
  if (check.code == err::kNone && check.fault.empty()) {
    check.records = impl.connection.value("SELECT count(*) FROM main.records", &rc);
    check.code = code_for_sqlite(impl.db(), rc);
  }
  if (check.code != err::kNone || !file.layout().has_memo()) return check;
  check.memo_fault = integrity_fault(impl.db(), "memo", &check.code);
  if (check.code == err::kNone && check.memo_fault.empty()) {
    check.notes = impl.connection.value("SELECT count(*) FROM memo.memos", &rc);
    check.code = code_for_sqlite(impl.db(), rc);
  }
  return check;
}

}  // namespace zt
