// Finding a record like the buffer's among the records a file held before: a fingerprint of
// each such record in a temporary table of the file's connection (on disk, indexed once it is
// filled), and the records whose fingerprint matches compared byte for byte.
#include <algorithm>
#include <cstring>
#include <vector>

#include "services/records/record_file.h"
#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

namespace {

// FNV-1a over the compared bytes and the memo: records that differ anywhere differ here
// almost always, and a match is always checked against the record itself.
std::int64_t fingerprint(const RecordBuffer& record,
                         const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const std::span<const std::uint8_t> bytes = record.bytes();
  for (const auto& [from, to] : ranges)
    for (std::size_t i = from; i < to; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  for (const char c : record.memo())
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return static_cast<std::int64_t>(hash);
}

bool same_record(const RecordBuffer& a, const RecordBuffer& b,
                 const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  if (a.memo() != b.memo()) return false;
  for (const auto& [from, to] : ranges)
    if (std::memcmp(a.bytes().data() + from, b.bytes().data() + from, to - from) != 0) return false;
  return true;
}

}  // namespace

int RecordFile::note_present_records(std::span<const FieldRef> except) {
  Impl& impl = *impl_;
  if (const int code = ready(); code != err::kNone) return error_ = code;
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  sqlite3_finalize(impl.same_lookup);
  impl.same_lookup = nullptr;

  std::vector<FieldRef> skipped(except.begin(), except.end());
  std::sort(skipped.begin(), skipped.end(),
            [](const FieldRef& a, const FieldRef& b) { return a.offset < b.offset; });
  impl.same_ranges.clear();
  std::size_t from = 0;
  for (const FieldRef& field : skipped) {
    if (field.file != id_ || field.type == FieldType::kMemo) continue;
    impl.same_ranges.emplace_back(from, field.offset);
    from = field.offset + field.width;
  }
  impl.same_ranges.emplace_back(from, impl.layout.record_size);

  // The temporary table stays on disk whatever the library's default, with a small cache; the
  // file's records are read through the page cache alone from now on, for the pages of a map
  // would stay resident beside it as the look-ups go all over the file.
  int rc = impl.connection.exec(
      "PRAGMA temp_store = FILE; PRAGMA temp.cache_size = -2048; PRAGMA mmap_size = 0; "
      "DROP TABLE IF EXISTS temp.present; "
      "CREATE TEMP TABLE present (print INTEGER NOT NULL, recno INTEGER NOT NULL)");
  sqlite3_stmt* scan = nullptr;
  sqlite3_stmt* add = nullptr;
  if (rc == SQLITE_OK)
    rc = impl.prepare(impl.select_list() + impl.from_clause() + " ORDER BY r.recno", &scan);
  if (rc == SQLITE_OK)
    rc = impl.prepare("INSERT INTO temp.present (print, recno) VALUES (?1, ?2)", &add);
  if (rc == SQLITE_OK) rc = impl.connection.exec("BEGIN");
  RecordBuffer record(impl.layout);
  while (rc == SQLITE_OK && (rc = sqlite3_step(scan)) == SQLITE_ROW) {
    Impl::load_row(scan, record);
    sqlite3_bind_int64(add, 1, fingerprint(record, impl.same_ranges));
    sqlite3_bind_int64(add, 2, sqlite3_column_int64(scan, 0));
    rc = sqlite3_step(add);
    sqlite3_reset(add);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  sqlite3_finalize(scan);
  sqlite3_finalize(add);
  if (rc == SQLITE_OK)
    rc = impl.connection.exec("CREATE INDEX temp.present_print ON present (print)");
  if (rc == SQLITE_OK) rc = impl.connection.exec("COMMIT");
  if (rc == SQLITE_OK)
    rc = impl.prepare("SELECT recno FROM temp.present WHERE print = ?1", &impl.same_lookup);
  if (rc == SQLITE_OK) return error_ = err::kNone;
  error_ = code_for_sqlite(impl.db(), rc);
  if (!sqlite3_get_autocommit(impl.db())) impl.connection.exec("ROLLBACK");
  if (error_ == err::kRebuildKeys) mark_for_rebuild(impl, id_);
  return error_;
}

int RecordFile::find_same() {
  Impl& impl = *impl_;
  if (const int code = ready(); code != err::kNone) return error_ = code;
  if (!impl.same_lookup) return error_ = err::kRecordNotFound;
  const RecordBuffer& wanted = buffer();
  sqlite3_bind_int64(impl.same_lookup, 1, fingerprint(wanted, impl.same_ranges));
  RecordBuffer stored(impl.layout);
  int rc;
  bool found = false;
  while (!found && (rc = sqlite3_step(impl.same_lookup)) == SQLITE_ROW) {
    sqlite3_bind_int64(impl.by_number, 1, sqlite3_column_int64(impl.same_lookup, 0));
    rc = sqlite3_step(impl.by_number);
    if (rc == SQLITE_ROW) {
      Impl::load_row(impl.by_number, stored);
      found = same_record(stored, wanted, impl.same_ranges);
    }
    sqlite3_reset(impl.by_number);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) break;
  }
  sqlite3_reset(impl.same_lookup);
  if (found) return error_ = err::kNone;
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return error_ = err::kRecordNotFound;
  error_ = code_for_sqlite(impl.db(), rc);
  if (error_ == err::kRebuildKeys) mark_for_rebuild(impl, id_);
  return error_;
}

}  // namespace zt
