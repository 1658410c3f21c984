// The record files on SQLite: keyed stepping through prepared statements (one seek for a
// page of records), reads by key and by record number, and counts. Opening, creating and
// rebuilding are in record_file_open.cpp, the writes in record_file_write.cpp.
#include "services/records/record_file.h"

#include <algorithm>
#include <vector>

#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

void set_record_file_vfs(std::string_view vfs_name) {
  g_vfs_name = vfs_name;
}

RecordFile::RecordFile(FileId id) : id_(id), impl_(std::make_unique<Impl>(layout_of(id))) {}
// Defined here because the header only declares Impl: unique_ptr needs the complete type to delete
// it.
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

// open() and create() call this first, so it also has to work on a file that was never opened.
// error_ and path_ keep their values.
void RecordFile::close() {
  impl_->close();
  // A pending reopen is dropped with the connection, or a file closed on purpose could be opened
  // again by ready().
  impl_->reopen_pending = false;
  impl_->owed.clear();  // the deciding file still keeps them, for the next start
  current_ = 0;
}
// --- sequential access ---

void RecordFile::set_position(const KeyRef& key) {
  // The open cursor belongs to the old order and position, so it goes before these change.
  // Positioning also ends a partial scan set by scan_fields(), which therefore has to be called
  // after it.
  Impl& impl = *impl_;
  impl.drop_cursor();
  impl.scan_part.clear();
  // order is the key's index in the layout, or -1 for no usable order. A key of another file is
  // not reported here: next() and previous() then answer kRecordNotAvailable, as at the end of a
  // file.
  impl.order = key.is_set() && key.file == id_ ? key.index : -1;
  impl.forward_bound.unbounded = true;
  impl.back_bound.unbounded = true;
  impl.last_direction = 0;
}

void RecordFile::set_record_order() {
  Impl& impl = *impl_;
  impl.drop_cursor();
  impl.scan_part.clear();
  // One past the last key index stands for record-number order: with three keys, 0 to 2 are the
  // keys and 3 is this. make_ready() sizes the statement tables one larger than the key list for
  // it.
  impl.order = static_cast<int>(layout().keys.size());
  impl.forward_bound.unbounded = true;
  impl.back_bound.unbounded = true;
  impl.last_direction = 0;
}

void RecordFile::set_position_at(const KeyRef& key) {
  set_position_at(key, 0);
}

void RecordFile::set_position_at(const KeyRef& key, std::int32_t record_number) {
  set_position(key);
  Impl& impl = *impl_;
  if (impl.order < 0) return;
  const std::string value = key_value(key, buffer());
  // Both bounds start inclusive at the same value, so a record equal to it is found by next() and
  // by previous() alike.
  impl.forward_bound.set(true, value);
  impl.back_bound.set(true, value);
  if (key.duplicates) {
    // Without a record number every equal value counts, from either side.
    append_record_number(impl.forward_bound.value, static_cast<std::uint32_t>(record_number));
    // The record number is the tail of a duplicate key's stored value. With 7, both directions
    // start at record 7 itself; with 0, next() starts below every equal value and previous() above
    // them all.
    append_record_number(impl.back_bound.value, record_number > 0
                                                    ? static_cast<std::uint32_t>(record_number)
                                                    : 0xFFFFFFFFu);
  }
}

void RecordFile::scan_fields(std::span<const FieldRef> fields) {
  const FileLayout& layout = this->layout();
  // One flag for each field and a last one for the memo. The flags remove repeats and restore
  // layout order: asking for fields 2, 0 and 2 gives the part 0, 2.
  std::vector<bool> wanted(layout.fields.size() + 1, false);
  for (const FieldRef& field : fields) {
    if (field.file != id_) continue;
    if (field.type == FieldType::kMemo) {
      wanted.back() = layout.has_memo();
      continue;
    }
    const auto found = std::find(layout.fields.begin(), layout.fields.end(), field);
    if (found == layout.fields.end()) return impl_->read_part({});
    wanted[static_cast<std::size_t>(found - layout.fields.begin())] = true;
  }
  std::vector<std::uint16_t> part;
  for (std::size_t i = 0; i < layout.fields.size(); ++i)
    if (wanted[i]) part.push_back(static_cast<std::uint16_t>(i));
  if (wanted.back()) part.push_back(Impl::kMemoPart);
  // All of it is the whole record, read by the statements every scan shares.
  const std::size_t whole = layout.fields.size() + (layout.has_memo() ? 1 : 0);
  if (part.size() == whole) part.clear();
  impl_->read_part(std::move(part));
}

namespace {

// Steps the scan by one record, or only looks ahead when `current` is null. The statement stays
// open between calls, so a run of reads in one direction costs a single seek. A row found by
// looking ahead waits in the cursor, marked by `ahead`, until a real read takes it.
int read_step(RecordFile::Impl& impl, int direction, RecordBuffer& buffer, std::int32_t* current,
              FileId id) {
  if (!impl.open) return err::kFileNotOpen;
  if (impl.order < 0) return err::kRecordNotAvailable;
  // A statement runs one way only. On a turn, a new one starts from the bound for the other
  // direction.
  if (impl.cursor == nullptr || impl.cursor_direction != direction) {
    impl.drop_cursor();
    const RecordFile::Impl::Bound& bound = direction > 0 ? impl.forward_bound : impl.back_bound;
    const StepKind kind = bound.unbounded   ? (direction > 0 ? kForwardAll : kBackAll)
                          : bound.inclusive ? (direction > 0 ? kForwardFrom : kBackFrom)
                                            : (direction > 0 ? kForwardAfter : kBackBefore);
    sqlite3_stmt* stmt = impl.step_statement(impl.order, kind, impl.scan_part.empty());
    if (!stmt) return code_for_sqlite(impl.db(), sqlite3_errcode(impl.db()));
    // The unbounded kinds start at an end of the order and have no value to bind.
    if (!bound.unbounded) impl.bind_order_value(stmt, 1, bound.value);
    impl.cursor = stmt;
    impl.cursor_direction = direction;
  }
  // A waiting row must not be stepped over, and a finished statement must not be stepped again:
  // SQLite would restart it, and the scan would begin anew instead of staying at its end.
  if (!impl.ahead && !impl.cursor_done) {
    const int rc = sqlite3_step(impl.cursor);
    if (rc == SQLITE_ROW) {
      impl.ahead = true;
    } else if (rc == SQLITE_DONE) {
      impl.cursor_done = true;
    } else {
      // The code is worked out before the cursor is dropped, while the connection still holds this
      // error.
      const int code = code_for_sqlite(impl.db(), rc);
      impl.drop_cursor();
      if (code == err::kRebuildKeys) mark_for_rebuild(impl, id);
      return code;
    }
  }
  if (impl.cursor_done) return err::kRecordNotAvailable;
  if (current == nullptr) return err::kNone;  // only looking ahead
  // The row's columns are valid only until the next step or reset, so the buffer, the record
  // number and the new bounds are all taken from it before `ahead` is cleared.
  impl.load_step(impl.cursor, buffer);
  *current = static_cast<std::int32_t>(sqlite3_column_int64(impl.cursor, 0));
  impl.move_past(impl.cursor);
  impl.last_direction = direction;
  impl.ahead = false;
  return err::kNone;
}

}  // namespace

int RecordFile::next() {
  if (const int code = ready(); code != err::kNone) return error_ = code;
  return error_ = read_step(*impl_, +1, buffer(), &current_, id_);
}
int RecordFile::previous() {
  if (const int code = ready(); code != err::kNone) return error_ = code;
  return error_ = read_step(*impl_, -1, buffer(), &current_, id_);
}

// A failed read counts as the end too, so a loop on eof() stops instead of spinning. The code from
// read_step() is not stored here.
bool RecordFile::eof() {
  return ready() != err::kNone || read_step(*impl_, +1, buffer(), nullptr, id_) != err::kNone;
}
// Asked during a forward scan, this drops the forward cursor, and the following next() has to seek
// again.
bool RecordFile::bof() {
  return ready() != err::kNone || read_step(*impl_, -1, buffer(), nullptr, id_) != err::kNone;
}

// Making the bound of the last read inclusive lets the record it stands on be found again: next()
// then uses kForwardFrom instead of kForwardAfter. Clearing last_direction makes a second call in
// a row do nothing.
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

namespace {

// The stored values equal to the buffer's value of `key` lie between ?1 and ?2: for a key that
// allows duplicates, those of every record number.
void bind_key_range(sqlite3_stmt* stmt, const KeyRef& key, const RecordBuffer& buffer) {
  std::string low = key_value(key, buffer);
  std::string high = low;
  if (key.duplicates) {
    append_record_number(low, 0);
    append_record_number(high, 0xFFFFFFFFu);
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, as both strings are gone before the caller steps
  // the statement.
  sqlite3_bind_blob(stmt, 1, low.data(), static_cast<int>(low.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(stmt, 2, high.data(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Takes the key value from the buffer and, on success, overwrites the whole buffer with the record
// found. When none is found, the buffer and current_ stay as they were.
int RecordFile::get(const KeyRef& key) {
  Impl& impl = *impl_;
  if (const int code = ready(); code != err::kNone) return error_ = code;
  if (!key.is_set() || key.file != id_) return error_ = err::kKeyAndFileMismatch;
  sqlite3_stmt* stmt = impl.step_statement(key.index, kEqual);
  if (!stmt) return error_ = code_for_sqlite(impl.db(), sqlite3_errcode(impl.db()));
  if (impl.cursor == stmt) impl.drop_cursor();
  bind_key_range(stmt, key, buffer());
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    Impl::load_row(stmt, buffer());
    current_ = static_cast<std::int32_t>(sqlite3_column_int64(stmt, 0));
  }
  // Reset only after the row is loaded, since it invalidates the columns; `rc` keeps the outcome
  // for the tests below.
  sqlite3_reset(stmt);
  if (rc == SQLITE_ROW) return error_ = err::kNone;
  if (rc == SQLITE_DONE) return error_ = err::kRecordNotFound;
  error_ = code_for_sqlite(impl.db(), rc);
  if (error_ == err::kRebuildKeys) mark_for_rebuild(impl, id_);
  return error_;
}

int RecordFile::find_other_with_key(const KeyRef& key, std::int32_t other_than) {
  Impl& impl = *impl_;
  if (const int code = ready(); code != err::kNone) return error_ = code;
  if (!key.is_set() || key.file != id_) return error_ = err::kKeyAndFileMismatch;
  sqlite3_stmt* stmt = impl.step_statement(key.index, kEqualElsewhere);
  if (!stmt) return error_ = code_for_sqlite(impl.db(), sqlite3_errcode(impl.db()));
  bind_key_range(stmt, key, buffer());
  sqlite3_bind_int64(stmt, 3, other_than);
  // Whether a row comes back is the whole answer. No column is loaded, which is what leaves the
  // buffer and current_ alone.
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_ROW) return error_ = err::kNone;
  if (rc == SQLITE_DONE) return error_ = err::kRecordNotFound;
  error_ = code_for_sqlite(impl.db(), rc);
  if (error_ == err::kRebuildKeys) mark_for_rebuild(impl, id_);
  return error_;
}

int RecordFile::get(std::int32_t record_number) {
  Impl& impl = *impl_;
  // Answered before ready(), so declaring no current record succeeds even on a closed file. The
  // buffer is not cleared.
  if (record_number == 0) {
    current_ = 0;
    return error_ = err::kNone;
  }
  if (const int code = ready(); code != err::kNone) return error_ = code;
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
  // current_ still names the earlier record: after get(3) succeeds and get(7) finds nothing,
  // pointer() is 3.
  if (rc == SQLITE_DONE) return error_ = err::kRecordNotFound;
  error_ = code_for_sqlite(impl.db(), rc);
  if (error_ == err::kRebuildKeys) mark_for_rebuild(impl, id_);
  return error_;
}

// 0 means an empty file or a failure; error_code() tells them apart.
std::int64_t RecordFile::count() {
  Impl& impl = *impl_;
  if (const int code = ready(); code != err::kNone) {
    error_ = code;
    return 0;
  }
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK) {
    error_ = code_for_sqlite(impl.db(), rc);
    return 0;
  }
  const int rc = sqlite3_step(impl.count);
  const std::int64_t result = rc == SQLITE_ROW ? sqlite3_column_int64(impl.count, 0) : 0;
  sqlite3_reset(impl.count);
  error_ = rc == SQLITE_ROW ? err::kNone : code_for_sqlite(impl.db(), rc);
  return result;
}

RecordFile& data_file(FileId id) {
  // All the files are made together at the first call and live until the program ends, so
  // references to them stay valid. Each slot is the number of its FileId.
  static std::array<std::unique_ptr<RecordFile>, kFileCount> files = [] {
    std::array<std::unique_ptr<RecordFile>, kFileCount> made;
    for (int i = 0; i < kFileCount; ++i)
      made[i] = std::make_unique<RecordFile>(static_cast<FileId>(i));
    return made;
  }();
  return *files[file_index(id)];
}

void close_all_data_files() {
  for (int i = 0; i < kFileCount; ++i) data_file(static_cast<FileId>(i)).close();
}

}  // namespace zt
