// The records room (services/records/): the record-file service on SQLite, with opening, the
// check of a file and its repairs (keys rebuilt, a damaged memo or damaged records made afresh),
// the error codes and their texts, the key encodings, the page look-up for tests that damage
// files, the fault-injecting SQLite layer, and a scratch store on disk for work that does not
// fit in memory (scratch_store.h). record_file_sqlite.h is its inside,
// for this room's own files only. It uses the record layouts (src/data/) and the text room,
// never the terminal or the screen: failures come back as codes for the procedures to show.
//
// The record-file service: each data file is an SQLite database in a working directory, with
// one record buffer (data/record_buffer.h), keyed sequential access, direct reads, atomic and
// durable writes, check and repairs, and the numeric error codes and texts the procedures show.
//
// Use: data_file(FileId::PHONE) is the file for the whole run; its buffer() is
// record_buffer(FileId::PHONE). Every operation that can fail returns 0 or an error code and
// leaves the code in error_code() / error_text() until the next operation that can fail.
//
// Sequential access works on gaps in a key order: set_position() puts the file in the gap
// before a starting value, next() reads the first record after the gap and moves past it,
// previous() reads the last record before it. Equal key values are ordered by record number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/field_ref.h"
#include "data/record_buffer.h"

namespace zt {

// The codes by name, wherever a code is set or tested; every text is in record_error_text().
namespace record_error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInsufficientMemory = 8;
inline constexpr int kDiskFull = 23;
inline constexpr int kDiskError = 24;
inline constexpr int kFileTooLarge = 25;
inline constexpr int kBrokenLink = 28;  // a symbolic link to a file that is not there
inline constexpr int kCannotReplaceFile = 29;
inline constexpr int kFileLocked = 32;
inline constexpr int kRecordNotAvailable = 33;  // next/previous past either end; put/delete
                                                // without a current record
inline constexpr int kRecordNotFound = 35;
inline constexpr int kInvalidDataFile = 36;
inline constexpr int kFileNotOpen = 37;
inline constexpr int kDuplicateKey = 40;
inline constexpr int kRecordTooLarge = 44;
inline constexpr int kRebuildKeys = 46;
inline constexpr int kDataFileDamaged = 50;     // records on pages that cannot be read
inline constexpr int kCannotRemove = 53;
inline constexpr int kKeyAndFileMismatch = 56;  // a key of another file
inline constexpr int kDataFileError = 59;       // whatever else SQLite reports
inline constexpr int kInvalidMemoFile = 60;
inline constexpr int kInterrupted = 62;  // a batch of adds given up by its supplier
inline constexpr int kFileNameTooLong = 65;
inline constexpr int kMemoNotFound = 73;
}  // namespace record_error

// The text of an error code: "" for 0, the fixed table for 1..73, "UNKNOWN ERROR" above.
std::string_view record_error_text(int code);

class RecordFile {
 public:
  explicit RecordFile(FileId id);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  FileId id() const { return id_; }
  const FileLayout& layout() const;
  RecordBuffer& buffer() { return record_buffer(id_); }
  // "PHONE.DAT": what start-up shows in its messages.
  std::string_view name() const;

  // --- opening ---
  // Opens NAME.DAT (and its memo) in `directory` and holds it locked until close(). Codes:
  // 2 missing, 3 no such folder, 5 permission denied or read-only, 28 a symbolic link to
  // nothing, 32 locked by another program, 36 not a data file of this layout (also empty or
  // truncated), 46 keys must be rebuilt (rebuild_keys() then opens it), 73 memo file missing,
  // 60 memo file invalid (remake_memo() then opens it). A file reached through a symbolic link
  // is the link's target. A data file that is no database is told as 36 before its memo is
  // looked at.
  int open(const std::filesystem::path& directory);
  // Creates the file (and memo) empty with its keys, replacing nothing that holds records and
  // no symbolic link; the file is open afterwards.
  int create(const std::filesystem::path& directory);
  void close();
  // Closes the file and removes it (and its memo) when it holds no record: what is left of a
  // file made for records that then did not go in. 0 when it was removed or holds records.
  int remove_if_empty();
  bool is_open() const;
  const std::filesystem::path& path() const { return path_; }

  // --- checking and repairing ---
  // Start-up repairs what open() reports: 60, remake_memo(); 46, rebuild_keys() and, when that
  // gives 50, salvage_records(). A check of the files looks with check() first; each part it
  // finds damaged has its repair, called in this order: memo_damaged, remake_memo();
  // records_damaged, salvage_records(); keys_damaged, rebuild_keys(). Every repair works on
  // the file where it lies (the target of a symbolic link, which stays a link), holds its
  // folder against a second copy of the program doing the same, replaces a file only by a
  // successor that is complete and on disk, and leaves the file open when it returns 0. A
  // damaged file is never deleted: it is kept beside its successor as NAME.damaged
  // (NAME.damaged.1, .2 ... when that name is taken).

  // What check() finds in the file as it lies, and the repair for each part.
  struct Check {
    int code = 0;                       // what open() reports
    bool keys_damaged = false;          // rebuild_keys()
    bool records_damaged = false;       // salvage_records(), which makes the keys afresh as well
    bool memo_damaged = false;          // remake_memo()
    std::vector<std::string> problems;  // what is wrong, one line each, for the user
    bool sound() const {
      return code == 0 && !keys_damaged && !records_damaged && !memo_damaged && problems.empty();
    }
  };
  // Looks at the file in `directory` without changing it: what open() checks, the whole of
  // PRAGMA integrity_check on the data file and its memo, and a read of every record and note.
  // (As any reader, it first completes what an interrupted write left in the journal.) Closes
  // this file first and leaves it closed; a file in use by a running copy is found locked (32).
  Check check(const std::filesystem::path& directory);

  // What a repair made afresh: a memo, or a data file of which only some records could be read.
  struct Repair {
    std::filesystem::path file;  // as the folder names it: DIR/USR_CITY.MEM
    std::filesystem::path kept;  // where the damaged file is kept, beside the file's target
    bool memo = false;           // `saved` counts notes, else records
    std::int64_t saved = 0;      // the notes or records that could be read and were kept
  };
  // What the last rebuild_keys(), remake_memo() or salvage_records() made afresh; a key rebuild
  // of sound records keeps no damaged file and is not among them.
  const std::vector<Repair>& repairs() const { return repairs_; }

  // Recomputes every key from the records into a fresh file that replaces the old one; works
  // after open() or check(), and on an open file. A damaged memo is made afresh on the way, as
  // remake_memo() does. 50 when records stand on pages that cannot be read: salvage_records().
  int rebuild_keys();
  // Makes a damaged memo afresh: empty, truncated, no database, a database that is not this
  // file's memo, or one whose pages do not all read. The memo is kept as NAME.MEM.damaged and
  // a fresh one made with every note that can be read of a record of the data file; the other
  // records get blank notes. A sound memo is left alone; 60 for a folder, pipe or device under
  // the memo's name, 73 for a missing memo (never made up). Then opens the file and returns
  // what open() does (46 when its keys still want rebuilding).
  int remake_memo(const std::filesystem::path& directory);
  // Makes the file afresh from every record that can still be read, reading around the pages
  // that cannot, with every key computed again and a damaged memo made afresh as well; the
  // damaged file is kept as NAME.DAT.damaged. A file whose records all read is rebuilt as by
  // rebuild_keys() and kept nowhere. 36 when not one record can be read: the file stays as it
  // is.
  int salvage_records(const std::filesystem::path& directory);

  // --- sequential access ---
  // No starting value: next() gives the first record of the key order, previous() the last.
  void set_position(const KeyRef& key);
  // Starting value from the buffer's key fields: next() gives the first record at or after
  // it, previous() the last one at or before it. With a record number, only equal key values
  // from that record on (next) or up to it (previous) count.
  void set_position_at(const KeyRef& key);
  void set_position_at(const KeyRef& key, std::int32_t record_number);
  // The reads of the scan from the last positioning on fill only `fields` of the buffer (the
  // memo only when the memo or a line of it is among them); the buffer's other fields keep
  // what they held. For a long scan that uses a few fields of each record, such as a report.
  // Fields of other files are left out; one that is not a field of the layout, or an empty
  // list, means the whole record. Positioning again reads whole records; get() always does.
  // A record read in part is not for writing back: get() it whole first.
  void scan_fields(std::span<const FieldRef> fields);
  // Start or end of the key order, as set_position(key).
  void set_to_start(const KeyRef& key) { set_position(key); }
  void set_to_end(const KeyRef& key) { set_position(key); }
  // Record-number order, for files without a key.
  void set_record_order();

  int next();      // 33 at the end; the buffer is then unchanged
  int previous();  // 33 at the beginning
  // The next next() reads the record that the last next() read (and previous() the one the
  // last previous() read).
  void skip_back_one();
  bool eof();  // true when next() would find no record
  bool bof();  // true when previous() would find no record

  // --- direct access (does not move the sequential position) ---
  int get(const KeyRef& key);           // first record equal to the buffer's key value; 35
  int get(std::int32_t record_number);  // 35 when absent; 0 only declares no current record
  // Whether a record other than `other_than` (0: any record) holds the buffer's value of
  // `key`: 0 when one does, 35 when none does. The buffer, the current record and the
  // sequential position stay as they were, so a form can ask about the record it edits.
  int find_other_with_key(const KeyRef& key, std::int32_t other_than);
  void no_current_record() { current_ = 0; }
  std::int32_t pointer() const { return current_; }  // 0: no current record

  // --- writes: each one atomic and durable, data file and memo together ---
  // A write whose commit meets a disk error opens the file afresh (which rolls the journal
  // back or keeps the change, as the journal says) and reports what the file then holds: 0
  // when the change is there. A file that cannot be opened again is opened by the next
  // operation, so that saving works again once the disk does.
  int add();     // appends the buffer; it becomes the current record
  int put();     // rewrites the current record from the buffer
  int remove();  // deletes the current record and its memo; no current record afterwards
  // Adds many records in one transaction, all or none (loading master data): `fill` puts the
  // next record in the buffer and returns false when there are no more.
  int add_all(const std::function<bool(RecordBuffer&)>& fill);
  // The same for a supplier that may find, part-way, that none of its records may go in (an
  // import whose input fails): kCallOff rolls the batch back and gives 62. Into a file that
  // holds no records, the keys are built once all records are in, which is far quicker than
  // keeping them up to date record by record.
  enum class Supply { kRecord, kEnd, kCallOff };
  int add_all(const std::function<Supply(RecordBuffer&)>& supply);

  // --- one change across two files ---
  // Adds this file's record (or rewrites its current one) and rewrites `other`'s current
  // record from its buffer as one change: whatever befalls the program or the disk, both are
  // saved or neither is. This file's commit decides the change and keeps the other record
  // with it; when the other file's own commit fails, this file's half is taken back and the
  // other file's error returned: nothing was changed. Only when that cannot be made sure of
  // (a crash, a disk that fails on) does the change stay decided: the other file completes
  // the rewrite before it is read or written again, or when the files are next opened
  // (complete_linked_writes()). 0 once the change is decided, with `other.error_code()` 0 when
  // the other file holds it and its error when it still owes it; otherwise nothing was changed
  // and the error code is in the file whose part failed (in `other.error_code()` too when it
  // was the other file's, 0 there when it was this file's).
  int add_with(RecordFile& other);
  int put_with(RecordFile& other);

  // --- a record like the buffer's among those there before (an import's duplicate check) ---
  // Notes the records the file holds now, every field but `except` (a total worked out from
  // the others): find_same() looks among these, never among records added later. Their
  // fingerprints go into a temporary index on disk, kept until the file is closed, so that a
  // file of any size is asked without a copy of it in memory; until then the file is read
  // through the page cache alone (no memory map), which bounds what it keeps resident.
  int note_present_records(std::span<const FieldRef> except);
  // Whether a noted record holds the buffer's value in every field but those left out, its
  // memo too: 0 when one does, 35 when none does (also when none were noted). The buffer, the
  // current record and the sequential position stay as they were.
  int find_same();

  void clear(Fill fill = Fill::kBlanks) { buffer().clear(fill); }
  std::int64_t count();
  std::int64_t count(const KeyRef& key) {
    (void)key;
    return count();
  }

  // A hint for browse tables; the page cache is already large enough, so nothing to do.
  void keep_in_memory(const KeyRef& key, double fraction) { (void)key, (void)fraction; }
  void release_memory(const KeyRef& key) { (void)key; }

  int error_code() const { return error_; }
  std::string_view error_text() const { return record_error_text(error_); }

  struct Impl;
  // The open connection and its state, for the room's own files (copies and checks).
  friend Impl& inside(RecordFile& file) { return *file.impl_; }

 private:
  enum class Change { kAdd, kPut, kRemove };
  int write(Change change, RecordFile* other);
  void check_memo(const std::filesystem::path& directory, Check* found);
  // Opens the file again after a disk error closed it and completes the rewrites it owes
  // another file's decided change; 0 when the file can be used.
  int ready();
  int reopen();
  friend void complete_linked_writes();

  FileId id_;
  std::filesystem::path path_;
  std::int32_t current_ = 0;
  int error_ = 0;
  std::vector<Repair> repairs_;
  std::unique_ptr<Impl> impl_;
};

// The one RecordFile of each data file for the whole run.
RecordFile& data_file(FileId id);
// Closes every open data file (the end of the run).
void close_all_data_files();
// Whether another program holds a record file of `directory` locked, as a running copy of this
// one holds them all: asks each file there for a read, and changes nothing.
bool record_files_in_use(const std::filesystem::path& directory);
// Completes the rewrites that changes of two files decided before the last run ended (see
// add_with()); start-up calls it once every file is open. Reads only, when there are none.
void complete_linked_writes();

// What the user is told of a repair (code page 437, a sentence a line): "PHONE.DAT was damaged:
// 187 records could be read." and so on, with where the damaged file is kept.
std::string repair_notice(const RecordFile::Repair& repair);

// The SQLite VFS that record files reach the disk through: "" for the default. Tests set the
// fault-injecting VFS of services/records/sqlite_fault_vfs.h before opening.
void set_record_file_vfs(std::string_view vfs_name);

}  // namespace zt
