// The scratch store on a private temporary SQLite database: one table of keys and values.
#include "services/records/scratch_store.h"

#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

struct ScratchStore::Impl {
  Connection connection;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  // Until open() succeeds this refuses put() and get(), whose statements are still null then.
  int failed = err::kFileNotOpen;

  // The statements go before the connection, because SQLite will not fully close a database that
  // still has prepared statements. Finalizing a null one does nothing, so a half-finished open()
  // cleans up the same way.
  ~Impl() {
    sqlite3_finalize(put);
    sqlite3_finalize(get);
    connection.close();
  }
  // Keeps the code for all later calls. The fallback makes sure that a failure is never reported
  // as 0.
  int fail(int rc) {
    failed = code_for_sqlite(connection.db, rc);
    if (failed == err::kNone) failed = err::kDataFileError;
    return failed;
  }
};

ScratchStore::ScratchStore() : impl_(std::make_unique<Impl>()) {}
ScratchStore::~ScratchStore() = default;

int ScratchStore::open() {
  Impl& impl = *impl_;
  // An empty name is a database of SQLite's own in the temporary folder, gone when closed;
  // nothing in it needs to outlive a crash, so it is neither journalled nor synced.
  int rc = impl.connection.open("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // A negative cache_size counts in KiB, so -4096 caps the page cache at 4 MiB.
  if (rc == SQLITE_OK)
    rc = impl.connection.exec(
        "PRAGMA temp_store = FILE; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
        "PRAGMA cache_size = -4096; "
        "CREATE TABLE scratch (key BLOB PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID");
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(impl.connection.db,
                            "INSERT OR REPLACE INTO scratch (key, value) VALUES (?1, ?2)", -1,
                            &impl.put, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(impl.connection.db, "SELECT value FROM scratch WHERE key = ?1", -1,
                            &impl.get, nullptr);
  if (rc != SQLITE_OK) return impl.fail(rc);
  return impl.failed = err::kNone;
}

int ScratchStore::put(std::string_view key, std::string_view value) {
  Impl& impl = *impl_;
  if (impl.failed != err::kNone) return impl.failed;
  // SQLITE_STATIC makes no copy, which holds because the statement is stepped and reset before the
  // caller's bytes can go away.
  sqlite3_bind_blob(impl.put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_blob(impl.put, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(impl.put);
  sqlite3_reset(impl.put);
  return rc == SQLITE_DONE ? err::kNone : impl.fail(rc);
}

int ScratchStore::get(std::string_view key, std::string* value) {
  Impl& impl = *impl_;
  if (impl.failed != err::kNone) return impl.failed;
  sqlite3_bind_blob(impl.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(impl.get);
  if (rc == SQLITE_ROW) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(impl.get, 0));
    // SQLite gives a null pointer for a zero-length blob, hence the "". The bytes are copied
    // before the reset, which invalidates them.
    value->assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(impl.get, 0)));
  }
  sqlite3_reset(impl.get);
  if (rc == SQLITE_ROW) return err::kNone;
  // A missing key is an ordinary answer: it bypasses fail(), so the store stays usable.
  if (rc == SQLITE_DONE) return err::kRecordNotFound;
  return impl.fail(rc);
}

}  // namespace zt
