// Opening and creating the record files: the checks that tell a sound data file from a
// foreign, damaged or locked one, and empty files made through a temporary name. The repairs
// are in record_file_repair.cpp.
#include <algorithm>
#include <vector>

#include "services/records/record_file.h"
#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

namespace {

// Files up to this many pages get a full quick_check when opened; larger ones only probe the
// ends of every index (a full check of a million records costs a third of a second).
constexpr std::int64_t kQuickCheckPages = 64;

// The two ends of an index's key order, the pages a browse reads first, checked from the root
// down the first and the last child pointers as the b-tree file format lays them out: every
// page on the way must be an index page of the right kind whose cell count, cell pointers
// and children lie inside the page and the file, and the entry at each end must fit its leaf.
// The pages are read through SQLite's own handle of the locked file: a few reads instead of
// a statement that has to be compiled at every open.
class IndexEnds {
 public:
  IndexEnds(sqlite3_file* file, const DatabaseHeader& header, std::int64_t pages)
      : file_(file),
        page_size_(header.page_size()),
        usable_(page_size_ - header.bytes[20]),
        pages_(pages),
        page_(static_cast<std::size_t>(page_size_)) {}

  bool sound(std::int64_t root) { return walk(root, true) && walk(root, false); }

 private:
  static constexpr std::uint8_t kInteriorIndex = 0x02, kLeafIndex = 0x0A;
  static constexpr int kDeepest = 20;  // far deeper than any file of 2^31 records

  std::uint32_t at(std::int64_t offset, int size) const {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | page_[offset + i];
    return value;
  }

  bool walk(std::int64_t number, bool first) {
    for (int depth = 0; depth < kDeepest; ++depth) {
      if (number < 2 || number > pages_) return false;
      if (file_->pMethods->xRead(file_, page_.data(), static_cast<int>(page_size_),
                                 (number - 1) * page_size_) != SQLITE_OK)
        return false;
      const std::uint8_t kind = page_[0];
      if (kind != kInteriorIndex && kind != kLeafIndex) return false;
      const std::int64_t header = kind == kInteriorIndex ? 12 : 8;
      const std::int64_t cells = at(3, 2);
      const std::int64_t content = at(5, 2) == 0 ? 65536 : at(5, 2);
      // Only the root leaf of an empty index holds no entry; an interior page without cells
      // (never left so by SQLite, but harmless) leads on through its right child.
      if (cells == 0) {
        if (kind == kLeafIndex) return depth == 0;
        number = at(8, 4);
        continue;
      }
      if (header + 2 * cells > content || content > usable_) return false;
      for (std::int64_t i = 0; i < cells; ++i) {
        const std::int64_t cell = at(header + 2 * i, 2);
        if (cell < content || cell + 4 > usable_) return false;
      }
      const std::int64_t end_cell = at(header + 2 * (first ? 0 : cells - 1), 2);
      if (kind == kLeafIndex) return entry_fits(end_cell);
      number = first ? at(end_cell, 4) : at(8, 4);
    }
    return false;
  }

  // An index entry: its payload size, then as much of the payload as the page keeps, then
  // (when it is longer) the number of its first overflow page.
  bool entry_fits(std::int64_t cell) const {
    std::uint64_t payload = 0;
    std::int64_t offset = cell;
    for (int i = 0; i < 9 && offset < usable_; ++i) {
      const std::uint8_t byte = page_[offset++];
      payload = i == 8 ? payload << 8 | byte : payload << 7 | (byte & 0x7F);
      if (i < 8 && (byte & 0x80) == 0) break;
    }
    if (payload == 0) return false;
    const std::int64_t most = (usable_ - 12) * 64 / 255 - 23;
    if (static_cast<std::int64_t>(payload) <= most)
      return offset + static_cast<std::int64_t>(payload) <= usable_;
    const std::int64_t least = (usable_ - 12) * 32 / 255 - 23;
    std::int64_t local = least + (static_cast<std::int64_t>(payload) - least) % (usable_ - 4);
    if (local > most) local = least;
    if (offset + local + 4 > usable_) return false;
    const std::int64_t overflow = at(offset + local, 4);
    return overflow >= 2 && overflow <= pages_;
  }

  sqlite3_file* file_;
  std::int64_t page_size_, usable_, pages_;
  std::vector<std::uint8_t> page_;
};

// The stages of opening one data file, each a check that ends the open with its code when the
// file fails it. They share what they found on the way: the header, the index roots.
class Opening {
 public:
  Opening(RecordFile::Impl& impl, FileId id, const std::filesystem::path& directory)
      : impl_(impl),
        id_(id),
        layout_(impl.layout),
        path_(directory / std::string(impl.layout.file_name)),
        memo_path_(directory / std::string(impl.layout.memo_file_name)) {}

  // The folder and the file are there, a plain file, and the file can be changed.
  int find_file(const std::filesystem::path& directory) {
    int e = 0;
    if (!exists(directory, &e))
      return e == ENOENT ? err::kPathNotFound : code_for_errno(e, err::kPathNotFound);
    if (!exists(path_, &e))
      return broken_link(path_) ? err::kBrokenLink : code_for_errno(e, err::kFileNotFound);
    // A folder, pipe or device under a data file's name holds no records; the disk is not at
    // fault, as SQLite's own answer would say.
    if (!regular_file(path_)) return err::kInvalidDataFile;
    // The journal is written beside the file (beside a link's target): without a writable
    // folder there no change can be saved.
    if (::faccessat(AT_FDCWD, path_.c_str(), R_OK | W_OK, AT_EACCESS) != 0 ||
        ::faccessat(AT_FDCWD, real_path(path_).parent_path().c_str(), W_OK | X_OK, AT_EACCESS) != 0)
      return code_for_errno(errno, err::kAccessDenied);
    return err::kNone;
  }

  int connect() {
    const int rc = impl_.connection.open(path_, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) return code_for_sqlite(db(), rc);
    if (sqlite3_db_readonly(db(), "main") == 1) return err::kAccessDenied;
    return err::kNone;
  }

  // The memo file beside the data file, attached as "memo" with its stamps checked.
  int attach_memo() {
    int e = 0;
    if (!exists(memo_path_, &e))
      return broken_link(memo_path_) ? err::kBrokenLink
             : e == ENOENT           ? err::kMemoNotFound
                                     : code_for_errno(e, err::kMemoNotFound);
    if (!regular_file(memo_path_)) return err::kInvalidMemoFile;
    if (::faccessat(AT_FDCWD, memo_path_.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
      return code_for_errno(errno, err::kAccessDenied);
    int rc = impl_.connection.exec("ATTACH '" + file_uri(memo_path_, "rw") + "' AS memo");
    if (rc != SQLITE_OK) {
      const int code = code_for_sqlite(db(), rc);
      // Attaching reads the data file's schema first: a data file that is no database, or is
      // cut short, is told as itself, not as a bad memo.
      if (code == err::kInvalidDataFile || code == err::kRebuildKeys) {
        int main_rc = SQLITE_OK;
        impl_.connection.value("SELECT count(*) FROM main.sqlite_master", &main_rc);
        if (main_rc != SQLITE_OK) return invalid_unless_ok(main_rc);
      }
      if (code == err::kInvalidDataFile || code == err::kRebuildKeys) return err::kInvalidMemoFile;
      return code == err::kFileNotFound ? err::kMemoNotFound : code;
    }
    // The memo's stamps, read before any statement spans both files: a memo that is no
    // database of ours must not read as a bad data file.
    const std::int64_t memo_id = impl_.connection.value("PRAGMA memo.application_id", &rc);
    const std::int64_t memo_stamp =
        rc == SQLITE_OK ? impl_.connection.value("PRAGMA memo.user_version", &rc) : 0;
    if (rc != SQLITE_OK && code_for_sqlite(db(), rc) == err::kFileLocked) return err::kFileLocked;
    // The memo holds no key: the key encoding in its stamp is not its own to match.
    if (rc != SQLITE_OK || memo_id != kApplicationId ||
        (memo_stamp & ~0xFF) != (memo_stamp_for(id_) & ~0xFF))
      return err::kInvalidMemoFile;
    return err::kNone;
  }

  // Exclusive locking holds the lock taken by the first write transaction until close, so a
  // second copy of the program in the same folder is refused instead of sharing the files.
  // No busy handler: a locked file is reported at once.
  int lock() {
    sqlite3_busy_timeout(db(), 0);
    int rc = impl_.connection.exec(
        std::string("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = DELETE; "
                    "PRAGMA main.synchronous = FULL; PRAGMA cache_size = -16384") +
        (layout_.has_memo() ? "; PRAGMA memo.synchronous = FULL" : ""));
    // A file that is no database cannot even be locked as one.
    if (rc == SQLITE_OK) rc = impl_.connection.exec("BEGIN EXCLUSIVE");
    if (rc != SQLITE_OK) {
      const int code = code_for_sqlite(db(), rc);
      return code == err::kRebuildKeys ? err::kInvalidDataFile : code;
    }
    return err::kNone;
  }

  // The header's stamps, read through SQLite's own handle of the file under the lock just
  // taken (one read instead of a statement for each value): a file of this program, of this
  // data file's layout.
  int check_stamps() {
    const int rc = header_.read(db(), "main");
    if (rc == SQLITE_IOERR_SHORT_READ) return err::kInvalidDataFile;  // shorter than a header
    if (rc != SQLITE_OK) return code_for_sqlite(nullptr, rc);
    if (header_.application_id() != kApplicationId) return err::kInvalidDataFile;
    const std::int64_t stamp = header_.user_version();
    rebuild_marked_ = (stamp & kRebuildMark) != 0;
    plain_stamp_ = stamp & ~std::int64_t{kRebuildMark};
    // Same file and layout but another key encoding: the records are good, the keys are not.
    if ((plain_stamp_ & ~0xFF) != (stamp_for(id_) & ~0xFF)) return err::kInvalidDataFile;
    return err::kNone;
  }

  // The table must be exactly ours; a missing or foreign index only needs a rebuild.
  int check_schema() {
    const SchemaFinding schema = read_schema(db(), layout_);
    if (schema.rc != SQLITE_DONE) return invalid_unless_ok(schema.rc);
    if (!schema.table_ok) return err::kInvalidDataFile;
    impl_.has_links = schema.has_links;
    indexes_ok_ = schema.indexes_ok;
    index_roots_ = schema.index_roots;
    return err::kNone;
  }

  // A truncated file (its header counts more pages than the file holds) is no valid data file;
  // stale or damaged keys ask for the rebuild.
  int check_keys() {
    struct stat info;
    const std::int64_t pages = header_.page_count();
    const std::int64_t page_size = header_.page_size();
    if (::stat(path_.c_str(), &info) != 0 || page_size <= 0 || info.st_size < pages * page_size)
      return err::kInvalidDataFile;
    impl_.keys_stale = !indexes_ok_ || rebuild_marked_ || plain_stamp_ != stamp_for(id_);
    if (impl_.keys_stale) return err::kRebuildKeys;

    const std::int64_t file_pages = std::max<std::int64_t>(pages, info.st_size / page_size);
    // A small memo is checked whole as well: a damaged page of it is made good by the rebuild,
    // which copies the notes that can still be read into a fresh memo.
    if (layout_.has_memo()) {
      struct stat memo_info;
      if (::stat(memo_path_.c_str(), &memo_info) == 0 &&
          memo_info.st_size <= kQuickCheckPages * page_size && !quick_check_ok(db(), "memo"))
        return err::kRebuildKeys;
    }
    if (file_pages <= kQuickCheckPages)
      return quick_check_ok(db(), "main") ? err::kNone : err::kRebuildKeys;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
      return err::kDiskError;
    IndexEnds ends(file, header_, file_pages);
    for (const std::int64_t root : index_roots_)
      if (!ends.sound(root)) return err::kRebuildKeys;
    return err::kNone;
  }

  // The checks changed nothing, and ending them with a rollback keeps it so: committing a
  // transaction that spans the data file and its memo would write a super-journal and sync
  // both files at every start. The exclusive locks stay either way.
  int make_ready() {
    int rc = impl_.connection.exec("ROLLBACK");
    if (rc != SQLITE_OK) return code_for_sqlite(db(), rc);
    // Reads from now on go through a memory map: a seek into a large file then costs no system
    // calls for the pages it touches (writes still go through the journal as ever). The map is
    // made at the first read after this, so a file that is opened and never read costs none.
    // It covers a file's first 32 MiB: pages read through a map stay resident, so a wider one
    // makes a report over a large file hold as much memory as it read; past the map, pages
    // come through the connection's page cache.
    rc = impl_.connection.exec("PRAGMA mmap_size = 33554432");
    if (rc != SQLITE_OK) return code_for_sqlite(db(), rc);
    impl_.step_statements.assign(layout_.keys.size() + 1, {});
    impl_.part_statements.assign(layout_.keys.size() + 1, {});
    impl_.statements_ready = false;
    // The next record number is looked up by the first add.
    impl_.next_record_number = 0;
    impl_.open = true;
    impl_.marked_for_rebuild = false;
    impl_.order = -1;
    impl_.drop_cursor();
    return err::kNone;
  }

 private:
  sqlite3* db() const { return impl_.db(); }
  // Once the file is read, a damaged header or schema means "not a valid data file".
  int invalid_unless_ok(int result) const {
    const int code = code_for_sqlite(db(), result);
    return code == err::kRebuildKeys || code == err::kDataFileError ? err::kInvalidDataFile : code;
  }

  RecordFile::Impl& impl_;
  FileId id_;
  const FileLayout& layout_;
  std::filesystem::path path_, memo_path_;
  DatabaseHeader header_;
  bool rebuild_marked_ = false;
  std::int64_t plain_stamp_ = 0;
  bool indexes_ok_ = true;
  std::vector<std::int64_t> index_roots_;
};

}  // namespace

int RecordFile::open(const std::filesystem::path& directory) {
  close();
  path_ = directory / std::string(layout().file_name);
  impl_->keys_stale = false;
  Opening opening(*impl_, id_, directory);
  int code = opening.find_file(directory);
  if (code == err::kNone) code = opening.connect();
  if (code == err::kNone && layout().has_memo()) code = opening.attach_memo();
  if (code == err::kNone) code = opening.lock();
  if (code == err::kNone) code = opening.check_stamps();
  if (code == err::kNone) code = opening.check_schema();
  if (code == err::kNone) code = opening.check_keys();
  if (code == err::kNone) code = opening.make_ready();
  if (code != err::kNone) impl_->close();
  return error_ = code;
}

namespace {

// Builds an empty, stamped database at `path` through a temporary name, so that a crash
// while creating never leaves a half-made file under the real name.
int create_empty(const std::filesystem::path& path, const std::vector<std::string>& schema,
                 std::int32_t stamp) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  Connection connection;
  int rc = connection.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) {
    const int code = code_for_sqlite(connection.db, rc);
    connection.close();
    return code;
  }
  std::string sql = "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; BEGIN;";
  for (const std::string& statement : schema) sql += statement + ";";
  sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  sql += "PRAGMA user_version = " + std::to_string(stamp) + "; COMMIT;";
  rc = connection.exec(sql);
  const int code = code_for_sqlite(connection.db, rc);
  connection.close();
  if (code != err::kNone) {
    std::filesystem::remove(temporary, ignored);
    return code;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int e = errno;
    std::filesystem::remove(temporary, ignored);
    return code_for_errno(e, err::kCannotReplaceFile);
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
    return error_ = e == ENOENT ? err::kPathNotFound : code_for_errno(e, err::kPathNotFound);
  const FolderLock making(directory);
  if (exists(path_, &e)) return open(directory);
  if (broken_link(path_)) return error_ = err::kBrokenLink;
  if (layout.has_memo() && broken_link(directory / std::string(layout.memo_file_name)))
    return error_ = err::kBrokenLink;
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

}  // namespace zt
