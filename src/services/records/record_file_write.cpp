// The writes of the record files: each add, rewrite and delete one atomic, durable transaction
// over the data file and its memo; the truth after a disk error at commit, found by opening
// the file afresh; and changes of two files at once, decided by one file's commit that keeps
// the other record until the other file has taken it in.
#include <optional>
#include <vector>

#include "services/records/record_file.h"
#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

namespace {

// What a transaction came to: SQLite's result and the error code it means.
struct Outcome {
  int rc = SQLITE_OK;
  int code = err::kNone;
};

// Runs `work` inside one transaction; on any failure everything is rolled back and the file
// stays as it was, as far as the disk lets it.
template <typename Work>
Outcome in_transaction(RecordFile::Impl& impl, FileId id, Work work) {
  impl.drop_cursor();
  int rc = sqlite3_exec(impl.db(), "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = work();
  if (rc == SQLITE_OK || rc == SQLITE_DONE)
    rc = sqlite3_exec(impl.db(), "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  // The code first: the rollback clears the connection's record of the error.
  const Outcome failed{rc, code_for_sqlite(impl.db(), rc)};
  if (!sqlite3_get_autocommit(impl.db()))
    sqlite3_exec(impl.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  if (failed.code == err::kRebuildKeys) mark_for_rebuild(impl, id);
  return failed;
}

// After these the connection cannot be trusted with the file: a commit may have reached the
// disk in part, and SQLite holds the file in an error state until it is opened again.
bool disk_error(int rc) {
  return (rc & 0xFF) == SQLITE_IOERR || (rc & 0xFF) == SQLITE_FULL;
}

int run(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int write_memo(RecordFile::Impl& impl, const RecordBuffer& buffer, std::int32_t record_number) {
  if (!impl.layout.has_memo()) return SQLITE_OK;
  std::string notes = buffer.memo();
  notes.erase(notes.find_last_not_of(' ') + 1);  // a blank memo is stored empty
  const std::string text = cp437::to_utf8(notes);
  sqlite3_bind_int64(impl.memo_put, 1, record_number);
  sqlite3_bind_text(impl.memo_put, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return run(impl.memo_put);
}

// A statement prepared for one use, finalized with its scope.
struct OneStatement {
  sqlite3_stmt* stmt = nullptr;
  int rc;
  OneStatement(sqlite3* db, const std::string& sql)
      : rc(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr)) {}
  ~OneStatement() { sqlite3_finalize(stmt); }
  OneStatement(const OneStatement&) = delete;
  OneStatement& operator=(const OneStatement&) = delete;
};

bool has_table(RecordFile::Impl& impl, const char* table, int* rc) {
  OneStatement query(impl.db(),
                     "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1");
  if ((*rc = query.rc) != SQLITE_OK) return false;
  sqlite3_bind_text(query.stmt, 1, table, -1, SQLITE_STATIC);
  const int step = sqlite3_step(query.stmt);
  *rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
  return step == SQLITE_ROW;
}

// The record as stored, into `scratch`; false when there is none (or it cannot be read).
bool stored_record(RecordFile::Impl& impl, std::int32_t record_number, RecordBuffer& scratch) {
  if (impl.ensure_statements() != SQLITE_OK) return false;
  sqlite3_bind_int64(impl.by_number, 1, record_number);
  const bool found = sqlite3_step(impl.by_number) == SQLITE_ROW;
  if (found) RecordFile::Impl::load_row(impl.by_number, scratch);
  sqlite3_reset(impl.by_number);
  return found;
}

std::string stored_text(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return cp437::to_utf8(text);
}

// True when the file holds `wanted` as a write of it stores it (texts without their blanks
// on the right, numbers by value).
bool holds(const RecordBuffer& stored, const RecordBuffer& wanted) {
  for (const FieldRef& field : wanted.layout().fields) {
    if (field.is_numeric() ? stored.scaled(field) != wanted.scaled(field)
                           : stored_text(stored.text(field)) != stored_text(wanted.text(field)))
      return false;
  }
  return stored_text(stored.memo()) == stored_text(wanted.memo());
}

// --- the two sides of a change across files ---

// What the deciding file keeps of the other file's record.
struct Link {
  FileId target;
  std::int64_t seq;
  std::int32_t record_number;
  RecordBuffer::Image image;
};

int store_link(RecordFile::Impl& impl, const Link& link) {
  int rc = sqlite3_exec(impl.db(), links_table_sql().c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  OneStatement insert(impl.db(),
                      "INSERT OR REPLACE INTO main.links (target, seq, recno, image, memo) "
                      "VALUES (?1, ?2, ?3, ?4, ?5)");
  if (insert.rc != SQLITE_OK) return insert.rc;
  sqlite3_bind_int(insert.stmt, 1, file_index(link.target));
  sqlite3_bind_int64(insert.stmt, 2, link.seq);
  sqlite3_bind_int64(insert.stmt, 3, link.record_number);
  sqlite3_bind_blob(insert.stmt, 4, link.image.bytes.data(),
                    static_cast<int>(link.image.bytes.size()), SQLITE_STATIC);
  sqlite3_bind_blob(insert.stmt, 5, link.image.memo.data(),
                    static_cast<int>(link.image.memo.size()), SQLITE_STATIC);
  rc = sqlite3_step(insert.stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The number of the last change from `source` that this file took in; 0 for none.
std::int64_t taken_in(RecordFile::Impl& impl, FileId source, int* rc) {
  if (!has_table(impl, "linked", rc)) return 0;
  OneStatement query(impl.db(), "SELECT seq FROM main.linked WHERE source = ?1");
  if ((*rc = query.rc) != SQLITE_OK) return 0;
  sqlite3_bind_int(query.stmt, 1, file_index(source));
  const int step = sqlite3_step(query.stmt);
  *rc = step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
  return step == SQLITE_ROW ? sqlite3_column_int64(query.stmt, 0) : 0;
}

// The changes a deciding file holds, the latest for each other file.
std::vector<Link> kept_links(RecordFile::Impl& impl, int* rc) {
  std::vector<Link> links;
  *rc = SQLITE_OK;
  if (!impl.has_links && !has_table(impl, "links", rc)) return links;
  OneStatement query(impl.db(), "SELECT target, seq, recno, image, memo FROM main.links");
  if ((*rc = query.rc) != SQLITE_OK) return links;
  int step;
  while ((step = sqlite3_step(query.stmt)) == SQLITE_ROW) {
    const int target = sqlite3_column_int(query.stmt, 0);
    if (target < 0 || target >= kFileCount) continue;
    Link& link =
        links.emplace_back(Link{static_cast<FileId>(target),
                                sqlite3_column_int64(query.stmt, 1),
                                static_cast<std::int32_t>(sqlite3_column_int64(query.stmt, 2)),
                                {}});
    const auto* image = static_cast<const std::uint8_t*>(sqlite3_column_blob(query.stmt, 3));
    link.image.bytes.assign(image, image + sqlite3_column_bytes(query.stmt, 3));
    const auto* memo = static_cast<const char*>(sqlite3_column_blob(query.stmt, 4));
    link.image.memo.assign(memo ? memo : "", memo ? sqlite3_column_bytes(query.stmt, 4) : 0);
  }
  *rc = step == SQLITE_DONE ? SQLITE_OK : step;
  return links;
}

// The other file's half of a change: its record rewritten from the kept image and the change
// noted as taken in, in one transaction. A record deleted since is not made again.
Outcome take_in(RecordFile::Impl& impl, FileId id, FileId source, const Link& link) {
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return {rc, code_for_sqlite(impl.db(), rc)};
  RecordBuffer scratch(impl.layout);
  if (link.image.bytes.size() != scratch.bytes().size())
    return {SQLITE_CORRUPT, err::kInvalidDataFile};
  scratch.restore(link.image);
  return in_transaction(impl, id, [&] {
    int rc = sqlite3_exec(impl.db(), linked_table_sql().c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && impl.update) {
      impl.bind_row(impl.update, scratch, link.record_number);
      rc = run(impl.update);
      if (rc == SQLITE_OK && sqlite3_changes(impl.db()) > 0)
        rc = write_memo(impl, scratch, link.record_number);
    }
    if (rc != SQLITE_OK) return rc;
    OneStatement note(impl.db(),
                      "INSERT OR REPLACE INTO main.linked (source, seq) VALUES (?1, ?2)");
    if (note.rc != SQLITE_OK) return note.rc;
    sqlite3_bind_int(note.stmt, 1, file_index(source));
    sqlite3_bind_int64(note.stmt, 2, link.seq);
    rc = sqlite3_step(note.stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  });
}

// Takes back this file's half of a decided change that the other file was found not to have
// taken in: the record as it was before (none, for an add) and the kept link, in one
// transaction, so that neither file holds the change.
Outcome take_back(RecordFile::Impl& impl, FileId id, const Link& link, std::int32_t record_number,
                  const RecordBuffer* before) {
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return {rc, code_for_sqlite(impl.db(), rc)};
  return in_transaction(impl, id, [&] {
    int rc = SQLITE_OK;
    if (before) {
      impl.bind_row(impl.update, *before, record_number);
      rc = run(impl.update);
      if (rc == SQLITE_OK) rc = write_memo(impl, *before, record_number);
    } else {
      sqlite3_bind_int64(impl.erase, 1, record_number);
      rc = run(impl.erase);
      if (rc == SQLITE_OK && impl.memo_erase) {
        sqlite3_bind_int64(impl.memo_erase, 1, record_number);
        rc = run(impl.memo_erase);
      }
    }
    if (rc != SQLITE_OK) return rc;
    OneStatement drop(impl.db(), "DELETE FROM main.links WHERE target = ?1 AND seq = ?2");
    if (drop.rc != SQLITE_OK) return drop.rc;
    sqlite3_bind_int(drop.stmt, 1, file_index(link.target));
    sqlite3_bind_int64(drop.stmt, 2, link.seq);
    rc = sqlite3_step(drop.stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  });
}

bool holds_link(RecordFile::Impl& impl, const Link& link, int* rc) {
  bool held = false;
  for (const Link& kept : kept_links(impl, rc))
    held = held || (kept.target == link.target && kept.seq == link.seq);
  return held;
}

}  // namespace

// --- opening again after a disk error ---

// Opening again keeps what the program sees of the file: its current record, its place in a
// key order, and the rewrites it owes.
int RecordFile::reopen() {
  Impl& impl = *impl_;
  const std::int32_t current = current_;
  std::vector<Impl::OwedRewrite> owed = std::move(impl.owed);
  const int order = impl.order;
  const Impl::Bound forward = impl.forward_bound, back = impl.back_bound;
  const int last_direction = impl.last_direction;
  const int code = open(path_.parent_path());
  impl.owed = std::move(owed);
  impl.reopen_pending = code != err::kNone;
  impl.order = order;
  impl.forward_bound = forward;
  impl.back_bound = back;
  impl.last_direction = last_direction;
  current_ = current;
  return code;
}

int RecordFile::ready() {
  Impl& impl = *impl_;
  if (!impl.open) {
    if (!impl.reopen_pending) return err::kFileNotOpen;
    if (const int code = reopen(); code != err::kNone) return code;
  }
  while (!impl.owed.empty()) {
    const Impl::OwedRewrite& owed = impl.owed.front();
    const Link link{id_, owed.seq, owed.record_number, owed.image};
    Outcome taken = take_in(impl, id_, owed.source, link);
    if (taken.rc != SQLITE_OK && disk_error(taken.rc) && reopen() == err::kNone) {
      int read = SQLITE_OK;
      if (taken_in(impl, owed.source, &read) == owed.seq) taken = {};
    }
    if (taken.rc != SQLITE_OK) return taken.code;
    impl.owed.erase(impl.owed.begin());
  }
  return err::kNone;
}

// --- the writes ---

int RecordFile::write(Change change, RecordFile* other) {
  Impl& impl = *impl_;
  if (const int code = ready(); code != err::kNone) return error_ = code;
  if (other) {
    other->error_ = err::kNone;
    if (const int code = other->ready(); code != err::kNone) return error_ = other->error_ = code;
    if (other->current_ == 0) return error_ = other->error_ = err::kRecordNotAvailable;
  }
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  if (change == Change::kAdd) {
    if (const int rc = impl.ensure_next_record_number(); rc != SQLITE_OK)
      return error_ = code_for_sqlite(impl.db(), rc);
  } else if (current_ == 0) {
    return error_ = err::kRecordNotAvailable;
  }
  const std::int32_t record_number = change == Change::kAdd ? impl.next_record_number : current_;

  std::optional<Link> link;
  // What a rewrite replaces, for taking the change back should the other file not take it in.
  std::optional<RecordBuffer> before;
  if (other) {
    int rc = SQLITE_OK;
    const std::int64_t last = taken_in(*other->impl_, id_, &rc);
    if (rc != SQLITE_OK) return error_ = other->error_ = code_for_sqlite(other->impl_->db(), rc);
    link = Link{other->id_, last + 1, other->current_, other->buffer().snapshot()};
    if (change == Change::kPut) {
      before.emplace(impl.layout);
      if (!stored_record(impl, record_number, *before)) before.reset();
    }
  }

  bool missing = false;
  const Outcome outcome = in_transaction(impl, id_, [&] {
    int rc = SQLITE_OK;
    switch (change) {
      case Change::kAdd:
        impl.bind_row(impl.insert, buffer(), record_number);
        rc = run(impl.insert);
        if (rc == SQLITE_OK) rc = write_memo(impl, buffer(), record_number);
        break;
      case Change::kPut:
        if (impl.update) {
          impl.bind_row(impl.update, buffer(), record_number);
          rc = run(impl.update);
          if (rc == SQLITE_OK && sqlite3_changes(impl.db()) == 0) missing = true;
        }
        if (rc == SQLITE_OK && !missing) rc = write_memo(impl, buffer(), record_number);
        break;
      case Change::kRemove:
        sqlite3_bind_int64(impl.erase, 1, record_number);
        rc = run(impl.erase);
        if (rc == SQLITE_OK && sqlite3_changes(impl.db()) == 0) missing = true;
        if (rc == SQLITE_OK && impl.memo_erase) {
          sqlite3_bind_int64(impl.memo_erase, 1, record_number);
          rc = run(impl.memo_erase);
        }
        break;
    }
    if (rc == SQLITE_OK && link && !missing) rc = store_link(impl, *link);
    return rc;
  });
  int code = outcome.code;

  // The commit may have reached the disk or not: the file, opened afresh, says which.
  if (outcome.rc != SQLITE_OK && disk_error(outcome.rc) && reopen() == err::kNone) {
    int read = SQLITE_OK;
    RecordBuffer scratch(impl.layout);
    bool landed = false;
    if (link) {
      landed = holds_link(impl, *link, &read);
    } else if (change == Change::kRemove) {
      landed = !stored_record(impl, record_number, scratch) && impl.open;
    } else {
      landed = stored_record(impl, record_number, scratch) && holds(scratch, buffer());
    }
    if (landed) code = err::kNone;
  }
  if (code != err::kNone) return error_ = code;

  if (change == Change::kRemove) {
    current_ = 0;
    return error_ = missing ? err::kRecordNotFound : err::kNone;
  }
  if (missing) return error_ = err::kRecordNotFound;
  if (link && other) {
    impl.has_links = true;
    // The change is decided; the other file takes it in now. When it surely has not, this
    // file's half is taken back and the change fails as a whole; only when that cannot be made
    // sure of either does the other file owe the rewrite until it can make it.
    Impl& target = *other->impl_;
    Outcome taken = take_in(target, other->id_, id_, *link);
    bool not_taken = taken.rc != SQLITE_OK && !disk_error(taken.rc);
    if (taken.rc != SQLITE_OK && disk_error(taken.rc) && other->reopen() == err::kNone) {
      int read = SQLITE_OK;
      const std::int64_t last = taken_in(target, id_, &read);
      if (last == link->seq) taken = {};
      not_taken = read == SQLITE_OK && last != link->seq;
    }
    if (taken.rc != SQLITE_OK) {
      other->error_ = taken.code;
      // A rewrite is taken back to the record as it was, which must have been read first.
      if (not_taken && (change == Change::kAdd || before)) {
        const Outcome back =
            take_back(impl, id_, *link, record_number, before ? &*before : nullptr);
        // As after any commit that met the disk: the file opened afresh says what it holds.
        int read = SQLITE_OK;
        if (back.rc == SQLITE_OK || (disk_error(back.rc) && reopen() == err::kNone &&
                                     !holds_link(impl, *link, &read) && read == SQLITE_OK))
          return error_ = taken.code;
      }
      target.owed.push_back({id_, link->seq, link->record_number, std::move(link->image)});
    }
  }
  if (change == Change::kAdd) {
    current_ = record_number;
    impl.next_record_number = record_number + 1;
  }
  return error_ = err::kNone;
}

int RecordFile::add() {
  return write(Change::kAdd, nullptr);
}
int RecordFile::put() {
  return write(Change::kPut, nullptr);
}
int RecordFile::remove() {
  return write(Change::kRemove, nullptr);
}
int RecordFile::add_with(RecordFile& other) {
  return write(Change::kAdd, &other);
}
int RecordFile::put_with(RecordFile& other) {
  return write(Change::kPut, &other);
}

int RecordFile::add_all(const std::function<bool(RecordBuffer&)>& fill) {
  return add_all(
      [&](RecordBuffer& buffer) { return fill(buffer) ? Supply::kRecord : Supply::kEnd; });
}

int RecordFile::add_all(const std::function<Supply(RecordBuffer&)>& supply) {
  Impl& impl = *impl_;
  if (const int code = ready(); code != err::kNone) return error_ = code;
  if (const int rc = impl.ensure_statements(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  if (const int rc = impl.ensure_next_record_number(); rc != SQLITE_OK)
    return error_ = code_for_sqlite(impl.db(), rc);
  const std::int32_t first = impl.next_record_number;
  std::int32_t record_number = first;
  bool called_off = false;
  // A batch reads and writes pages all over the file: through the page cache alone, for the
  // map's pages would stay resident beside the cache and the sorts of the keys.
  const Unmapped unmapped(impl);
  const Outcome outcome = in_transaction(impl, id_, [&] {
    // An empty file gets its keys once the records are in: one sort per key instead of an
    // index kept in order through every insert.
    int rc = SQLITE_OK;
    const bool empty = impl.connection.value(
                           "SELECT count(*) FROM (SELECT 1 FROM main.records "
                           "LIMIT 1)",
                           &rc) == 0;
    if (rc == SQLITE_OK && empty)
      for (const KeyRef& key : impl.layout.keys)
        if (rc == SQLITE_OK)
          rc = impl.connection.exec("DROP INDEX main." + sql_name(index_name(key)));
    Supply next = Supply::kEnd;
    while (rc == SQLITE_OK && (next = supply(buffer())) == Supply::kRecord) {
      impl.bind_row(impl.insert, buffer(), record_number);
      rc = run(impl.insert);
      if (rc == SQLITE_OK) rc = write_memo(impl, buffer(), record_number);
      ++record_number;
    }
    if (rc == SQLITE_OK && next == Supply::kCallOff) {
      called_off = true;
      return SQLITE_ABORT;
    }
    if (rc == SQLITE_OK && empty)
      for (const KeyRef& key : impl.layout.keys)
        if (rc == SQLITE_OK) rc = impl.connection.exec(index_sql(key));
    return rc;
  });
  if (called_off) return error_ = err::kInterrupted;
  int code = outcome.code;
  if (outcome.rc != SQLITE_OK && disk_error(outcome.rc)) {
    // All or none: the last record tells which. (Opening again sets the file's own error
    // code and next record number, so the outcome is kept apart from them.)
    RecordBuffer scratch(impl.layout);
    if (reopen() == err::kNone && record_number > first &&
        stored_record(impl, record_number - 1, scratch))
      code = err::kNone;
    impl.next_record_number = 0;  // looked up again by the next add
  }
  if (code == err::kNone) {
    current_ = record_number > first ? record_number - 1 : 0;
    impl.next_record_number = record_number;
  }
  return error_ = code;
}

// --- start-up ---

void complete_linked_writes() {
  for (int i = 0; i < kFileCount; ++i) {
    RecordFile& source = data_file(static_cast<FileId>(i));
    if (!source.is_open() || !source.impl_->has_links) continue;
    int rc = SQLITE_OK;
    for (Link& link : kept_links(*source.impl_, &rc)) {
      RecordFile& target = data_file(link.target);
      if (link.target == source.id() || !target.is_open()) continue;
      // Only the change that follows the last one taken in is owed: a file from before an
      // older change (a copy put back) is not written over with a record of another state.
      if (taken_in(*target.impl_, source.id(), &rc) != link.seq - 1 || rc != SQLITE_OK) continue;
      target.impl_->owed.push_back(
          {source.id(), link.seq, link.record_number, std::move(link.image)});
      target.ready();  // done now, or on the file's first use
    }
  }
}

}  // namespace zt
