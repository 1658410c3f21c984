// The repairs of the record files and the check that finds what they are for: the key rebuild
// that copies the records into a fresh file, the salvage that copies what can still be read
// around damaged pages, and the memo made afresh from the notes that can be read. A damaged
// file is kept beside its successor, never deleted.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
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

// "recno, FIELD..., record_key(0, recno, PART...)...": a record's columns in the table's order,
// its keys computed again from its fields.
std::string columns_with_fresh_keys(const FileLayout& layout) {
  std::string columns = "recno";
  for (const FieldRef& field : layout.fields) columns += ", " + sql_name(field.short_name());
  for (const KeyRef& key : layout.keys) {
    columns += ", record_key(" + std::to_string(key.index) + ", recno";
    for (const FieldRef& part : key.parts) columns += ", " + sql_name(part.short_name());
    columns += ")";
  }
  return columns;
}

// --- reading around damaged pages ---

// What SQLite answers for a page that is not what the file format says.
bool is_damage(int rc) {
  return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
}

// `select` reads a table in the order of its whole-number primary key from ?1 on, that key its
// first column. A seek that lands on a damaged page answers SQLITE_CORRUPT, one that lands
// past the page's keys reads on: strides that double from `after` find a key beyond the damage,
// halving the last stride then finds the first such key. `next` is left empty when no read
// above `after` gets past the damage.
int next_readable(sqlite3_stmt* select, std::int64_t after, std::optional<std::int64_t>* next) {
  next->reset();
  auto seek = [select](std::int64_t key) {
    sqlite3_reset(select);
    sqlite3_bind_int64(select, 1, key);
    const int rc = sqlite3_step(select);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
  if (after == kHighest) return SQLITE_OK;
  // Unsigned arithmetic: the distances between keys of either sign fit only there.
  const auto above = [after](std::uint64_t distance) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(after) + distance);
  };
  const std::uint64_t room =
      static_cast<std::uint64_t>(kHighest) - static_cast<std::uint64_t>(after);
  std::uint64_t bad = 0, good = 0, stride = 1;
  for (;;) {
    const int rc = seek(above(stride));
    if (rc == SQLITE_OK) {
      good = stride;
      break;
    }
    if (!is_damage(rc)) return rc;
    bad = stride;
    if (stride == room) return SQLITE_OK;
    stride = stride > room / 2 ? room : stride * 2;
  }
  while (good - bad > 1) {
    const std::uint64_t middle = bad + (good - bad) / 2;
    const int rc = seek(above(middle));
    if (rc == SQLITE_OK)
      good = middle;
    else if (is_damage(rc))
      bad = middle;
    else
      return rc;
  }
  *next = above(good);
  return SQLITE_OK;
}

struct CopiedRows {
  std::int64_t rows = 0;
  bool damaged = false;  // a damaged page was met, and the rows on it left behind
};

// Copies what `select` (see next_readable) reads into `insert`, which takes its columns as
// ?1, ?2 ..., going round every page that cannot be read. The two are statements of different
// connections: a connection that met damage may refuse to commit what it wrote. Returns an
// error code.
int copy_readable_rows(sqlite3_stmt* select, sqlite3_stmt* insert, CopiedRows* copied) {
  const int columns = sqlite3_column_count(select);
  std::int64_t from = std::numeric_limits<std::int64_t>::min();
  for (;;) {
    sqlite3_reset(select);
    sqlite3_bind_int64(select, 1, from);
    bool read_any = false;
    std::int64_t last = from;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      for (int i = 0; i < columns; ++i)
        sqlite3_bind_value(insert, i + 1, sqlite3_column_value(select, i));
      const int written = sqlite3_step(insert);
      sqlite3_reset(insert);
      if (written != SQLITE_DONE) return code_for_sqlite(sqlite3_db_handle(insert), written);
      last = sqlite3_column_int64(select, 0);
      read_any = true;
      ++copied->rows;
    }
    if (rc == SQLITE_DONE) return err::kNone;
    if (!is_damage(rc)) return code_for_sqlite(sqlite3_db_handle(select), rc);
    copied->damaged = true;
    std::optional<std::int64_t> next;
    rc = next_readable(select, read_any ? last : from, &next);
    if (rc != SQLITE_OK) return code_for_sqlite(sqlite3_db_handle(select), rc);
    if (!next) return err::kNone;
    from = *next;
  }
}

// "SELECT columns FROM main.TABLE ... WHERE KEY >= ?1 ORDER BY KEY": a table read for
// copy_table() in the order of `key`, its whole-number primary key.
std::string rows_of(const std::string& table, const std::string& key,
                    const std::string& columns = "*") {
  return "SELECT " + columns + " FROM main." + table + " NOT INDEXED WHERE " + key +
         " >= ?1 ORDER BY " + key;
}

// Copies what `select` (see next_readable) reads through `from` into table `table` of `to`,
// going round damaged pages.
int copy_table(Connection& from, const std::string& select, Connection& to,
               const std::string& table, CopiedRows* copied) {
  sqlite3_stmt *reading = nullptr, *writing = nullptr;
  int rc = sqlite3_prepare_v2(from.db, select.c_str(), -1, &reading, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(reading);
    // A table whose schema cannot be read has nothing left to give.
    if (!is_damage(rc)) return code_for_sqlite(from.db, rc);
    copied->damaged = true;
    return err::kNone;
  }
  std::string values = "?1";
  for (int i = 2; i <= sqlite3_column_count(reading); ++i) values += ", ?" + std::to_string(i);
  // A row damaged into a value its column refuses is left behind as well.
  rc = sqlite3_prepare_v2(
      to.db, ("INSERT OR IGNORE INTO main." + table + " VALUES (" + values + ")").c_str(), -1,
      &writing, nullptr);
  const int code =
      rc == SQLITE_OK ? copy_readable_rows(reading, writing, copied) : code_for_sqlite(to.db, rc);
  sqlite3_finalize(reading);
  sqlite3_finalize(writing);
  return code;
}

// --- files on disk ---

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat one, other;
  return ::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

int sync_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return code_for_errno(errno, err::kDiskError);
  const int synced = ::fsync(fd);
  const int e = errno;
  ::close(fd);
  return synced == 0 ? err::kNone : code_for_errno(e, err::kDiskError);
}

// A copy of `from` under the new name `to`, on disk, for a file system without hard links;
// `taken` when `to` is there already.
int copy_new_file(const std::filesystem::path& from, const std::filesystem::path& to, bool* taken) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return code_for_errno(errno, err::kDiskError);
  struct stat info;
  const int out =
      ::fstat(in, &info) == 0
          ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777)
          : -1;
  if (out < 0) {
    const int e = errno;
    ::close(in);
    *taken = e == EEXIST;
    return code_for_errno(e, err::kDiskError);
  }
  std::vector<char> block(1 << 16);
  int code = err::kNone;
  for (;;) {
    const ssize_t got = ::read(in, block.data(), block.size());
    if (got == 0) break;
    if (got < 0 || ::write(out, block.data(), static_cast<std::size_t>(got)) != got) {
      code = code_for_errno(errno, err::kDiskError);
      break;
    }
  }
  if (code == err::kNone && ::fsync(out) != 0) code = code_for_errno(errno, err::kDiskError);
  ::close(in);
  ::close(out);
  if (code != err::kNone) ::unlink(to.c_str());
  return code;
}

// Gives the damaged file `target` a name of its own beside it: NAME.damaged, or NAME.damaged.1,
// .2 ... when that is taken. A second hard link, so that the file is never without a name (a
// copy where the file system has no links); a name an earlier, interrupted repair gave the
// same file is taken again.
int keep_damaged(const std::filesystem::path& target, std::filesystem::path* kept) {
  for (int number = 0; number < 10'000; ++number) {
    std::filesystem::path name = target;
    name += number == 0 ? std::string(".damaged") : ".damaged." + std::to_string(number);
    const int e = ::link(target.c_str(), name.c_str()) == 0 ? 0 : errno;
    if (e == EEXIST && !same_file(name, target)) continue;
    if (e != 0 && e != EEXIST) {
      if (e != EPERM && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS)
        return code_for_errno(e, err::kCannotReplaceFile);
      bool taken = false;
      const int code = copy_new_file(target, name, &taken);
      if (taken) continue;
      if (code != err::kNone) return code;
    }
    *kept = name;
    sync_directory(target.parent_path());
    return err::kNone;
  }
  return err::kCannotReplaceFile;
}

// Puts `fresh` in the place of `target` in one rename, with the old file's permissions; first
// makes sure `fresh` is on disk and, when `keep` is given, that the old file has a name of its
// own there. A crash at any point leaves the old file under one of its names.
int replace_file(const std::filesystem::path& fresh, const std::filesystem::path& target,
                 std::filesystem::path* keep) {
  struct stat old;
  if (::stat(target.c_str(), &old) == 0) ::chmod(fresh.c_str(), old.st_mode & 07777);
  int code = sync_file(fresh);
  if (code == err::kNone && keep != nullptr) code = keep_damaged(target, keep);
  if (code != err::kNone) return code;
  if (::rename(fresh.c_str(), target.c_str()) != 0)
    return code_for_errno(errno, err::kCannotReplaceFile);
  sync_directory(target.parent_path());
  return err::kNone;
}

// --- the memo ---

// Whether the memo open in `memo` is a memo of file `id` whose pages all read: `sound`. The
// result is an error code when the memo could not be looked at (locked, a failing disk).
int look_at_memo(Connection& memo, FileId id, bool* sound) {
  *sound = false;
  int rc = SQLITE_OK;
  const std::int64_t application_id = memo.value("PRAGMA main.application_id", &rc);
  const std::int64_t stamp = rc == SQLITE_OK ? memo.value("PRAGMA main.user_version", &rc) : 0;
  if (rc != SQLITE_OK) return is_damage(rc) ? err::kNone : code_for_sqlite(memo.db, rc);
  // The memo holds no key: the key encoding in its stamp is not its own to match.
  if (application_id != kApplicationId || (stamp & ~0xFF) != (memo_stamp_for(id) & ~0xFF))
    return err::kNone;
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(memo.db,
                          "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND "
                          "name = 'memos'",
                          -1, &stmt, nullptr);
  bool table_ok = false;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    table_ok = sql != nullptr && std::string_view(sql) == kMemoTableSql;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    return is_damage(rc) ? err::kNone : code_for_sqlite(memo.db, rc);
  if (!table_ok) return err::kNone;
  *sound = quick_check_ok(memo.db, "main");
  if (!*sound)
    if (const int code = code_for_sqlite(memo.db, sqlite3_errcode(memo.db));
        code == err::kFileLocked || code == err::kDiskError)
      return code;
  return err::kNone;
}

// Writes every note of the damaged memo open in `memo` that can be read, of a record in the
// data file `records`, into a fresh memo at `fresh` for file `id`, on disk when this returns 0.
// The fresh memo is written through a connection of its own, which no damage met by the
// reads can reach.
int make_fresh_memo(Connection& memo, const std::filesystem::path& records, FileId id,
                    const std::filesystem::path& fresh, std::int64_t* saved) {
  std::error_code ignored;
  std::filesystem::remove(fresh, ignored);
  Connection made;
  int rc = made.open(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc == SQLITE_OK)
    rc = made.exec(std::string("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; ") +
                   kMemoTableSql + "; BEGIN");
  if (rc != SQLITE_OK) return code_for_sqlite(made.db, rc);
  CopiedRows copied;
  // A memo whose schema cannot be read, or that has no table of notes, has no note left;
  // attaching reads the memo's own schema first.
  const std::int64_t tables = memo.value(
      "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = 'memos'", &rc);
  if (rc != SQLITE_OK && !is_damage(rc)) return code_for_sqlite(memo.db, rc);
  if (rc == SQLITE_OK && tables > 0)
    rc = memo.exec("ATTACH '" + file_uri(records, "ro") + "' AS records");
  if (rc != SQLITE_OK && !is_damage(rc)) return code_for_sqlite(memo.db, rc);
  if (rc == SQLITE_OK && tables > 0) {
    const int code = copy_table(memo,
                                "SELECT m.recno, m.notes FROM main.memos m WHERE m.recno >= ?1 "
                                "AND EXISTS (SELECT 1 FROM records.records r WHERE r.recno = "
                                "m.recno) ORDER BY m.recno",
                                made, "memos", &copied);
    if (code != err::kNone) return code;
  }
  rc = made.exec("PRAGMA application_id = " + std::to_string(kApplicationId) +
                 "; PRAGMA user_version = " + std::to_string(memo_stamp_for(id)) + "; COMMIT");
  if (rc != SQLITE_OK) return code_for_sqlite(made.db, rc);
  *saved = copied.rows;
  return err::kNone;
}

// The memo at `memo_path` (the name in the data file's folder), when it is damaged, kept as
// NAME.MEM.damaged beside its target and made afresh there from every note that can be read
// of a record in `records`; what was done goes to `repairs`. A sound memo is left alone.
int remake_damaged_memo(const std::filesystem::path& memo_path,
                        const std::filesystem::path& records, FileId id,
                        std::vector<RecordFile::Repair>* repairs) {
  const std::filesystem::path target = real_path(memo_path);
  if (!regular_file(target)) return err::kInvalidMemoFile;
  Connection memo;
  int rc = memo.open(target, SQLITE_OPEN_READWRITE);
  if (rc == SQLITE_OK) rc = memo.exec("PRAGMA busy_timeout = 0; PRAGMA locking_mode = EXCLUSIVE");
  if (rc != SQLITE_OK) return code_for_sqlite(memo.db, rc);
  bool sound = false;
  if (const int code = look_at_memo(memo, id, &sound); code != err::kNone || sound) return code;

  std::filesystem::path fresh = target;
  fresh += ".rebuild";
  RecordFile::Repair repair{memo_path, {}, true, 0};
  int code = make_fresh_memo(memo, records, id, fresh, &repair.saved);
  memo.close();
  if (code == err::kNone) code = replace_file(fresh, target, &repair.kept);
  std::error_code ignored;
  if (code != err::kNone) {
    std::filesystem::remove(fresh, ignored);
    return code == err::kRebuildKeys ? err::kInvalidMemoFile : code;
  }
  repairs->push_back(repair);
  return err::kNone;
}

// --- the data file made afresh ---

// A data file made afresh beside the one it replaces, in its target's folder: the records go
// into a temporary file, read without any index (a damaged index is the usual reason), with
// every key computed again; the notes of changes across files go with them, so that a decided
// change is neither lost nor made again; the indexes are built once all are in. The old file
// stays locked against every other copy until the new one is in its place.
class Remaking {
 public:
  Remaking(FileId id, const std::filesystem::path& path)
      : id_(id),
        layout_(layout_of(id)),
        path_(path),
        target_(real_path(path)),
        temporary_(std::filesystem::path(target_) += ".rebuild"),
        maker_{layout_, RecordBuffer(layout_), {}} {}
  ~Remaking() {
    fresh_.close();
    old_.close();
    std::error_code ignored;
    if (!placed_) std::filesystem::remove(temporary_, ignored);
  }
  Remaking(const Remaking&) = delete;
  Remaking& operator=(const Remaking&) = delete;

  const std::filesystem::path& temporary() const { return temporary_; }

  // The old file locked, and seen to be a data file of this layout. A salvage reads a file
  // cut short as far as it goes instead of not at all (nothing writes through this connection
  // to the old file's schema).
  int lock_old_file(bool salvage) {
    int rc = old_.open(path_, SQLITE_OPEN_READWRITE);
    if (rc == SQLITE_OK && salvage) rc = old_.exec("PRAGMA writable_schema = ON");
    if (rc == SQLITE_OK)
      rc = old_.exec("PRAGMA busy_timeout = 0; PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    if (rc != SQLITE_OK) {
      const int code = code_for_sqlite(old_.db, rc);
      return code == err::kRebuildKeys ? err::kInvalidDataFile : code;
    }
    const std::int64_t application_id = old_.value("PRAGMA application_id", &rc);
    const std::int64_t stamp = old_.value("PRAGMA user_version", &rc);
    if (rc != SQLITE_OK || application_id != kApplicationId ||
        ((stamp & ~std::int64_t{kRebuildMark}) >> 8) != (stamp_for(id_) >> 8))
      return err::kInvalidDataFile;
    // A damaged page under the sequence leaves it to the highest record number copied.
    sequence_ = old_.value(
        "SELECT coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'records'), 0)", &rc);
    if (rc != SQLITE_OK) sequence_ = 0;
    old_.exec("COMMIT");
    rc = sqlite3_create_function(old_.db, "record_key", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 &maker_, record_key_function, nullptr, nullptr);
    return rc == SQLITE_OK ? err::kNone : code_for_sqlite(old_.db, rc);
  }

  // The temporary file with the records table, written without a journal (it is nobody's
  // until renamed) and synced at its commit: attached to the old file's connection for a copy
  // in one statement, or through a connection of its own for a copy row by row.
  int start_fresh_file(bool attached) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    // The data file is open without the right to create files, so the new one is made apart.
    int rc = fresh_.open(temporary_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc == SQLITE_OK) rc = fresh_.exec("PRAGMA journal_mode = OFF; " + table_sql(layout_));
    if (rc != SQLITE_OK) return code_for_sqlite(fresh_.db, rc);
    if (attached) {
      fresh_.close();
      writer_ = &old_;
      schema_ = "rebuild.";
      rc = old_.exec("ATTACH '" + file_uri(temporary_, "rw") + "' AS rebuild");
      if (rc == SQLITE_OK)
        // The records are read through a memory map and the same page cache as the running
        // program's files; the cache size also sets how much of each index is sorted in
        // memory.
        rc = old_.exec(
            "PRAGMA main.mmap_size = 1073741824; PRAGMA main.cache_size = -16384; "
            "PRAGMA rebuild.journal_mode = OFF; PRAGMA rebuild.synchronous = FULL; BEGIN");
    } else {
      rc = fresh_.exec("PRAGMA synchronous = FULL; PRAGMA cache_size = -16384; BEGIN");
    }
    return rc == SQLITE_OK ? err::kNone : failed(*writer_, rc, err::kDataFileError);
  }

  // Every record in one statement; 50 when one stands on a page that cannot be read.
  int copy_records_whole() {
    const int rc =
        old_.exec("INSERT INTO rebuild.records SELECT " + columns_with_fresh_keys(layout_) +
                  " FROM main.records NOT INDEXED ORDER BY recno");
    return rc == SQLITE_OK ? err::kNone : failed(old_, rc, err::kDataFileDamaged);
  }

  // Every record that can be read, around the pages that cannot.
  int copy_records_around_damage(CopiedRows* copied) {
    return copy_table(old_, rows_of("records", "recno", columns_with_fresh_keys(layout_)), fresh_,
                      "records", copied);
  }

  // The two tables of changes across files, where the old file has them.
  int copy_change_notes(bool around_damage, bool* damaged) {
    for (const auto& [table, key] : {std::pair{"links", "target"}, std::pair{"linked", "source"}}) {
      int rc = SQLITE_OK;
      const std::int64_t present = old_.value(
          std::string("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = '") +
              table + "'",
          &rc);
      if (rc != SQLITE_OK) return failed(old_, rc, err::kDataFileDamaged);
      if (present == 0) continue;
      const std::string create =
          std::string(table) == "links" ? links_table_sql(schema_) : linked_table_sql(schema_);
      if (!around_damage) {
        rc = old_.exec(create + "; INSERT INTO rebuild." + table + " SELECT * FROM main." + table);
        if (rc != SQLITE_OK) return failed(old_, rc, err::kDataFileDamaged);
        continue;
      }
      rc = fresh_.exec(create);
      if (rc != SQLITE_OK) return code_for_sqlite(fresh_.db, rc);
      CopiedRows copied;
      if (const int code = copy_table(old_, rows_of(table, key), fresh_, table, &copied);
          code != err::kNone)
        return code;
      *damaged = *damaged || copied.damaged;
    }
    return err::kNone;
  }

  // The indexes, the record-number sequence and the stamps; the fresh file committed, closed
  // and the old file's connection left with only its lock.
  int finish() {
    std::string sql;
    for (const KeyRef& key : layout_.keys) sql += index_sql(key, schema_) + ";";
    sql += "DELETE FROM " + schema_ + "sqlite_sequence WHERE name = 'records';";
    sql += "INSERT INTO " + schema_ + "sqlite_sequence (name, seq) SELECT 'records', max(" +
           std::to_string(sequence_) + ", coalesce(max(recno), 0)) FROM " + schema_ + "records;";
    sql += "PRAGMA " + schema_ + "application_id = " + std::to_string(kApplicationId) + ";";
    sql += "PRAGMA " + schema_ + "user_version = " + std::to_string(stamp_for(id_)) + "; COMMIT;";
    int rc = writer_->exec(sql);
    if (rc == SQLITE_OK && writer_ == &old_) rc = old_.exec("DETACH rebuild");
    if (rc != SQLITE_OK) return failed(*writer_, rc, err::kDataFileError);
    fresh_.close();
    return err::kNone;
  }

  // The fresh file in the old one's place (the old file kept in `keep` when given); the old
  // file's lock goes with it.
  int put_in_place(std::filesystem::path* keep) {
    old_.close();
    const int code = replace_file(temporary_, target_, keep);
    placed_ = code == err::kNone;
    return code;
  }

 private:
  static int failed(const Connection& on, int rc, int code_when_damaged) {
    const int code = code_for_sqlite(on.db, rc);
    return code == err::kRebuildKeys ? code_when_damaged : code;
  }

  FileId id_;
  const FileLayout& layout_;
  std::filesystem::path path_, target_, temporary_;
  KeyMaker maker_;
  Connection old_, fresh_;
  Connection* writer_ = &fresh_;
  std::string schema_ = "main.";
  std::int64_t sequence_ = 0;
  bool placed_ = false;
};

// Where a file's damaged predecessor is kept, as a notice names it: beside the file in its
// folder by its name alone, elsewhere (beside a link's target) by its whole path.
std::string kept_name(const RecordFile::Repair& repair) {
  return repair.kept.parent_path() == repair.file.parent_path() ? repair.kept.filename().string()
                                                                : repair.kept.string();
}

std::string count_of(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Every line of PRAGMA integrity_check that is not "ok", after `prefix`.
std::vector<std::string> integrity_problems(sqlite3* db, const std::string& prefix) {
  std::vector<std::string> problems;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA main.integrity_check(100)", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (line != nullptr && std::string_view(line) != "ok") problems.push_back(prefix + line);
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) problems.push_back(prefix + sqlite3_errmsg(db));
  sqlite3_finalize(stmt);
  return problems;
}

// Whether every row of `table` reads, each column of it decoded: SQLITE_DONE, or what the
// read answered.
int read_every_row(sqlite3* db, const std::string& table) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, ("SELECT * FROM main." + table + " NOT INDEXED").c_str(), -1,
                              &stmt, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
  sqlite3_finalize(stmt);
  return rc;
}

// A data file of this program and of file `id`'s layout whose header counts more pages than the
// file holds: what a copy cut short leaves. Read before SQLite has the file open.
bool cut_short(const std::filesystem::path& path, FileId id) {
  DatabaseHeader header;
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header.bytes), sizeof header.bytes)) return false;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const std::int64_t stamp = header.user_version() & ~std::int64_t{kRebuildMark};
  return !error && header.application_id() == kApplicationId &&
         (stamp >> 8) == (stamp_for(id) >> 8) && header.page_count() > 0 &&
         static_cast<std::int64_t>(size) < header.page_count() * header.page_size();
}

// A read-only look at a database file, holding off any writer while it reads.
int look_at(Connection& connection, const std::filesystem::path& path) {
  int rc = connection.open(path, SQLITE_OPEN_READONLY);
  if (rc == SQLITE_OK)
    rc = connection.exec("PRAGMA busy_timeout = 0; PRAGMA locking_mode = EXCLUSIVE; BEGIN");
  return rc;
}

}  // namespace

int RecordFile::rebuild_keys() {
  if (path_.empty()) return error_ = err::kFileNotOpen;
  const std::filesystem::path directory = path_.parent_path();
  close();
  repairs_.clear();
  const FolderLock rebuilding(real_path(path_).parent_path());
  Remaking remaking(id_, path_);
  int code = remaking.lock_old_file(false);
  if (code == err::kNone) code = remaking.start_fresh_file(true);
  if (code == err::kNone) code = remaking.copy_records_whole();
  bool ignored = false;
  if (code == err::kNone) code = remaking.copy_change_notes(false, &ignored);
  if (code == err::kNone) code = remaking.finish();
  // A damaged memo is made afresh before the records are put in place: a run cut short
  // between the two leaves a sound memo beside the old file, still marked for the rebuild.
  if (code == err::kNone && layout().has_memo())
    code = remake_damaged_memo(directory / std::string(layout().memo_file_name),
                               remaking.temporary(), id_, &repairs_);
  if (code == err::kNone) code = remaking.put_in_place(nullptr);
  if (code != err::kNone) return error_ = code;
  return open(directory);
}

int RecordFile::salvage_records(const std::filesystem::path& directory) {
  close();
  repairs_.clear();
  path_ = directory / std::string(layout().file_name);
  int e = 0;
  if (!exists(path_, &e))
    return error_ = broken_link(path_) ? err::kBrokenLink : code_for_errno(e, err::kFileNotFound);
  const FolderLock salvaging(real_path(path_).parent_path());
  Remaking remaking(id_, path_);
  CopiedRows copied;
  int code = remaking.lock_old_file(true);
  if (code == err::kNone) code = remaking.start_fresh_file(false);
  if (code == err::kNone) code = remaking.copy_records_around_damage(&copied);
  if (code == err::kNone && copied.damaged && copied.rows == 0) code = err::kInvalidDataFile;
  bool damaged = copied.damaged;
  if (code == err::kNone) code = remaking.copy_change_notes(true, &damaged);
  if (code == err::kNone) code = remaking.finish();
  if (code == err::kNone && layout().has_memo())
    code = remake_damaged_memo(directory / std::string(layout().memo_file_name),
                               remaking.temporary(), id_, &repairs_);
  Repair repair{path_, {}, false, copied.rows};
  if (code == err::kNone) code = remaking.put_in_place(damaged ? &repair.kept : nullptr);
  if (code != err::kNone) return error_ = code;
  if (damaged) repairs_.push_back(repair);
  return open(directory);
}

int RecordFile::remake_memo(const std::filesystem::path& directory) {
  close();
  repairs_.clear();
  path_ = directory / std::string(layout().file_name);
  if (!layout().has_memo()) return open(directory);
  const std::filesystem::path memo_path = directory / std::string(layout().memo_file_name);
  int e = 0;
  if (!exists(memo_path, &e))
    return error_ = broken_link(memo_path) ? err::kBrokenLink
                    : e == ENOENT          ? err::kMemoNotFound
                                           : code_for_errno(e, err::kMemoNotFound);
  // Held until the file is open again: a second copy finds it locked, not half made.
  const FolderLock remaking(real_path(path_).parent_path());
  const int code = remake_damaged_memo(memo_path, path_, id_, &repairs_);
  if (code != err::kNone) return error_ = code;
  return open(directory);
}

RecordFile::Check RecordFile::check(const std::filesystem::path& directory) {
  Check found;
  found.code = open(directory);
  const bool keys_stale = impl_->keys_stale;
  close();
  const std::string name(layout().file_name);
  const auto problem = [&found](const std::string& file, const std::string& what) {
    found.problems.push_back(file + ": " + what);
  };
  if (found.code == err::kInvalidDataFile && cut_short(path_, id_)) {
    found.records_damaged = true;
    problem(name, "shorter than its header says");
  } else if (found.code != err::kNone && found.code != err::kRebuildKeys &&
             found.code != err::kInvalidMemoFile) {
    problem(found.code == err::kMemoNotFound ? std::string(layout().memo_file_name) : name,
            std::string(record_error_text(found.code)));
    return found;
  } else {
    Connection data;
    const int rc = look_at(data, path_);
    if (rc != SQLITE_OK) {
      found.code = code_for_sqlite(data.db, rc);
      problem(name, std::string(record_error_text(found.code)));
      return found;
    }
    const std::vector<std::string> lines = integrity_problems(data.db, name + ": ");
    found.problems.insert(found.problems.end(), lines.begin(), lines.end());
    found.records_damaged = is_damage(read_every_row(data.db, "records"));
    if (found.records_damaged) problem(name, "records on damaged pages cannot be read");
    if (keys_stale) problem(name, "the keys are to be made again");
    found.keys_damaged = !found.records_damaged && (keys_stale || !lines.empty());
  }
  if (layout().has_memo()) check_memo(directory, &found);
  return found;
}

void RecordFile::check_memo(const std::filesystem::path& directory, Check* found) {
  const std::string name(layout().memo_file_name);
  const std::filesystem::path memo_path = directory / name;
  if (!regular_file(real_path(memo_path))) {
    found->problems.push_back(name + ": not a plain file");
    return;
  }
  Connection memo;
  const int rc = look_at(memo, memo_path);
  bool sound = false;
  const int code = rc == SQLITE_OK ? look_at_memo(memo, id_, &sound) : code_for_sqlite(memo.db, rc);
  if (code != err::kNone) {
    found->problems.push_back(name + ": " + std::string(record_error_text(code)));
    return;
  }
  if (!sound) {
    found->memo_damaged = true;
    found->problems.push_back(name + ": damaged, or not the memo of this file");
    return;
  }
  const std::vector<std::string> lines = integrity_problems(memo.db, name + ": ");
  found->problems.insert(found->problems.end(), lines.begin(), lines.end());
  const bool unreadable = is_damage(read_every_row(memo.db, "memos"));
  if (unreadable) found->problems.push_back(name + ": notes on damaged pages cannot be read");
  found->memo_damaged = unreadable || !lines.empty();
}

std::string repair_notice(const RecordFile::Repair& repair) {
  const std::string name = repair.file.filename().string();
  std::string notice;
  if (repair.memo && repair.saved == 0)
    notice = name +
             " was damaged: no note could be read.\nIt has been made afresh; every note "
             "is blank.";
  else if (repair.memo)
    notice = name + " was damaged: " + count_of(repair.saved, "note", "notes") +
             " could be read.\nIt has been made afresh with them; the other notes are blank.";
  else
    notice = name + " was damaged: " + count_of(repair.saved, "record", "records") +
             " could be read.\nIt has been made afresh with them.";
  return notice + "\nThe damaged file is kept as " + kept_name(repair) + ".";
}

}  // namespace zt
