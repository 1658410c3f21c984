// The repairs of the record files: the key rebuild that copies the records into a fresh file,
// and the memo made afresh from the notes that can still be read.
#include <vector>

#include "services/records/record_file.h"
#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

namespace {

// record_key(key index, record number, the key's fields...): a key's stored value, made
// from the fields as a write makes it.
struct KeyMaker {
  const FileLayout& layout;
  RecordBuffer scratch;
  std::string value;
};
void record_key_function(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto& maker = *static_cast<KeyMaker*>(sqlite3_user_data(context));
  const int index = argc >= 2 ? sqlite3_value_int(argv[0]) : -1;
  if (index < 0 || index >= static_cast<int>(maker.layout.keys.size()) ||
      argc != 2 + static_cast<int>(maker.layout.keys[index].parts.size())) {
    sqlite3_result_error(context, "record_key: wrong arguments", -1);
    return;
  }
  const KeyRef& key = maker.layout.keys[index];
  for (std::size_t i = 0; i < key.parts.size(); ++i)
    load_field(maker.scratch, key.parts[i], argv[2 + i]);
  store_key(maker.value, key, maker.scratch,
            static_cast<std::int32_t>(sqlite3_value_int64(argv[1])));
  sqlite3_result_blob(context, maker.value.data(), static_cast<int>(maker.value.size()),
                      SQLITE_TRANSIENT);
}

// The memo of a file whose keys are rebuilt: when it is damaged, every note that can still be
// read is copied into a fresh memo made beside the memo's target, for the record numbers of
// `records` (the rebuilt data file); a note on a damaged page is lost and its record keeps
// blank notes. `fresh` is left empty when the memo is sound. The fresh memo is written
// through a connection of its own, which no damage met by the reads can reach.
int salvage_memo(const std::filesystem::path& memo_path, const std::filesystem::path& records,
                 std::int32_t stamp, std::filesystem::path* fresh) {
  fresh->clear();
  Connection memo;
  int rc = memo.open(memo_path, SQLITE_OPEN_READWRITE);
  if (rc == SQLITE_OK) rc = memo.exec("PRAGMA busy_timeout = 0; PRAGMA locking_mode = EXCLUSIVE");
  if (rc != SQLITE_OK) return code_for_sqlite(memo.db, rc);
  if (quick_check_ok(memo.db, "main")) return err::kNone;
  if (const int code = code_for_sqlite(memo.db, sqlite3_errcode(memo.db)); code == err::kFileLocked)
    return code;

  std::filesystem::path temporary = real_path(memo_path);
  temporary += ".rebuild";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  Connection made;
  auto fail = [&](int code) {
    made.close();
    std::filesystem::remove(temporary, ignored);
    return code == err::kRebuildKeys ? err::kInvalidMemoFile : code;
  };
  rc = made.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc == SQLITE_OK)
    rc = made.exec(std::string("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; ") +
                   kMemoTableSql + "; BEGIN");
  if (rc != SQLITE_OK) return fail(code_for_sqlite(made.db, rc));
  rc = memo.exec("ATTACH '" + file_uri(records, "ro") + "' AS records");
  if (rc != SQLITE_OK) return fail(code_for_sqlite(memo.db, rc));

  sqlite3_stmt *numbers = nullptr, *read = nullptr, *write = nullptr;
  rc = sqlite3_prepare_v2(memo.db, "SELECT recno FROM records.records ORDER BY recno", -1, &numbers,
                          nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(memo.db, "SELECT notes FROM main.memos WHERE recno = ?1", -1, &read,
                            nullptr);
  int code = code_for_sqlite(memo.db, rc);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(made.db, "INSERT INTO memos (recno, notes) VALUES (?1, ?2)", -1, &write,
                            nullptr);
    code = code_for_sqlite(made.db, rc);
  }
  int step = SQLITE_DONE;
  while (code == err::kNone && (step = sqlite3_step(numbers)) == SQLITE_ROW) {
    const std::int64_t recno = sqlite3_column_int64(numbers, 0);
    sqlite3_bind_int64(read, 1, recno);
    // A note that cannot be read is left out: its record reads as having blank notes.
    if (sqlite3_step(read) == SQLITE_ROW) {
      const auto* notes = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
      if (notes != nullptr) {
        sqlite3_bind_int64(write, 1, recno);
        sqlite3_bind_text(write, 2, notes, sqlite3_column_bytes(read, 0), SQLITE_TRANSIENT);
        const int written = sqlite3_step(write);
        if (written != SQLITE_DONE) code = code_for_sqlite(made.db, written);
        sqlite3_reset(write);
      }
    }
    sqlite3_reset(read);
  }
  if (code == err::kNone && step != SQLITE_DONE) code = code_for_sqlite(memo.db, step);
  sqlite3_finalize(numbers);
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  memo.close();
  if (code != err::kNone) return fail(code);
  rc = made.exec("PRAGMA application_id = " + std::to_string(kApplicationId) +
                 "; PRAGMA user_version = " + std::to_string(stamp) + "; COMMIT");
  if (rc != SQLITE_OK) return fail(code_for_sqlite(made.db, rc));
  made.close();
  *fresh = temporary;
  return err::kNone;
}

}  // namespace

int RecordFile::rebuild_keys() {
  const std::filesystem::path directory = path_.parent_path();
  if (path_.empty()) return error_ = err::kFileNotOpen;
  close();
  const FileLayout& layout = this->layout();
  const FolderLock rebuilding(real_path(path_).parent_path());

  Connection old_file;
  int rc = old_file.open(path_, SQLITE_OPEN_READWRITE);
  if (rc == SQLITE_OK)
    rc = old_file.exec("PRAGMA busy_timeout = 0; PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
  if (rc != SQLITE_OK) {
    const int code = code_for_sqlite(old_file.db, rc);
    return error_ = code == err::kRebuildKeys ? err::kInvalidDataFile : code;
  }
  const std::int64_t application_id = old_file.value("PRAGMA application_id", &rc);
  const std::int64_t stamp = old_file.value("PRAGMA user_version", &rc);
  if (rc != SQLITE_OK || application_id != kApplicationId ||
      ((stamp & ~std::int64_t{kRebuildMark}) >> 8) != (stamp_for(id_) >> 8))
    return error_ = err::kInvalidDataFile;
  const std::int64_t sequence = old_file.value(
      "SELECT coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'records'), 0)", &rc);
  old_file.exec("COMMIT");

  // The records go into a new file, read without any index since a damaged index is the
  // usual reason for a rebuild; the new indexes are built once all records are in. The new
  // file replaces the old one only when it is complete and on disk.
  // Through a symbolic link the rebuilt file replaces the link's target, in its own folder.
  const std::filesystem::path target = real_path(path_);
  std::filesystem::path temporary = target;
  temporary += ".rebuild";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  auto fail = [&](int result, int code_when_damaged) {
    int code = code_for_sqlite(old_file.db, result);
    if (code == err::kRebuildKeys) code = code_when_damaged;
    old_file.close();
    std::filesystem::remove(temporary, ignored);
    return error_ = code;
  };
  {
    // The data file is open without the right to create files, so the new one is made apart.
    Connection new_file;
    rc = new_file.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc == SQLITE_OK) rc = new_file.exec("PRAGMA journal_mode = OFF; " + table_sql(layout));
    if (rc != SQLITE_OK) {
      const int code = code_for_sqlite(new_file.db, rc);
      new_file.close();
      std::filesystem::remove(temporary, ignored);
      return error_ = code;
    }
  }
  rc = old_file.exec("ATTACH '" + file_uri(temporary, "rw") + "' AS rebuild");
  if (rc == SQLITE_OK)
    // The records are read through a memory map and the same page cache as the running
    // program's files; the cache size also sets how much of each index is sorted in memory.
    rc = old_file.exec(
        "PRAGMA main.mmap_size = 1073741824; PRAGMA main.cache_size = -16384; "
        "PRAGMA rebuild.journal_mode = OFF; PRAGMA rebuild.synchronous = FULL; BEGIN");
  if (rc != SQLITE_OK) return fail(rc, err::kDataFileError);

  // Every key is computed again from its record's fields by record_key(), while SQLite
  // copies the fields themselves.
  KeyMaker maker{layout, RecordBuffer(layout), {}};
  rc = sqlite3_create_function(old_file.db, "record_key", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               &maker, record_key_function, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, err::kDataFileError);
  std::string copy = "INSERT INTO rebuild.records SELECT recno";
  for (const FieldRef& field : layout.fields) copy += ", " + sql_name(field.short_name());
  for (const KeyRef& key : layout.keys) {
    copy += ", record_key(" + std::to_string(key.index) + ", recno";
    for (const FieldRef& part : key.parts) copy += ", " + sql_name(part.short_name());
    copy += ")";
  }
  rc = old_file.exec(copy + " FROM main.records NOT INDEXED ORDER BY recno");
  if (rc != SQLITE_OK) return fail(rc, err::kInvalidDataFile);
  // The notes of changes across files go with the records: without them a decided change
  // could be lost, or one already taken in be made again.
  for (const auto& [table, create] : {std::pair{"links", links_table_sql("rebuild.")},
                                      std::pair{"linked", linked_table_sql("rebuild.")}}) {
    const std::int64_t present = old_file.value(
        std::string("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = '") +
            table + "'",
        &rc);
    if (rc == SQLITE_OK && present > 0)
      rc =
          old_file.exec(create + "; INSERT INTO rebuild." + table + " SELECT * FROM main." + table);
    if (rc != SQLITE_OK) return fail(rc, err::kInvalidDataFile);
  }

  std::string finish;
  for (const KeyRef& key : layout.keys) finish += index_sql(key, "rebuild.") + ";";
  finish +=
      "DELETE FROM rebuild.sqlite_sequence WHERE name = 'records';"
      "INSERT INTO rebuild.sqlite_sequence (name, seq) SELECT 'records', max(" +
      std::to_string(sequence) + ", coalesce(max(recno), 0)) FROM rebuild.records;";
  finish += "PRAGMA rebuild.application_id = " + std::to_string(kApplicationId) + ";";
  finish += "PRAGMA rebuild.user_version = " + std::to_string(stamp_for(id_)) + "; COMMIT;";
  rc = old_file.exec(finish);
  if (rc != SQLITE_OK) return fail(rc, err::kDataFileError);
  rc = old_file.exec("DETACH rebuild");
  old_file.close();
  if (rc != SQLITE_OK) return fail(rc, err::kDataFileError);
  // A damaged memo is made afresh before the records are put in place: a run cut short
  // between the two leaves a sound memo beside the old file, still marked for the rebuild.
  if (layout.has_memo()) {
    const std::filesystem::path memo_path = directory / std::string(layout.memo_file_name);
    std::filesystem::path fresh_memo;
    const int code = salvage_memo(memo_path, temporary, memo_stamp_for(id_), &fresh_memo);
    if (code == err::kNone && !fresh_memo.empty() &&
        ::rename(fresh_memo.c_str(), real_path(memo_path).c_str()) != 0) {
      const int e = errno;
      std::filesystem::remove(fresh_memo, ignored);
      std::filesystem::remove(temporary, ignored);
      return error_ = code_for_errno(e, err::kCannotReplaceFile);
    }
    if (code != err::kNone) {
      std::filesystem::remove(temporary, ignored);
      return error_ = code;
    }
    if (!fresh_memo.empty()) sync_directory(real_path(memo_path).parent_path());
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int e = errno;
    std::filesystem::remove(temporary, ignored);
    return error_ = code_for_errno(e, err::kCannotReplaceFile);
  }
  sync_directory(target.parent_path());
  return open(directory);
}

}  // namespace zt
