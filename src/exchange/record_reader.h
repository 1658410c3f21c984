// What every format's reader of an import shares: it hands over the records of the input one
// by one as candidates (ready to add, or refused with their reasons), fills each from the
// texts it found for the items through the form's rules, gives the values the command line's
// options fill in where the file has none, and keeps what it says once for the whole file
// (a column or properties it does not keep). Each format keeps only what is its own: how it
// cuts its input into records and finds the items' texts in them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/record_buffer.h"
#include "exchange/exchanged_files.h"
#include "exchange/input_text.h"
#include "exchange/record_cells.h"

namespace zt::exchange {

struct Candidate {
  std::string where;                 // "line 12", "lines 12-83"
  std::string label;                 // how the report names it: "\"Smith, John\""
  std::vector<std::string> reasons;  // refused when there are any
  RecordBuffer::Image image;         // the record to add
};

// What the command line asks of an import beyond the file.
struct ImportOptions {
  bool dry_run = false;
  bool summary = false;  // the report names only the refused records
  // Values for items that a record of the file leaves without one, by item name.
  std::vector<std::pair<std::string, std::string>> fill_in;
};

class RecordReader {
 public:
  virtual ~RecordReader() = default;

  // The next record of the input into `candidate`; false at the end of the input, and when
  // the input turns out not to be readable as a whole (fault() then says why, and nothing of
  // it may be added).
  virtual bool next(Candidate& candidate) = 0;

  const std::string& fault() const { return fault_; }
  // What is said once for the whole input, complete once next() has given false.
  std::vector<std::string> notes() const;

 protected:
  // `ignored_what` names what the file does not keep in the note of ignored properties:
  // "properties the phone book does not keep".
  RecordReader(const ExchangedFile& file, const ImportOptions& options,
               std::string ignored_what = {});

  // The shared end of every record: the cells (with the options' values where a cell is
  // missing or blank) through the form's rules into the record, its label (for a summary only
  // when it is refused), the reasons the format found followed by those of the fields, and the
  // record's image when none.
  void finish(Candidate& candidate, std::vector<std::string> reasons);
  // The cells of the next record, all empty.
  void clear_cells();
  // An item whose text the format itself refuses (too long to be kept): `reason` stands for
  // what the form's rules would say of it.
  void refuse_item(std::size_t item, std::string reason) {
    item_reasons_[item] = std::move(reason);
  }
  // A property of the format that the file does not keep, counted for the note.
  void ignore(const std::string& name);
  void note(std::string text) { notes_.push_back(std::move(text)); }
  bool fail(std::string fault) {
    if (fault_.empty()) fault_ = std::move(fault);
    return false;
  }

  const ExchangedFile& file_;
  FormRules rules_;
  ItemCells cells_;
  RecordBuffer record_;

 private:
  std::vector<std::optional<std::string>> item_reasons_;
  std::vector<std::pair<std::size_t, std::string>> fill_in_;
  bool labels_for_refused_only_ = false;  // a summary names no other record
  std::string ignored_what_;
  std::map<std::string, int> ignored_;
  std::vector<std::string> notes_;
  std::string fault_;
};

// The report's name of a record: the values of its first label items, quoted.
std::string label_of(const ExchangedFile& file, const ItemCells& cells);

// The reader of `input` for `file` in the format it was told apart as; `fault` when the input
// is of a kind the file does not read ("a vCard file: import phone reads it"), or cannot be
// read at all ("the file is UTF-16 text").
std::unique_ptr<RecordReader> reader_for(const ExchangedFile& file, InputText& input,
                                         const ImportOptions& options, std::string* fault);

}  // namespace zt::exchange
