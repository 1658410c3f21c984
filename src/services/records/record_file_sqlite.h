// The inside of the record files on SQLite, shared by the files that implement them: the
// schema derived from a layout, SQLite results as error codes, and the open file's state with
// its prepared statements. Only the record-file service includes this.
#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_key_encoding.h"
#include "services/text/cp437.h"

namespace zt {
namespace sqlite_store {

namespace err = record_error;

// "ZTRF" in the database header: a file of this program.
inline constexpr std::int32_t kApplicationId = 0x5A545246;
// The layout version of each file's schema; raise it when a layout changes.
inline constexpr int kLayoutVersion = 1;
// Set in user_version when a damaged key was met while running: rebuild at the next open.
inline constexpr std::int32_t kRebuildMark = 0x40000000;

// The VFS every connection opens through ("" the default); tests choose the fault VFS.
inline std::string g_vfs_name;

inline std::int32_t stamp_for(FileId id) {
  return (file_index(id) + 1) << 16 | kLayoutVersion << 8 | kKeyEncodingVersion;
}
inline std::int32_t memo_stamp_for(FileId id) {
  return stamp_for(id) | 0x00800000;
}

inline std::string sql_name(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// A file path as an SQLite URI, so that an attached memo can be opened "mode=rw" (never
// created by accident).
inline std::string file_uri(const std::filesystem::path& path, std::string_view mode) {
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?mode=" + std::string(mode);
}

inline int code_for_errno(int e, int fallback) {
  switch (e) {
    case ENOENT:
      return err::kFileNotFound;
    case ENOTDIR:
      return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return err::kDiskFull;
    case EFBIG:
      return err::kFileTooLarge;
    case EMFILE:
    case ENFILE:
      return err::kTooManyOpenFiles;
    case ENAMETOOLONG:
      return err::kFileNameTooLong;
    case ENOMEM:
      return err::kInsufficientMemory;
    default:
      return fallback;
  }
}

// What an SQLite result means to the procedures.
inline int code_for_sqlite(sqlite3* db, int rc) {
  const int extended = db ? sqlite3_extended_errcode(db) : rc;
  const int system_errno = db ? sqlite3_system_errno(db) : 0;
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return err::kNone;
    case SQLITE_FULL:
      return err::kDiskFull;
    case SQLITE_IOERR:
      return code_for_errno(system_errno, err::kDiskError);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return err::kAccessDenied;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return err::kFileLocked;
    case SQLITE_CORRUPT:
      return err::kRebuildKeys;
    case SQLITE_NOTADB:
      return err::kInvalidDataFile;
    case SQLITE_CANTOPEN:
      return code_for_errno(system_errno, err::kDiskError);
    case SQLITE_NOMEM:
      return err::kInsufficientMemory;
    case SQLITE_TOOBIG:
      return err::kRecordTooLarge;
    case SQLITE_CONSTRAINT:
      return extended == SQLITE_CONSTRAINT_UNIQUE ? err::kDuplicateKey : err::kDataFileError;
    default:
      return err::kDataFileError;
  }
}

inline bool exists(const std::filesystem::path& path, int* error) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return true;
  *error = errno;
  return false;
}

inline bool is_link(const std::filesystem::path& path) {
  struct stat link;
  return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// A symbolic link whose target is not there, or that leads round in a loop. Such a name is
// never taken for a missing file: creating one in its place would cut the link to wherever
// the user keeps the real file.
inline bool broken_link(const std::filesystem::path& path) {
  struct stat target;
  return is_link(path) && ::stat(path.c_str(), &target) != 0 && (errno == ENOENT || errno == ELOOP);
}

// Where an existing file really is, its links followed: journals and rebuilt files belong
// beside it there.
inline std::filesystem::path real_path(const std::filesystem::path& path) {
  if (!is_link(path)) return path;
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(path, error);
  return error ? path : real;
}

inline void sync_directory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A connection that closes itself.
struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(); }
  void close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
  int open(const std::filesystem::path& path, int flags) {
    close();
    // One thread only: no mutexes around every call.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   g_vfs_name.empty() ? nullptr : g_vfs_name.c_str());
    if (db) sqlite3_extended_result_codes(db, 1);
    return rc;
  }
  int exec(const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // The first column of the first row as an integer; `rc` gets the result.
  std::int64_t value(const std::string& sql, int* rc) {
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::int64_t result = 0;
    if (*rc == SQLITE_OK) {
      *rc = sqlite3_step(stmt);
      if (*rc == SQLITE_ROW) {
        result = sqlite3_column_int64(stmt, 0);
        *rc = SQLITE_OK;
      } else if (*rc == SQLITE_DONE) {
        *rc = SQLITE_OK;
      }
    }
    sqlite3_finalize(stmt);
    return result;
  }
};

// The first 100 bytes of an open database file, read through the connection's own handle of
// it (opening the file a second time would drop SQLite's locks when closed).
struct DatabaseHeader {
  unsigned char bytes[100] = {};

  int read(sqlite3* db, const char* schema) {
    sqlite3_file* file = nullptr;
    const int rc = sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK) return rc;
    if (file == nullptr || file->pMethods == nullptr) return SQLITE_CANTOPEN;
    return file->pMethods->xRead(file, bytes, sizeof bytes, 0);
  }
  std::uint32_t big_endian(int offset, int size) const {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[offset + i];
    return value;
  }
  std::int32_t application_id() const { return static_cast<std::int32_t>(big_endian(68, 4)); }
  std::int32_t user_version() const { return static_cast<std::int32_t>(big_endian(60, 4)); }
  std::int64_t page_size() const {
    const std::uint32_t size = big_endian(16, 2);
    return size == 1 ? 65536 : size;
  }
  // The page count the header claims; 0 when the header does not vouch for one (its change
  // counter and the "valid for" counter differ, as after a write by an old library).
  std::int64_t page_count() const {
    return big_endian(24, 4) == big_endian(92, 4) ? big_endian(28, 4) : 0;
  }
};

// --- the schema, derived from the layout ---

inline std::string column_type(const FieldRef& field) {
  switch (field.type) {
    case FieldType::kDecimal:
      return field.decimals == 0 ? "INTEGER" : "REAL";
    case FieldType::kLong:
      return "INTEGER";
    default:
      return "TEXT";
  }
}

// `schema` ("rebuild.") names an attached database; the stored text is the same either way.
inline std::string table_sql(const FileLayout& layout, const std::string& schema = "") {
  std::string sql = "CREATE TABLE " + schema + "records (recno INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const FieldRef& field : layout.fields)
    sql += ", " + sql_name(field.short_name()) + " " + column_type(field) + " NOT NULL";
  for (const KeyRef& key : layout.keys) sql += ", " + sql_name(key.short_name()) + " BLOB NOT NULL";
  return sql + ")";
}

inline std::string index_name(const KeyRef& key) {
  return "index_" + std::string(key.short_name());
}

inline std::string index_sql(const KeyRef& key, const std::string& schema = "") {
  return "CREATE UNIQUE INDEX " + schema + sql_name(index_name(key)) + " ON records (" +
         sql_name(key.short_name()) + ")";
}

inline constexpr const char* kMemoTableSql =
    "CREATE TABLE memos (recno INTEGER PRIMARY KEY, notes TEXT NOT NULL)";

// The two tables of a change across files, made by its first use: the file whose commit
// decides the change keeps the other file's record in `links` (one row per other file, the
// latest change), and the other file notes in `linked` the last change of each deciding file
// that it has taken in. Whole-number primary keys, so that neither adds an index.
inline std::string links_table_sql(const std::string& schema = "main.") {
  return "CREATE TABLE IF NOT EXISTS " + schema +
         "links (target INTEGER PRIMARY KEY, seq INTEGER NOT NULL, recno INTEGER NOT NULL, "
         "image BLOB NOT NULL, memo BLOB NOT NULL)";
}
inline std::string linked_table_sql(const std::string& schema = "main.") {
  return "CREATE TABLE IF NOT EXISTS " + schema +
         "linked (source INTEGER PRIMARY KEY, seq INTEGER NOT NULL)";
}

// Not seen to be anything but a plain file; a stat that fails is left for the open to tell.
inline bool regular_file(const std::filesystem::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

// PRAGMA quick_check of one database of the connection found nothing wrong.
inline bool quick_check_ok(sqlite3* db, std::string_view schema) {
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = "PRAGMA " + std::string(schema) + ".quick_check";
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  const bool clean =
      rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
      std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
  sqlite3_finalize(stmt);
  return clean;
}

// What the schema of a data file holds beside its records.
struct SchemaFinding {
  int rc = SQLITE_DONE;    // the read's result: SQLITE_DONE when it was read whole
  bool table_ok = false;   // the records table exactly as the layout makes it
  bool indexes_ok = true;  // the index of every key, as the layout makes it, and no other
  bool has_links = false;  // the table of changes across files
  std::vector<std::int64_t> index_roots;
};

inline SchemaFinding read_schema(sqlite3* db, const FileLayout& layout) {
  SchemaFinding found;
  sqlite3_stmt* stmt = nullptr;
  found.rc = sqlite3_prepare_v2(db, "SELECT type, name, sql, rootpage FROM main.sqlite_master", -1,
                                &stmt, nullptr);
  if (found.rc != SQLITE_OK) return found;
  std::size_t indexes_seen = 0;
  while ((found.rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const auto* sql_text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    const std::string sql = sql_text ? sql_text : "";
    if (type == "table" && name == "records") found.table_ok = sql == table_sql(layout);
    if (type == "table" && name == "links") found.has_links = true;
    if (type == "index") {
      ++indexes_seen;
      bool known = false;
      for (const KeyRef& key : layout.keys)
        if (name == index_name(key)) known = sql == index_sql(key);
      if (!known) found.indexes_ok = false;
      found.index_roots.push_back(sqlite3_column_int64(stmt, 3));
    }
  }
  sqlite3_finalize(stmt);
  if (indexes_seen != layout.keys.size()) found.indexes_ok = false;
  return found;
}

// Held while a file is made or rebuilt, from the look at what is there until the new file is
// open and locked: a second copy of the program started at the same moment waits, then finds
// the file made and locked, instead of making it again over the one the first copy uses (or
// taking away the temporary file the first copy is still writing). A folder that cannot be
// read is not locked; the file's own lock still keeps a later copy out.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// Statements kept prepared for each key (and for record-number order after the keys).
enum StepKind {
  kForwardAll,
  kForwardFrom,
  kForwardAfter,
  kBackAll,
  kBackFrom,
  kBackBefore,
  kEqual,
  kEqualElsewhere,  // only the record number of another record with the value
  kStepKinds
};

// Whether the text is all ASCII, which UTF-8 and code page 437 write with the same bytes (the
// house at 0x7F included: it is stored as its glyph, and a stored 0x7F reads back as itself).
// Eight bytes at a time, then four, two and one.
inline bool plain_ascii(const unsigned char* text, std::size_t size) {
  constexpr std::uint64_t kTops = 0x8080808080808080;
  std::uint64_t seen = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + i, 8);
    seen |= word;
  }
  if (i + 4 <= size) {
    std::uint32_t word;
    std::memcpy(&word, text + i, 4);
    seen |= word;
    i += 4;
  }
  if (i + 2 <= size) {
    std::uint16_t word;
    std::memcpy(&word, text + i, 2);
    seen |= word;
    i += 2;
  }
  if (i < size) seen |= text[i];
  return (seen & kTops) == 0;
}

// `width` bytes from `text`: cut, or blank-padded.
inline void place_text(std::uint8_t* target, std::size_t width, const void* text,
                       std::size_t size) {
  const std::size_t n = std::min(size, width);
  if (n > 0 && text != nullptr) std::memcpy(target, text, n);
  std::memset(target + n, ' ', width - n);
}

// Stored text that is not all ASCII: converted on its way in (out of line, as it is rare).
[[gnu::noinline]] inline void place_converted_text(std::uint8_t* target, std::size_t width,
                                                   const unsigned char* utf8, std::size_t size) {
  const std::string text = cp437::from_utf8({reinterpret_cast<const char*>(utf8), size});
  place_text(target, width, text.data(), text.size());
}

// Stored text into a text field's bytes, cut to its width and blank-padded.
inline void load_text(std::uint8_t* target, std::size_t width, sqlite3_value* value) {
  const auto* text = static_cast<const unsigned char*>(sqlite3_value_text(value));
  const std::size_t size = text ? static_cast<std::size_t>(sqlite3_value_bytes(value)) : 0;
  // Most stored text is plain and goes in as it is, with no conversion and no allocation.
  if (plain_ascii(text, size))
    place_text(target, width, text, size);
  else
    place_converted_text(target, width, text, size);
}

// A stored column value into its field of the buffer: text from UTF-8 back to code page
// 437, decimals from their numbers to exact scaled integers.
inline void load_field(RecordBuffer& buffer, const FieldRef& field, sqlite3_value* value) {
  switch (field.type) {
    case FieldType::kText:
    case FieldType::kDateText:
      load_text(buffer.bytes().data() + field.offset, field.width, value);
      break;
    case FieldType::kDecimal:
      if (field.decimals == 0) {
        buffer.set_scaled(field, sqlite3_value_int64(value));
      } else {
        const double scale = std::pow(10.0, field.decimals);
        buffer.set_scaled(field, std::llround(sqlite3_value_double(value) * scale));
      }
      break;
    case FieldType::kLong:
      buffer.set_long(field, static_cast<std::int32_t>(sqlite3_value_int64(value)));
      break;
    case FieldType::kMemo: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      buffer.set_text(
          field,
          cp437::from_utf8(
              {text ? text : "", text ? static_cast<std::size_t>(sqlite3_value_bytes(value)) : 0}));
    }
  }
}

}  // namespace sqlite_store

struct RecordFile::Impl {
  const FileLayout& layout;
  sqlite_store::Connection connection;
  bool open = false;
  std::int32_t next_record_number = 0;  // 0 until the first add looks it up
  bool marked_for_rebuild = false;
  // What the last open found beside its code, for check(): the keys are stale (another key
  // encoding, marked for a rebuild, an index missing or foreign).
  bool keys_stale = false;
  // Closed by a disk error in a write: the next operation opens the file again.
  bool reopen_pending = false;
  // The file keeps the other record of changes across files (a `links` table).
  bool has_links = false;

  // A rewrite this file owes a change of two files that another file's commit decided.
  struct OwedRewrite {
    FileId source;
    std::int64_t seq;
    std::int32_t record_number;
    RecordBuffer::Image image;
  };
  std::vector<OwedRewrite> owed;

  // Prepared statements: [key index or keys.size() for record order][kind].
  using StepStatements = std::vector<std::array<sqlite3_stmt*, sqlite_store::kStepKinds>>;
  StepStatements step_statements;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* by_number = nullptr;
  sqlite3_stmt* count = nullptr;
  sqlite3_stmt* memo_put = nullptr;
  sqlite3_stmt* memo_erase = nullptr;

  // The sequential position: a gap in one order, with a bound for each direction.
  struct Bound {
    bool unbounded = true;
    bool inclusive = true;
    std::string value;
    // Reuses the value's storage: stepping sets both bounds after every record read.
    void set(bool is_inclusive, std::string_view new_value) {
      unbounded = false;
      inclusive = is_inclusive;
      value.assign(new_value);
    }
  };
  int order = -1;  // key index, keys.size() for record order, -1 none
  Bound forward_bound, back_bound;
  int last_direction = 0;  // +1 after next(), -1 after previous()

  // What the reads of a scan fill when it is not the whole record (RecordFile::scan_fields):
  // the layout's field indexes in order, then kMemoPart for the memo. The statements that
  // read a part are kept apart, for the last part asked for.
  static constexpr std::uint16_t kMemoPart = 0xFFFF;
  std::vector<std::uint16_t> scan_part;  // empty: whole records
  std::vector<std::uint16_t> prepared_part;
  StepStatements part_statements;

  // The statement stepping in the current direction, one row read ahead when `ahead`.
  sqlite3_stmt* cursor = nullptr;
  int cursor_direction = 0;
  bool ahead = false;
  bool cursor_done = false;

  explicit Impl(const FileLayout& l) : layout(l) {}
  ~Impl() { close(); }

  sqlite3* db() const { return connection.db; }
  bool record_order() const { return order == static_cast<int>(layout.keys.size()); }

  static void finalize(StepStatements& statements) {
    for (auto& kinds : statements)
      for (sqlite3_stmt*& stmt : kinds) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
      }
  }

  void finalize_all() {
    finalize(step_statements);
    step_statements.clear();
    finalize(part_statements);
    part_statements.clear();
    prepared_part.clear();
    scan_part.clear();
    for (sqlite3_stmt** stmt :
         {&insert, &update, &erase, &by_number, &count, &memo_put, &memo_erase}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    cursor = nullptr;
    statements_ready = false;
  }

  void close() {
    finalize_all();
    connection.close();
    open = false;
  }

  void drop_cursor() {
    if (cursor) sqlite3_reset(cursor);
    cursor = nullptr;
    cursor_direction = 0;
    ahead = false;
    cursor_done = false;
  }

  // Record numbers are never reused: the next one follows the highest ever given.
  int ensure_next_record_number() {
    if (next_record_number > 0) return SQLITE_OK;
    int rc = SQLITE_OK;
    const std::int64_t highest = connection.value(
        "SELECT max(coalesce((SELECT seq FROM main.sqlite_sequence WHERE name = 'records'), 0), "
        "coalesce((SELECT max(recno) FROM main.records), 0))",
        &rc);
    if (rc == SQLITE_OK) next_record_number = static_cast<std::int32_t>(highest + 1);
    return rc;
  }

  // --- SQL texts ---

  // The whole record, or only a part of it (field indexes and kMemoPart, in order).
  std::string select_list(std::span<const std::uint16_t> part = {}) const {
    std::string sql = "SELECT r.recno";
    if (part.empty()) {
      for (const FieldRef& field : layout.fields)
        sql += ", r." + sqlite_store::sql_name(field.short_name());
      if (layout.has_memo()) sql += ", m.notes";
      return sql;
    }
    for (const std::uint16_t index : part)
      sql += index == kMemoPart
                 ? ", m.notes"
                 : ", r." + sqlite_store::sql_name(layout.fields[index].short_name());
    return sql;
  }
  std::string from_clause(bool with_memo) const {
    return with_memo ? " FROM records r LEFT JOIN memo.memos m ON m.recno = r.recno"
                     : " FROM records r";
  }
  std::string from_clause() const { return from_clause(layout.has_memo()); }
  std::string order_column(int index) const {
    return index == static_cast<int>(layout.keys.size())
               ? "r.recno"
               : "r." + sqlite_store::sql_name(layout.keys[index].short_name());
  }

  int prepare(const std::string& sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  }

  // The statement of a step over the whole record, or over the scan's part of it.
  sqlite3_stmt* step_statement(int index, sqlite_store::StepKind kind, bool whole = true) {
    sqlite3_stmt*& stmt = (whole ? step_statements : part_statements)[index][kind];
    if (stmt) return stmt;
    const std::string column = order_column(index);
    if (kind == sqlite_store::kEqualElsewhere) {
      const std::string sql = "SELECT r.recno FROM records r WHERE " + column + " >= ?1 AND " +
                              column + " <= ?2 AND r.recno <> ?3 LIMIT 1";
      if (prepare(sql, &stmt) != SQLITE_OK) stmt = nullptr;
      return stmt;
    }
    // The key column is selected last so that a read knows where it stands in the order.
    std::string sql = whole ? select_list() + ", " + column + from_clause()
                            : select_list(scan_part) + ", " + column +
                                  from_clause(!scan_part.empty() && scan_part.back() == kMemoPart);
    switch (kind) {
      case sqlite_store::kForwardAll:
        sql += " ORDER BY " + column;
        break;
      case sqlite_store::kForwardFrom:
        sql += " WHERE " + column + " >= ?1 ORDER BY " + column;
        break;
      case sqlite_store::kForwardAfter:
        sql += " WHERE " + column + " > ?1 ORDER BY " + column;
        break;
      case sqlite_store::kBackAll:
        sql += " ORDER BY " + column + " DESC";
        break;
      case sqlite_store::kBackFrom:
        sql += " WHERE " + column + " <= ?1 ORDER BY " + column + " DESC";
        break;
      case sqlite_store::kBackBefore:
        sql += " WHERE " + column + " < ?1 ORDER BY " + column + " DESC";
        break;
      case sqlite_store::kEqual:
        sql +=
            " WHERE " + column + " >= ?1 AND " + column + " <= ?2 ORDER BY " + column + " LIMIT 1";
        break;
      default:
        break;
    }
    if (prepare(sql, &stmt) != SQLITE_OK) stmt = nullptr;
    return stmt;
  }

  // The statements of writes, direct reads and counts, prepared at their first use so that
  // opening stays cheap.
  bool statements_ready = false;
  int ensure_statements() {
    if (statements_ready) return SQLITE_OK;
    const int rc = prepare_writes();
    statements_ready = rc == SQLITE_OK;
    return rc;
  }

  int prepare_writes() {
    std::string columns, values, assignments;
    int n = 1;
    for (const FieldRef& field : layout.fields) {
      columns += ", " + sqlite_store::sql_name(field.short_name());
      values += ", ?" + std::to_string(++n);
      assignments += (n == 2 ? "" : ", ") + sqlite_store::sql_name(field.short_name()) + " = ?" +
                     std::to_string(n);
    }
    for (const KeyRef& key : layout.keys) {
      columns += ", " + sqlite_store::sql_name(key.short_name());
      values += ", ?" + std::to_string(++n);
      assignments += (n == 2 ? "" : ", ") + sqlite_store::sql_name(key.short_name()) + " = ?" +
                     std::to_string(n);
    }
    int rc =
        prepare("INSERT INTO records (recno" + columns + ") VALUES (?1" + values + ")", &insert);
    if (rc == SQLITE_OK && !assignments.empty())
      rc = prepare("UPDATE records SET " + assignments + " WHERE recno = ?1", &update);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM records WHERE recno = ?1", &erase);
    if (rc == SQLITE_OK)
      rc = prepare(select_list() + from_clause() + " WHERE r.recno = ?1", &by_number);
    if (rc == SQLITE_OK) rc = prepare("SELECT count(*) FROM records", &count);
    if (rc == SQLITE_OK && layout.has_memo()) {
      rc = prepare("INSERT OR REPLACE INTO memo.memos (recno, notes) VALUES (?1, ?2)", &memo_put);
      if (rc == SQLITE_OK) rc = prepare("DELETE FROM memo.memos WHERE recno = ?1", &memo_erase);
    }
    return rc;
  }

  // --- rows and the buffer ---

  static void load_memo(sqlite3_stmt* stmt, int column, RecordBuffer& buffer) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    buffer.set_memo(cp437::from_utf8(text ? text : ""));
  }

  // Columns: 0 recno, then the fields in order, then the memo.
  static void load_row(sqlite3_stmt* stmt, RecordBuffer& buffer) {
    const FileLayout& layout = buffer.layout();
    int column = 1;
    for (const FieldRef& field : layout.fields)
      sqlite_store::load_field(buffer, field, sqlite3_column_value(stmt, column++));
    if (layout.has_memo()) load_memo(stmt, column, buffer);
  }

  // A row of a stepping statement: the whole record, or the scan's part of it.
  void load_step(sqlite3_stmt* stmt, RecordBuffer& buffer) const {
    if (scan_part.empty()) return load_row(stmt, buffer);
    int column = 1;
    for (const std::uint16_t index : scan_part) {
      if (index == kMemoPart)
        load_memo(stmt, column, buffer);
      else
        sqlite_store::load_field(buffer, layout.fields[index], sqlite3_column_value(stmt, column));
      ++column;
    }
  }

  // Reads of the scan fill `part` from now on (empty: whole records). A cursor of the other
  // statements is dropped; the bounds stay, so the next read goes on where the scan stood.
  void read_part(std::vector<std::uint16_t> part) {
    if (part == scan_part) return;
    drop_cursor();
    if (!part.empty() && part != prepared_part) {
      finalize(part_statements);
      prepared_part = part;
    }
    scan_part = std::move(part);
  }

  static std::string rtrim(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Binds recno as ?1, the fields from ?2 on, then the keys.
  static void bind_row(sqlite3_stmt* stmt, const RecordBuffer& buffer, std::int32_t record_number) {
    const FileLayout& layout = buffer.layout();
    sqlite3_bind_int64(stmt, 1, record_number);
    int index = 2;
    for (const FieldRef& field : layout.fields) {
      switch (field.type) {
        case FieldType::kDecimal:
          if (field.decimals == 0)
            sqlite3_bind_int64(stmt, index, buffer.scaled(field));
          else
            sqlite3_bind_double(stmt, index, buffer.number(field));
          break;
        case FieldType::kLong:
          sqlite3_bind_int64(stmt, index, buffer.long_value(field));
          break;
        default: {
          const std::string text = cp437::to_utf8(rtrim(buffer.text(field)));
          sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT);
        }
      }
      ++index;
    }
    for (const KeyRef& key : layout.keys) {
      const std::string value = stored_key(key, buffer, record_number);
      sqlite3_bind_blob(stmt, index++, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
    }
  }

  void bind_order_value(sqlite3_stmt* stmt, int parameter, const std::string& value) {
    if (record_order()) {
      std::int64_t number = 0;
      for (unsigned char c : value) number = number << 8 | c;
      sqlite3_bind_int64(stmt, parameter, number);
    } else {
      sqlite3_bind_blob(stmt, parameter, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
    }
  }

  // Moves the position to the row a stepping statement stands on: the gap after it for
  // next(), before it for previous().
  void move_past(sqlite3_stmt* stmt) {
    const int column = sqlite3_column_count(stmt) - 1;
    std::string_view value;
    std::string record_number;
    if (record_order()) {
      append_record_number(record_number,
                           static_cast<std::uint32_t>(sqlite3_column_int64(stmt, column)));
      value = record_number;
    } else {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      value = std::string_view(data ? data : "", data ? sqlite3_column_bytes(stmt, column) : 0);
    }
    forward_bound.set(false, value);
    back_bound.set(false, value);
  }
};

// A damaged page met while running: note it in the file so that the next start rebuilds.
inline void mark_for_rebuild(RecordFile::Impl& impl, FileId id) {
  if (impl.marked_for_rebuild || !impl.db()) return;
  impl.marked_for_rebuild = true;
  impl.connection.exec("PRAGMA main.user_version = " +
                       std::to_string(sqlite_store::stamp_for(id) | sqlite_store::kRebuildMark));
}

}  // namespace zt
