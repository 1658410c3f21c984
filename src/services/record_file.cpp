// The record files on SQLite: one database per data file with a table of records (one readable
// column per field, one key-value column per key under a UNIQUE index), the memo in a second
// database attached to it, keyed stepping through prepared statements, and key rebuild.
// This file and the fault VFS are the only users of sqlite3.h.
#include "services/record_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/cp437.h"
#include "services/record_key_encoding.h"

namespace zt {
namespace {

namespace err = record_error;

// "ZTRF" in the database header: a file of this program.
constexpr std::int32_t kApplicationId = 0x5A545246;
// The layout version of each file's schema; raise it when a layout changes.
constexpr int kLayoutVersion = 1;
// Set in user_version when a damaged key was met while running: rebuild at the next open.
constexpr std::int32_t kRebuildMark = 0x40000000;
// Files up to this many pages get a full quick_check when opened; larger ones only probe the
// ends of every index (a full check of a million records costs a third of a second).
constexpr std::int64_t kQuickCheckPages = 64;

std::string g_vfs_name;

// Packs three values into user_version: the file's index plus one from bit 16 up, the layout
// version in bits 8 to 15 and the key encoding version in the low byte. For index 2 and layout 1
// that gives 0x030100 plus the encoding version. open() and rebuild_keys() mask or shift off the
// low byte on its own, so the encoding version has to stay below 256.
std::int32_t stamp_for(FileId id) {
  return (file_index(id) + 1) << 16 | kLayoutVersion << 8 | kKeyEncodingVersion;
}
// Bit 23 sets the memo's stamp apart from its data file's: index 2 gives 0x830100 plus the
// encoding version, against 0x030100. A data file put in the memo's place therefore fails the
// stamp check in open(), although both carry the same application id.
std::int32_t memo_stamp_for(FileId id) {
  return stamp_for(id) | 0x00800000;
}

std::string sql_name(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// A file path as an SQLite URI, so that an attached memo can be opened "mode=rw" (never
// created by accident).
std::string file_uri(const std::filesystem::path& path, std::string_view mode) {
  std::string uri = "file:";
  // The loop variable is unsigned so that bytes of a UTF-8 name compare as 0x80 and above and
  // print as two hex digits. A space becomes %20, and a "?" in a folder name becomes %3F, which
  // keeps SQLite from taking the rest of the path for URI parameters.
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

// Turns a system errno into the program's error code. Values without a case, including 0 when
// SQLite recorded no system error, give the caller's fallback, so each caller picks the code that
// suits its own operation.
int code_for_errno(int e, int fallback) {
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
      return 4;
    case ENAMETOOLONG:
      return 65;
    case ENOMEM:
      return 8;
    default:
      return fallback;
  }
}

// What an SQLite result means to the procedures.
int code_for_sqlite(sqlite3* db, int rc) {
  // The connection is asked for the extended code and errno before anything else runs on it, since
  // a later call would overwrite both. With no connection only `rc` is left to judge by.
  const int extended = db ? sqlite3_extended_errcode(db) : rc;
  const int system_errno = db ? sqlite3_system_errno(db) : 0;
  // Connection::open turns extended result codes on, so `rc` may carry detail above its low byte.
  // A unique violation arrives as 2067; 2067 & 0xFF is 19, SQLITE_CONSTRAINT, and the extended
  // code then tells a duplicate key from other constraint failures.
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
      return 8;
    case SQLITE_TOOBIG:
      return 44;
    case SQLITE_CONSTRAINT:
      return extended == SQLITE_CONSTRAINT_UNIQUE ? err::kDuplicateKey : 59;
    default:
      return 59;
  }
}

// `error` is written only when the result is false, and it holds the errno of stat. A false result
// can also mean that a folder on the way could not be searched, so callers look at the errno
// before they report a missing file.
bool exists(const std::filesystem::path& path, int* error) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return true;
  *error = errno;
  return false;
}

// A rename reaches the disk for certain only once the folder holding the name is synced too.
// Failure is ignored here: the new file is already in place under its name by the time this is
// called.
void sync_directory(const std::filesystem::path& directory) {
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
  // Clearing `db` makes a second close harmless, which matters because functions close early on
  // failure and the destructor runs afterwards as well.
  void close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
  int open(const std::filesystem::path& path, int flags) {
    close();
    // One thread only: no mutexes around every call.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   g_vfs_name.empty() ? nullptr : g_vfs_name.c_str());
    // SQLite normally hands back a connection even when opening fails, and that connection holds
    // the error details. It is kept in `db` for code_for_sqlite and released by the next close().
    if (db) sqlite3_extended_result_codes(db, 1);
    return rc;
  }
  int exec(const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // The first column of the first row as an integer; `rc` gets the result.
  std::int64_t value(const std::string& sql, int* rc) {
    // A query without rows gives 0 with SQLITE_OK, so a caller cannot tell it from a stored 0.
    // When preparing fails `stmt` stays null, which sqlite3_finalize accepts.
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

// --- the schema, derived from the layout ---

std::string column_type(const FieldRef& field) {
  // Whole decimals are stored as their exact integer. Decimals with places are stored as REAL to
  // be readable in the table, and load_row rounds them back to the scaled integer.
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
std::string table_sql(const FileLayout& layout, const std::string& schema = "") {
  // open() compares this text character for character with the one stored in the file, so a change
  // in wording, spacing or column order makes existing files fail as invalid. AUTOINCREMENT keeps
  // the highest number ever given in sqlite_sequence, which open() relies on to continue the
  // numbering after deletions.
  std::string sql = "CREATE TABLE " + schema + "records (recno INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const FieldRef& field : layout.fields)
    sql += ", " + sql_name(field.short_name()) + " " + column_type(field) + " NOT NULL";
  for (const KeyRef& key : layout.keys) sql += ", " + sql_name(key.short_name()) + " BLOB NOT NULL";
  return sql + ")";
}

std::string index_name(const KeyRef& key) {
  return "index_" + std::string(key.short_name());
}

std::string index_sql(const KeyRef& key, const std::string& schema = "") {
  // This text is compared at open as well, but a difference here leads to a request to rebuild the
  // keys, not to a refusal of the file. The table name carries no schema, because an index always
  // belongs to the database of its table.
  return "CREATE UNIQUE INDEX " + schema + sql_name(index_name(key)) + " ON records (" +
         sql_name(key.short_name()) + ")";
}

constexpr const char* kMemoTableSql =
    "CREATE TABLE memos (recno INTEGER PRIMARY KEY, notes TEXT NOT NULL)";

// Statements kept prepared for each key (and for record-number order after the keys).
enum StepKind {
  kForwardAll,
  kForwardFrom,
  kForwardAfter,
  kBackAll,
  kBackFrom,
  kBackBefore,
  kEqual,
  kStepKinds
};

}  // namespace

// Only connections opened after this call use the named VFS; those already open keep theirs. An
// empty name selects SQLite's default.
void set_record_file_vfs(std::string_view vfs_name) {
  g_vfs_name = vfs_name;
}

// Everything that lives as long as the open file: the connection, the cached statements and the
// place in the current order. The place is kept as key values in the two bounds, while `cursor` is
// just a running statement that can be dropped at any time and started again from them.
struct RecordFile::Impl {
  const FileLayout& layout;
  Connection connection;
  bool open = false;
  // The number the next add() will use. It moves on only after a transaction has committed, so it
  // stays above each number stored in the file.
  std::int32_t next_record_number = 1;
  bool marked_for_rebuild = false;

  // Prepared statements: [key index or keys.size() for record order][kind].
  std::vector<std::array<sqlite3_stmt*, kStepKinds>> step_statements;
  sqlite3_stmt* insert = nullptr;
  // Stays null for a layout with neither fields nor keys, since there is nothing to set; put()
  // checks for that.
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* by_number = nullptr;
  sqlite3_stmt* count = nullptr;
  // The two memo statements stay null for a layout without a memo.
  sqlite3_stmt* memo_put = nullptr;
  sqlite3_stmt* memo_erase = nullptr;

  // The sequential position: a gap in one order, with a bound for each direction.
  struct Bound {
    // With `unbounded` set the other two members are ignored and a step starts at the end of the
    // order. After a record with key K has been read both bounds are K, not inclusive, so a step
    // either way leaves K out.
    bool unbounded = true;
    bool inclusive = true;
    std::string value;
  };
  int order = -1;  // key index, keys.size() for record order, -1 none
  Bound forward_bound, back_bound;
  int last_direction = 0;  // +1 after next(), -1 after previous()
  std::string last_value;

  // The statement stepping in the current direction, one row read ahead when `ahead`.
  sqlite3_stmt* cursor = nullptr;
  int cursor_direction = 0;
  // Set when the cursor already stands on a row that no one has received yet, which is how eof()
  // and bof() look without moving.
  bool ahead = false;
  bool cursor_done = false;

  explicit Impl(const FileLayout& l) : layout(l) {}
  ~Impl() { close(); }

  sqlite3* db() const { return connection.db; }
  bool record_order() const { return order == static_cast<int>(layout.keys.size()); }

  // Statements have to go before their connection: sqlite3_close_v2 would otherwise keep the
  // database open, lock included, until the last of them is finalized.
  void finalize_all() {
    for (auto& kinds : step_statements)
      for (sqlite3_stmt*& stmt : kinds) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
      }
    step_statements.clear();
    for (sqlite3_stmt** stmt :
         {&insert, &update, &erase, &by_number, &count, &memo_put, &memo_erase}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    // The cursor is borrowed from `step_statements` and was finalized with them above, so it is
    // only cleared here.
    cursor = nullptr;
    statements_ready = false;
  }

  void close() {
    finalize_all();
    connection.close();
    open = false;
  }

  // Resetting the statement ends its read. The bounds are left alone, so the next step starts a
  // new statement from the same gap, and a row that was only looked ahead at is found again.
  void drop_cursor() {
    if (cursor) sqlite3_reset(cursor);
    cursor = nullptr;
    cursor_direction = 0;
    ahead = false;
    cursor_done = false;
  }

  // --- SQL texts ---

  std::string select_list() const {
    // This column order is a contract with load_row, which counts from 0: the number, the fields
    // in layout order, then the memo. Anything added has to go after those, as step_statement does
    // with its order column.
    std::string sql = "SELECT r.recno";
    for (const FieldRef& field : layout.fields) sql += ", r." + sql_name(field.short_name());
    if (layout.has_memo()) sql += ", m.notes";
    return sql;
  }
  std::string from_clause() const {
    // The left join keeps a record that has no memo row in the result. Its notes come back as
    // null, which load_row turns into an empty memo.
    return layout.has_memo() ? " FROM records r LEFT JOIN memo.memos m ON m.recno = r.recno"
                             : " FROM records r";
  }
  std::string order_column(int index) const {
    return index == static_cast<int>(layout.keys.size())
               ? "r.recno"
               : "r." + sql_name(layout.keys[index].short_name());
  }

  int prepare(const std::string& sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  }

  // Statements are prepared at first use and then owned by the cache, so callers reset them but
  // never finalize them. A failed prepare leaves the slot null; the caller reads the reason from
  // the connection, and a later call tries again.
  sqlite3_stmt* step_statement(int index, StepKind kind) {
    sqlite3_stmt*& stmt = step_statements[index][kind];
    if (stmt) return stmt;
    const std::string column = order_column(index);
    // The key column is selected last so that a read knows where it stands in the order.
    std::string sql = select_list() + ", " + column + from_clause();
    switch (kind) {
      case kForwardAll:
        sql += " ORDER BY " + column;
        break;
      case kForwardFrom:
        sql += " WHERE " + column + " >= ?1 ORDER BY " + column;
        break;
      case kForwardAfter:
        sql += " WHERE " + column + " > ?1 ORDER BY " + column;
        break;
      case kBackAll:
        sql += " ORDER BY " + column + " DESC";
        break;
      case kBackFrom:
        sql += " WHERE " + column + " <= ?1 ORDER BY " + column + " DESC";
        break;
      case kBackBefore:
        sql += " WHERE " + column + " < ?1 ORDER BY " + column + " DESC";
        break;
      case kEqual:
        // Two limits instead of an equals sign let one statement serve both sorts of key. For a
        // unique key get() binds the same value twice; for a key with duplicates the limits span
        // the record numbers after the value, and the lowest number wins.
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

  // INSERT and UPDATE share one parameter numbering, so that bind_row serves both. With two fields
  // and one key the record number is ?1, the fields are ?2 and ?3 and the key is ?4; UPDATE uses
  // ?1 in its WHERE clause.
  int prepare_writes() {
    std::string columns, values, assignments;
    int n = 1;
    for (const FieldRef& field : layout.fields) {
      columns += ", " + sql_name(field.short_name());
      values += ", ?" + std::to_string(++n);
      assignments +=
          (n == 2 ? "" : ", ") + sql_name(field.short_name()) + " = ?" + std::to_string(n);
    }
    for (const KeyRef& key : layout.keys) {
      columns += ", " + sql_name(key.short_name());
      values += ", ?" + std::to_string(++n);
      assignments += (n == 2 ? "" : ", ") + sql_name(key.short_name()) + " = ?" + std::to_string(n);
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

  // Columns: 0 recno, then the fields in order, then the memo.
  static void load_row(sqlite3_stmt* stmt, RecordBuffer& buffer) {
    const FileLayout& layout = buffer.layout();
    int column = 1;
    for (const FieldRef& field : layout.fields) {
      switch (field.type) {
        case FieldType::kDecimal:
          if (field.decimals == 0) {
            buffer.set_scaled(field, sqlite3_column_int64(stmt, column));
          } else {
            // Multiplying a stored REAL can land just below the whole number: 0.29 * 100 gives
            // 28.999999999999996. Rounding makes that 29, where a plain cast would give 28.
            const double scale = std::pow(10.0, field.decimals);
            buffer.set_scaled(field, std::llround(sqlite3_column_double(stmt, column) * scale));
          }
          break;
        case FieldType::kLong:
          buffer.set_long(field, static_cast<std::int32_t>(sqlite3_column_int64(stmt, column)));
          break;
        default: {
          // The text pointer belongs to the statement and is valid only until the next step or
          // reset, so it is converted at once. A null, as from a record without a memo row, counts
          // as empty text.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
          buffer.set_text(field, cp437::from_utf8(text ? text : ""));
        }
      }
      ++column;
    }
    if (layout.has_memo()) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      buffer.set_memo(cp437::from_utf8(text ? text : ""));
    }
  }

  static std::string rtrim(std::string text) {
    // For a text of blanks only, find_last_not_of returns npos and adding 1 wraps to 0, so the
    // whole text is erased.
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
          // SQLite has to take its own copy: `text` is gone at the end of this case, long before
          // the statement is stepped.
          sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT);
        }
      }
      ++index;
    }
    // The key columns are computed here from the same buffer as the fields, on insert and on
    // update alike, so a changed field carries its keys along in the same statement.
    for (const KeyRef& key : layout.keys) {
      const std::string value = stored_key(key, buffer, record_number);
      sqlite3_bind_blob(stmt, index++, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
    }
  }

  void bind_order_value(sqlite3_stmt* stmt, int parameter, const std::string& value) {
    // Record order uses the integer column, so the position bytes are turned back into a number,
    // highest byte first: 00 00 01 02 gives 258. Bound as a blob it would not compare as a number,
    // since SQLite sorts blobs after integers.
    if (record_order()) {
      std::int64_t number = 0;
      for (unsigned char c : value) number = number << 8 | c;
      sqlite3_bind_int64(stmt, parameter, number);
    } else {
      sqlite3_bind_blob(stmt, parameter, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
    }
  }

  // The position in the current order of the row a stepping statement stands on.
  std::string order_value_of(sqlite3_stmt* stmt) const {
    // step_statement selects the order column last, so the last column is the position whatever
    // the number of fields and with or without a memo.
    const int column = sqlite3_column_count(stmt) - 1;
    if (record_order()) {
      std::string value;
      append_record_number(value, static_cast<std::uint32_t>(sqlite3_column_int64(stmt, column)));
      return value;
    }
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return std::string(data ? data : "", sqlite3_column_bytes(stmt, column));
  }
};

namespace {

// A damaged page met while running: note it in the file so that the next start rebuilds.
void mark_for_rebuild(RecordFile::Impl& impl, FileId id) {
  // The flag is set before the write and does not depend on its result, so the mark is tried once
  // per opening. It must be written outside a transaction that is going to be rolled back, or it
  // would vanish with it.
  if (impl.marked_for_rebuild || !impl.db()) return;
  impl.marked_for_rebuild = true;
  impl.connection.exec("PRAGMA main.user_version = " +
                       std::to_string(stamp_for(id) | kRebuildMark));
}

}  // namespace

RecordFile::RecordFile(FileId id) : id_(id), impl_(std::make_unique<Impl>(layout_of(id))) {}
RecordFile::~RecordFile() = default;

const FileLayout& RecordFile::layout() const {
  return layout_of(id_);
}
std::string_view RecordFile::name() const {
  return layout().file_name;
}
bool RecordFile::is_open() const {
  return impl_->open;
}

void RecordFile::close() {
  impl_->close();
  // No record is current once the file is closed, so put() and remove() cannot act on a number
  // left from an earlier opening.
  current_ = 0;
}

int RecordFile::open(const std::filesystem::path& directory) {
  close();
  Impl& impl = *impl_;
  const FileLayout& layout = this->layout();
  // The path is kept even when opening fails further down. rebuild_keys() takes it from here, and
  // a failed open that asked for a rebuild is the usual way to get there.
  path_ = directory / std::string(layout.file_name);
  auto fail = [&](int code) {
    impl.close();
    return error_ = code;
  };

  int e = 0;
  if (!exists(directory, &e)) return fail(e == ENOENT ? err::kPathNotFound : code_for_errno(e, 3));
  if (!exists(path_, &e)) return fail(code_for_errno(e, err::kFileNotFound));
  // The journal is written beside the file: without a writable folder no change can be saved.
  if (::faccessat(AT_FDCWD, path_.c_str(), R_OK | W_OK, AT_EACCESS) != 0 ||
      ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return fail(code_for_errno(errno, err::kAccessDenied));

  int rc = impl.connection.open(path_, SQLITE_OPEN_READWRITE);
  if (rc != SQLITE_OK) return fail(code_for_sqlite(impl.db(), rc));
  // SQLite falls back to a read-only connection when it cannot write, even if writing was asked
  // for. Without this test that would come to light only at the first change.
  if (sqlite3_db_readonly(impl.db(), "main") == 1) return fail(err::kAccessDenied);

  // The memo is attached before the lock is taken, so that BEGIN EXCLUSIVE below covers both files
  // in one step.
  if (layout.has_memo()) {
    const std::filesystem::path memo_path = directory / std::string(layout.memo_file_name);
    if (!exists(memo_path, &e))
      return fail(e == ENOENT ? err::kMemoNotFound : code_for_errno(e, err::kMemoNotFound));
    if (::faccessat(AT_FDCWD, memo_path.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
      return fail(code_for_errno(errno, err::kAccessDenied));
    rc = impl.connection.exec("ATTACH '" + file_uri(memo_path, "rw") + "' AS memo");
    if (rc != SQLITE_OK) {
      const int code = code_for_sqlite(impl.db(), rc);
      // Here a missing file can only be the memo, as the data file is already open. The check
      // above saw it, but it may have gone since.
      return fail(code == err::kFileNotFound ? err::kMemoNotFound : code);
    }
  }

  // Exclusive locking holds the lock taken by the first write transaction until close, so a
  // second copy of the program in the same folder is refused instead of sharing the files.
  // Reads go through a memory map: a seek into a large file then costs no system calls for
  // the pages it touches (writes still go through the journal as ever).
  rc = impl.connection.exec(
      "PRAGMA busy_timeout = 0; PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -16384; "
      "PRAGMA mmap_size = 1073741824");
  if (rc == SQLITE_OK) rc = impl.connection.exec("BEGIN EXCLUSIVE");
  if (rc != SQLITE_OK) {
    const int code = code_for_sqlite(impl.db(), rc);
    // A file that is no database cannot even be locked as one.
    return fail(code == err::kRebuildKeys ? err::kInvalidDataFile : code);
  }
  // From here on a damaged header or schema means "not a valid data file".
  auto invalid_unless_ok = [&](int result) {
    const int code = code_for_sqlite(impl.db(), result);
    return code == err::kRebuildKeys || code == 59 ? err::kInvalidDataFile : code;
  };
  // The header's stamps and size, in one statement.
  std::int64_t application_id = 0, stamp = 0, pages = 0, page_size = 0;
  {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(impl.db(),
                            "SELECT * FROM pragma_application_id, pragma_user_version, "
                            "pragma_page_count, pragma_page_size",
                            -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      application_id = sqlite3_column_int64(stmt, 0);
      stamp = sqlite3_column_int64(stmt, 1);
      pages = sqlite3_column_int64(stmt, 2);
      page_size = sqlite3_column_int64(stmt, 3);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(invalid_unless_ok(rc));
  }
  if (application_id != kApplicationId) return fail(err::kInvalidDataFile);
  const std::int32_t expected = stamp_for(id_);
  const bool rebuild_marked = (stamp & kRebuildMark) != 0;
  // The rebuild mark is bit 30, above the stamp's own parts, so taking it out gives back the plain
  // stamp: 0x40030101 becomes 0x030101.
  const std::int64_t plain_stamp = stamp & ~std::int64_t{kRebuildMark};
  // Same file and layout but another key encoding: the records are good, the keys are not.
  if ((plain_stamp & ~0xFF) != (expected & ~0xFF)) return fail(err::kInvalidDataFile);

  // The table must be exactly ours; a missing or foreign index only needs a rebuild.
  bool indexes_ok = true;
  {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(impl.db(), "SELECT type, name, sql FROM main.sqlite_master", -1, &stmt,
                            nullptr);
    if (rc != SQLITE_OK) return fail(invalid_unless_ok(rc));
    bool table_ok = false;
    std::size_t indexes_seen = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      const auto* sql_text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      const std::string sql = sql_text ? sql_text : "";
      // A missing table and one with another definition end the same way: `table_ok` stays or
      // becomes false and the file is refused, since the columns could not be matched to the
      // fields.
      if (type == "table" && name == "records") table_ok = sql == table_sql(layout);
      if (type == "index") {
        ++indexes_seen;
        bool known = false;
        for (const KeyRef& key : layout.keys)
          if (name == index_name(key)) known = sql == index_sql(key);
        if (!known) indexes_ok = false;
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(invalid_unless_ok(rc));
    if (!table_ok) return fail(err::kInvalidDataFile);
    // The loop catches an index that is unknown or defined differently; the count catches one that
    // is missing.
    if (indexes_seen != layout.keys.size()) indexes_ok = false;
  }

  // A truncated file: its header counts more pages than the file holds.
  {
    struct stat info;
    // This comes before the rebuild answers below, because new keys cannot bring back missing
    // records. With 10 pages of 4096 bytes the file needs 40960 bytes; at 36864 it is refused as
    // invalid.
    if (::stat(path_.c_str(), &info) != 0 || page_size <= 0 || info.st_size < pages * page_size)
      return fail(err::kInvalidDataFile);
    if (!indexes_ok || rebuild_marked || plain_stamp != expected) return fail(err::kRebuildKeys);

    // quick_check answers with a single row "ok" when it finds nothing, otherwise with rows
    // describing the damage, so only the first row has to be read.
    if (pages <= kQuickCheckPages) {
      sqlite3_stmt* stmt = nullptr;
      rc = sqlite3_prepare_v2(impl.db(), "PRAGMA main.quick_check", -1, &stmt, nullptr);
      bool clean =
          rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
          std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
      sqlite3_finalize(stmt);
      if (!clean) return fail(err::kRebuildKeys);
    } else {
      // Both ends of every index, the pages a browse reads first, in one statement.
      std::string probe = "SELECT 0";
      // INDEXED BY makes the prepare fail if the index cannot be used, where SQLite would
      // otherwise quietly sort the table. On an empty table the inner selects give null, which is
      // no error.
      for (const KeyRef& key : layout.keys)
        for (const char* direction : {"", " DESC"})
          probe += ", (SELECT recno FROM main.records INDEXED BY " + sql_name(index_name(key)) +
                   " ORDER BY " + sql_name(key.short_name()) + direction + " LIMIT 1)";
      impl.connection.value(probe, &rc);
      if (rc != SQLITE_OK) return fail(err::kRebuildKeys);
    }
  }

  if (layout.has_memo()) {
    const std::int64_t memo_id = impl.connection.value("PRAGMA memo.application_id", &rc);
    const std::int64_t memo_stamp = impl.connection.value("PRAGMA memo.user_version", &rc);
    if (rc != SQLITE_OK || memo_id != kApplicationId || memo_stamp != memo_stamp_for(id_))
      return fail(rc == SQLITE_OK                                      ? err::kInvalidMemoFile
                  : code_for_sqlite(impl.db(), rc) == err::kFileLocked ? err::kFileLocked
                                                                       : err::kInvalidMemoFile);
  }

  // Record numbers are never reused: continue after the highest ever given.
  const std::int64_t sequence = impl.connection.value(
      "SELECT max(coalesce((SELECT seq FROM main.sqlite_sequence WHERE name = 'records'), 0), "
      "coalesce((SELECT max(recno) FROM main.records), 0))",
      &rc);
  if (rc != SQLITE_OK) return fail(invalid_unless_ok(rc));
  // The larger of the two sources counts. If number 120 was given last and then deleted while the
  // highest record left is 97, the next one is 121. An empty new file starts at 1.
  impl.next_record_number = static_cast<std::int32_t>(sequence + 1);

  // Ends the transaction only; in exclusive locking mode the locks stay with the connection until
  // it closes.
  rc = impl.connection.exec("COMMIT");
  if (rc != SQLITE_OK) return fail(code_for_sqlite(impl.db(), rc));
  // SQLite does not change the journal mode or the synchronous setting inside a transaction, so
  // both have to wait for the COMMIT above.
  rc = impl.connection.exec("PRAGMA main.journal_mode = DELETE; PRAGMA main.synchronous = FULL");
  if (rc == SQLITE_OK && layout.has_memo())
    rc = impl.connection.exec("PRAGMA memo.journal_mode = DELETE; PRAGMA memo.synchronous = FULL");
  // One slot more than there are keys: the last one holds the statements for record-number order.
  impl.step_statements.assign(layout.keys.size() + 1, {});
  impl.statements_ready = false;
  if (rc != SQLITE_OK) return fail(code_for_sqlite(impl.db(), rc));

  // Set only after every check has passed. The reading and writing methods test it, so a file that
  // failed to open halfway is never used.
  impl.open = true;
  impl.marked_for_rebuild = false;
  impl.order = -1;
  impl.drop_cursor();
  return error_ = err::kNone;
}

namespace {

// Builds an empty, stamped database at `path` through a temporary name, so that a crash
// while creating never leaves a half-made file under the real name.
int create_empty(const std::filesystem::path& path, const std::vector<std::string>& schema,
                 std::int32_t stamp) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  std::error_code ignored;
  // A temporary file left by an earlier crash would already hold the tables, and CREATE TABLE
  // would fail on it.
  std::filesystem::remove(temporary, ignored);
  Connection connection;
  int rc = connection.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) {
    const int code = code_for_sqlite(connection.db, rc);
    connection.close();
    return code;
  }
  std::string sql = "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; BEGIN;";
  // Tables, indexes and both stamps go into one transaction, so the file is either complete and
  // stamped or holds none of them.
  for (const std::string& statement : schema) sql += statement + ";";
  sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  sql += "PRAGMA user_version = " + std::to_string(stamp) + "; COMMIT;";
  rc = connection.exec(sql);
  const int code = code_for_sqlite(connection.db, rc);
  // Closed before the rename, so that no open connection or journal still refers to the temporary
  // name. The error code was taken first because it is read from the connection.
  connection.close();
  if (code != err::kNone) {
    std::filesystem::remove(temporary, ignored);
    return code;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // errno is saved at once, since removing the temporary file may change it.
    const int e = errno;
    std::filesystem::remove(temporary, ignored);
    return code_for_errno(e, 29);
  }
  sync_directory(path.parent_path());
  return err::kNone;
}

}  // namespace

int RecordFile::create(const std::filesystem::path& directory) {
  close();
  const FileLayout& layout = this->layout();
  path_ = directory / std::string(layout.file_name);
  int e = 0;
  if (!exists(directory, &e))
    return error_ = e == ENOENT ? err::kPathNotFound : code_for_errno(e, 3);
  // An existing file is never overwritten; create() then behaves as open() and returns its result,
  // a request for a rebuild included.
  if (exists(path_, &e)) return open(directory);
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return error_ = code_for_errno(errno, err::kAccessDenied);

  // The memo first: a data file never exists without its memo file.
  if (layout.has_memo()) {
    const int code = create_empty(directory / std::string(layout.memo_file_name), {kMemoTableSql},
                                  memo_stamp_for(id_));
    if (code != err::kNone) return error_ = code;
  }
  std::vector<std::string> schema = {table_sql(layout)};
  for (const KeyRef& key : layout.keys) schema.push_back(index_sql(key));
  const int code = create_empty(path_, schema, stamp_for(id_));
  if (code != err::kNone) return error_ = code;
  return open(directory);
}

int RecordFile::rebuild_keys() {
  const std::filesystem::path directory = path_.parent_path();
  if (path_.empty()) return error_ = err::kFileNotOpen;
  // This object's own connection may hold the exclusive lock, which would keep the second
  // connection below from getting it. close() leaves `path_` in place.
  close();
  const FileLayout& layout = this->layout();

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
  // Shifting by 8 drops the encoding version, so a file with older keys still passes, while one
  // with another layout or belonging to another data file does not.
  if (rc != SQLITE_OK || application_id != kApplicationId ||
      ((stamp & ~std::int64_t{kRebuildMark}) >> 8) != (stamp_for(id_) >> 8))
    return error_ = err::kInvalidDataFile;
  const std::int64_t sequence = old_file.value(
      "SELECT coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'records'), 0)", &rc);
  old_file.exec("COMMIT");

  // The records go into a new file, read without any index since a damaged index is the
  // usual reason for a rebuild; the new indexes are built once all records are in. The new
  // file replaces the old one only when it is complete and on disk.
  std::filesystem::path temporary = path_;
  temporary += ".rebuild";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  auto fail = [&](int result, int code_when_damaged) {
    int code = code_for_sqlite(old_file.db, result);
    // A plain "rebuild the keys" would lead in a circle here, as that is what is being done. Each
    // caller therefore names the code to report when the damage lies in the data being read.
    if (code == err::kRebuildKeys) code = code_when_damaged;
    old_file.close();
    std::filesystem::remove(temporary, ignored);
    return error_ = code;
  };
  {
    // The data file is open without the right to create files, so the new one is made apart.
    Connection new_file;
    rc = new_file.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A journal would serve no purpose for this file: if anything goes wrong it is deleted, not
    // rolled back.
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
    rc = old_file.exec(
        "PRAGMA rebuild.journal_mode = OFF; PRAGMA rebuild.synchronous = FULL; BEGIN");
  if (rc != SQLITE_OK) return fail(rc, 59);

  std::string fields;
  for (const FieldRef& field : layout.fields) fields += ", " + sql_name(field.short_name());
  // Only the low byte is compared; the rebuild mark and the other parts of the stamp do not affect
  // how the keys are made.
  const bool same_encoding = (stamp & 0xFF) == kKeyEncodingVersion;
  if (same_encoding) {
    // The key columns live in the records themselves and were made by this encoding.
    rc = old_file.exec(
        "INSERT INTO rebuild.records SELECT * FROM main.records NOT INDEXED "
        "ORDER BY recno");
    if (rc != SQLITE_OK) return fail(rc, err::kInvalidDataFile);
  } else {
    // Another encoding: every key is computed again from its record's fields.
    std::string columns = fields, values;
    for (int n = 2; n < 2 + static_cast<int>(layout.fields.size() + layout.keys.size()); ++n)
      values += ", ?" + std::to_string(n);
    for (const KeyRef& key : layout.keys) columns += ", " + sql_name(key.short_name());
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* rows = nullptr;
    rc = sqlite3_prepare_v2(
        old_file.db,
        ("INSERT INTO rebuild.records (recno" + columns + ") VALUES (?1" + values + ")").c_str(),
        -1, &insert, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(
          old_file.db,
          ("SELECT recno" + fields + " FROM main.records NOT INDEXED ORDER BY recno").c_str(), -1,
          &rows, nullptr);
    RecordBuffer scratch(layout);
    // The condition steps to the next record only while the previous insert went well. At the end
    // of the records `rc` is SQLITE_DONE, and a failed read or insert leaves its own code, so the
    // test after the loop accepts only SQLITE_DONE.
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
      Impl::load_row(rows, scratch);
      Impl::bind_row(insert, scratch, static_cast<std::int32_t>(sqlite3_column_int64(rows, 0)));
      rc = sqlite3_step(insert);
      sqlite3_reset(insert);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(insert);
    if (rc != SQLITE_DONE) return fail(rc, err::kInvalidDataFile);
  }

  std::string finish;
  for (const KeyRef& key : layout.keys) finish += index_sql(key, "rebuild.") + ";";
  // Copying the rows set the sequence to the highest number still present, which would let the
  // numbers of deleted records come back. With an old sequence of 120 and a highest record of 97
  // the new file gets 120. The outer max works on an empty table too, through coalesce.
  finish +=
      "DELETE FROM rebuild.sqlite_sequence WHERE name = 'records';"
      "INSERT INTO rebuild.sqlite_sequence (name, seq) SELECT 'records', max(" +
      std::to_string(sequence) + ", coalesce(max(recno), 0)) FROM rebuild.records;";
  finish += "PRAGMA rebuild.application_id = " + std::to_string(kApplicationId) + ";";
  // The fresh stamp carries the current encoding version and no rebuild mark, so the open() at the
  // end does not ask for another rebuild.
  finish += "PRAGMA rebuild.user_version = " + std::to_string(stamp_for(id_)) + "; COMMIT;";
  rc = old_file.exec(finish);
  if (rc != SQLITE_OK) return fail(rc, 59);
  rc = old_file.exec("DETACH rebuild");
  old_file.close();
  if (rc != SQLITE_OK) return fail(rc, 59);
  // Up to this point the old file is still under its name, so a failure leaves it where it was.
  // The rename swaps in the new one in a single step.
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    const int e = errno;
    std::filesystem::remove(temporary, ignored);
    return error_ = code_for_errno(e, 29);
  }
  sync_directory(directory);
  return open(directory);
}

// --- sequential access ---

void RecordFile::set_position(const KeyRef& key) {
  Impl& impl = *impl_;
  impl.drop_cursor();
  // A key that is not set or belongs to another file leaves no order at all. Reads then report
  // that no record is available, instead of following a key of the wrong file.
  impl.order = key.is_set() && key.file == id_ ? key.index : -1;
  impl.forward_bound = {};
  impl.back_bound = {};
  impl.last_direction = 0;
}

void RecordFile::set_record_order() {
  Impl& impl = *impl_;
  impl.drop_cursor();
  impl.order = static_cast<int>(layout().keys.size());
  impl.forward_bound = {};
  impl.back_bound = {};
  impl.last_direction = 0;
}

void RecordFile::set_position_at(const KeyRef& key) {
  set_position_at(key, 0);
}

void RecordFile::set_position_at(const KeyRef& key, std::int32_t record_number) {
  set_position(key);
  Impl& impl = *impl_;
  if (impl.order < 0) return;
  // The place is taken from the key fields as they stand in the buffer now; changing them later
  // does not move it. Both bounds are inclusive, so a record matching the value is the first one
  // met in either direction.
  const std::string value = key_value(key, buffer());
  impl.forward_bound = {false, true, value};
  impl.back_bound = {false, true, value};
  if (key.duplicates) {
    // Without a record number every equal value counts, from either side.
    append_record_number(impl.forward_bound.value, static_cast<std::uint32_t>(record_number));
    append_record_number(impl.back_bound.value, record_number > 0
                                                    ? static_cast<std::uint32_t>(record_number)
                                                    : 0xFFFFFFFFu);
  }
}

namespace {

// One step in the current order, shared by next(), previous(), eof() and bof(). It starts a
// statement from the bound if none runs in this direction, makes sure a row is waiting, and hands
// it over unless `current` is null. Only the handing over moves the position.
int read_step(RecordFile::Impl& impl, int direction, RecordBuffer& buffer, std::int32_t* current,
              FileId id) {
  if (!impl.open) return err::kFileNotOpen;
  if (impl.order < 0) return err::kRecordNotAvailable;
  // Turning round drops the running statement and starts the other one from its own bound. Having
  // read C in A B C D, previous() looks for keys before C and gives B, even if eof() had already
  // looked at D.
  if (impl.cursor == nullptr || impl.cursor_direction != direction) {
    impl.drop_cursor();
    const RecordFile::Impl::Bound& bound = direction > 0 ? impl.forward_bound : impl.back_bound;
    const StepKind kind = bound.unbounded   ? (direction > 0 ? kForwardAll : kBackAll)
                          : bound.inclusive ? (direction > 0 ? kForwardFrom : kBackFrom)
                                            : (direction > 0 ? kForwardAfter : kBackBefore);
    sqlite3_stmt* stmt = impl.step_statement(impl.order, kind);
    if (!stmt) return code_for_sqlite(impl.db(), sqlite3_errcode(impl.db()));
    if (!bound.unbounded) impl.bind_order_value(stmt, 1, bound.value);
    impl.cursor = stmt;
    impl.cursor_direction = direction;
  }
  // When eof() has already fetched the row, next() takes that one without stepping; a second step
  // would skip a record. After the end has been met no further step is made, because SQLite would
  // start the statement over from its first row.
  if (!impl.ahead && !impl.cursor_done) {
    const int rc = sqlite3_step(impl.cursor);
    if (rc == SQLITE_ROW) {
      impl.ahead = true;
    } else if (rc == SQLITE_DONE) {
      impl.cursor_done = true;
    } else {
      // The code is read before the cursor is dropped, and the cursor is dropped before the file
      // is marked, so that no read is under way during that write.
      const int code = code_for_sqlite(impl.db(), rc);
      impl.drop_cursor();
      if (code == err::kRebuildKeys) mark_for_rebuild(impl, id);
      return code;
    }
  }
  if (impl.cursor_done) return err::kRecordNotAvailable;
  if (current == nullptr) return err::kNone;  // only looking ahead
  RecordFile::Impl::load_row(impl.cursor, buffer);
  *current = static_cast<std::int32_t>(sqlite3_column_int64(impl.cursor, 0));
  impl.last_value = impl.order_value_of(impl.cursor);
  impl.last_direction = direction;
  // Both bounds move to the record just read and leave it out. They hold its key value and not a
  // row, so the place stays good when the record is changed or deleted afterwards.
  impl.forward_bound = {false, false, impl.last_value};
  impl.back_bound = {false, false, impl.last_value};
  impl.ahead = false;
  return err::kNone;
}

}  // namespace

int RecordFile::next() {
  return error_ = read_step(*impl_, +1, buffer(), &current_, id_);
}
int RecordFile::previous() {
  return error_ = read_step(*impl_, -1, buffer(), &current_, id_);
}

// Any failure also counts as the end, so a loop on eof() stops instead of spinning. `error_` is
// not touched; the buffer and the current record stay as they are too.
bool RecordFile::eof() {
  return read_step(*impl_, +1, buffer(), nullptr, id_) != err::kNone;
}
bool RecordFile::bof() {
  return read_step(*impl_, -1, buffer(), nullptr, id_) != err::kNone;
}

// Makes the last record read come again in the same direction. After next() gave C the forward
// bound includes C, so next() gives C once more, while previous() still gives B. Clearing
// `last_direction` makes a second call do nothing until another record is read.
void RecordFile::skip_back_one() {
  Impl& impl = *impl_;
  if (impl.last_direction == 0) return;
  impl.drop_cursor();
  if (impl.last_direction > 0)
    impl.forward_bound.inclusive = true;
  else
    impl.back_bound.inclusive = true;
  impl.last_direction = 0;
}

// --- direct access ---

int RecordFile::get(const KeyRef& key) {
  Impl& impl = *impl_;
  if (!impl.open) return error_ = err::kFileNotOpen;
  if (!key.is_set() || key.file != id_) return error_ = 56;
  sqlite3_stmt* stmt = impl.step_statement(key.index, kEqual);
  if (!stmt) return error_ = code_for_sqlite(impl.db(), sqlite3_errcode(impl.db()));
  if (impl.cursor == stmt) impl.drop_cursor();
  std::string low = key_value(key, buffer());
  std::string high = low;
  // The low and high limits enclose every record number that can follow the value, so the first
  // record with equal key fields is found without knowing its number.
  if (key.duplicates) {
    append_record_number(low, 0);
    append_record_number(high, 0xFFFFFFFFu);
  }
  sqlite3_bind_blob(stmt, 1, low.data(), static_cast<int>(low.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(stmt, 2, high.data(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    Impl::load_row(stmt, buffer());
    current_ = static_cast<std::int32_t>(sqlite3_column_int64(stmt, 0));
  }
  // The reset comes after load_row, because the column values are no longer valid once the
  // statement is reset. When nothing was found the buffer and the current record keep what they
  // had, and the sequential position is not moved in either case.
  sqlite3_reset(stmt);
  if (rc == SQLITE_ROW) return error_ = err::kNone;
  if (rc == SQLITE_DONE) return error_ = err::kRecordNotFound;
  error_ = code_for_sqlite(impl.db(), rc);
  if (error_ == err::kRebuildKeys) mark_for_rebuild(impl, id_);
  return error_;
}

int RecordFile::get(std::int32_t record_number) {
  Impl& impl = *impl_;
  // Number 0 means no record: it only clears the current one, leaves the buffer alone and succeeds
  // even on a closed file.
  if (record_number == 0) {
    current_ = 0;
    return error_ = err::kNone;
  }
  if (!impl.open) return error_ = err::kFileNotOpen;
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  sqlite3_bind_int64(impl.by_number, 1, record_number);
  const int rc = sqlite3_step(impl.by_number);
  if (rc == SQLITE_ROW) {
    Impl::load_row(impl.by_number, buffer());
    current_ = record_number;
  }
  sqlite3_reset(impl.by_number);
  if (rc == SQLITE_ROW) return error_ = err::kNone;
  if (rc == SQLITE_DONE) return error_ = err::kRecordNotFound;
  return error_ = code_for_sqlite(impl.db(), rc);
}

// --- writes ---

namespace {

// Runs `work` inside one transaction; on any failure everything is rolled back and the file
// stays as it was.
template <typename Work>
int in_transaction(RecordFile::Impl& impl, FileId id, Work work) {
  // A browse in progress gives up its statement but not its place; the bounds let it go on after
  // the write. The memo is attached to the same connection, so one COMMIT covers the record and
  // its notes.
  impl.drop_cursor();
  int rc = sqlite3_exec(impl.db(), "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = work();
  if (rc == SQLITE_OK || rc == SQLITE_DONE)
    rc = sqlite3_exec(impl.db(), "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return err::kNone;
  // Taken before the ROLLBACK, which would replace the error held by the connection.
  const int code = code_for_sqlite(impl.db(), rc);
  // After some errors, a full disk for one, SQLite may have rolled back by itself. Autocommit is
  // then on again and another ROLLBACK would only fail.
  if (!sqlite3_get_autocommit(impl.db()))
    sqlite3_exec(impl.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  if (code == err::kRebuildKeys) mark_for_rebuild(impl, id);
  return code;
}

// The reset frees the statement for its next use whether or not the step worked. SQLITE_DONE
// becomes SQLITE_OK so that callers have one value to test for success.
int run(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int write_memo(RecordFile::Impl& impl, const RecordBuffer& buffer, std::int32_t record_number) {
  if (!impl.layout.has_memo()) return SQLITE_OK;
  std::string notes = buffer.memo();
  // Works for a memo of blanks only as well: npos plus 1 wraps to 0 and everything is erased. A
  // row is written even then, and OR REPLACE lets the same statement serve new and existing
  // records.
  notes.erase(notes.find_last_not_of(' ') + 1);  // a blank memo is stored empty
  const std::string text = cp437::to_utf8(notes);
  sqlite3_bind_int64(impl.memo_put, 1, record_number);
  sqlite3_bind_text(impl.memo_put, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return run(impl.memo_put);
}

}  // namespace

int RecordFile::add() {
  Impl& impl = *impl_;
  if (!impl.open) return error_ = err::kFileNotOpen;
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  const std::int32_t record_number = impl.next_record_number;
  error_ = in_transaction(impl, id_, [&] {
    Impl::bind_row(impl.insert, buffer(), record_number);
    int rc = run(impl.insert);
    if (rc == SQLITE_OK) rc = write_memo(impl, buffer(), record_number);
    return rc;
  });
  // A failed add, such as one with a duplicate key, leaves the current record as it was, and the
  // same number is tried for the next add.
  if (error_ == err::kNone) {
    current_ = record_number;
    impl.next_record_number = record_number + 1;
  }
  return error_;
}

// Adds records until `fill` returns false, in one transaction, which spares a disk sync per
// record. One failure takes back the whole batch and leaves the numbering unmoved. `fill` gets the
// buffer with the previous record still in it.
int RecordFile::add_all(const std::function<bool(RecordBuffer&)>& fill) {
  Impl& impl = *impl_;
  if (!impl.open) return error_ = err::kFileNotOpen;
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  std::int32_t record_number = impl.next_record_number;
  error_ = in_transaction(impl, id_, [&] {
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK && fill(buffer())) {
      Impl::bind_row(impl.insert, buffer(), record_number);
      rc = run(impl.insert);
      if (rc == SQLITE_OK) rc = write_memo(impl, buffer(), record_number);
      ++record_number;
    }
    return rc;
  });
  if (error_ == err::kNone) {
    // If the next number was 10 and three records went in, `record_number` ends at 13 and the
    // current record is 12. If there were none it is still 10, the test 9 >= 10 fails and no
    // record is current.
    current_ = record_number - 1 >= impl.next_record_number ? record_number - 1 : 0;
    impl.next_record_number = record_number;
  }
  return error_;
}

int RecordFile::put() {
  Impl& impl = *impl_;
  if (!impl.open) return error_ = err::kFileNotOpen;
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  if (current_ == 0) return error_ = err::kRecordNotAvailable;
  bool missing = false;
  error_ = in_transaction(impl, id_, [&] {
    int rc = SQLITE_OK;
    if (impl.update) {
      Impl::bind_row(impl.update, buffer(), current_);
      rc = run(impl.update);
      // An UPDATE that matches no row is no error to SQLite, so the count of changed rows shows
      // that the record is gone. The memo is then skipped, or it would be left without a record.
      if (rc == SQLITE_OK && sqlite3_changes(impl.db()) == 0) missing = true;
    }
    if (rc == SQLITE_OK && !missing) rc = write_memo(impl, buffer(), current_);
    return rc;
  });
  if (error_ == err::kNone && missing) error_ = err::kRecordNotFound;
  return error_;
}

int RecordFile::remove() {
  Impl& impl = *impl_;
  if (!impl.open) return error_ = err::kFileNotOpen;
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  if (current_ == 0) return error_ = err::kRecordNotAvailable;
  bool missing = false;
  error_ = in_transaction(impl, id_, [&] {
    sqlite3_bind_int64(impl.erase, 1, current_);
    int rc = run(impl.erase);
    if (rc == SQLITE_OK && sqlite3_changes(impl.db()) == 0) missing = true;
    // The memo row goes even when the record itself was already missing, so no notes stay behind
    // for that number.
    if (rc == SQLITE_OK && impl.memo_erase) {
      sqlite3_bind_int64(impl.memo_erase, 1, current_);
      rc = run(impl.memo_erase);
    }
    return rc;
  });
  if (error_ == err::kNone) {
    if (missing) error_ = err::kRecordNotFound;
    // Cleared in both outcomes, deleted or already gone, so a following put() is refused. After a
    // failed transaction the record stays current and remove() can be tried again.
    current_ = 0;
  }
  return error_;
}

std::int64_t RecordFile::count() {
  Impl& impl = *impl_;
  if (!impl.open) {
    error_ = err::kFileNotOpen;
    return 0;
  }
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK) {
    error_ = code_for_sqlite(impl.db(), rc);
    return 0;
  }
  const int rc = sqlite3_step(impl.count);
  // A result of 0 may be an empty file or a failure; `error_` tells which.
  const std::int64_t result = rc == SQLITE_ROW ? sqlite3_column_int64(impl.count, 0) : 0;
  sqlite3_reset(impl.count);
  error_ = rc == SQLITE_ROW ? err::kNone : code_for_sqlite(impl.db(), rc);
  return result;
}

RecordFile& data_file(FileId id) {
  // The record files are made together at the first call, not yet opened, and live until the
  // program ends, so the returned reference can be kept. The casts rely on FileId values running
  // from 0 without gaps.
  static std::array<std::unique_ptr<RecordFile>, kFileCount> files = [] {
    std::array<std::unique_ptr<RecordFile>, kFileCount> made;
    for (int i = 0; i < kFileCount; ++i)
      made[i] = std::make_unique<RecordFile>(static_cast<FileId>(i));
    return made;
  }();
  return *files[file_index(id)];
}

void close_all_data_files() {
  // Closing a file that is not open does nothing harmful, so this may be called at any time and
  // more than once.
  for (int i = 0; i < kFileCount; ++i) data_file(static_cast<FileId>(i)).close();
}

}  // namespace zt
