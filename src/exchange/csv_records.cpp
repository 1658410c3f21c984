// CSV rows of the files whose records are one row each.
#include "exchange/csv_records.h"

#include <vector>

#include "exchange/csv.h"
#include "exchange/record_cells.h"

namespace zt::exchange {
namespace {

// Writes records as CSV rows and turns CSV rows back into import candidates. The reader's
// constructor takes the header row and leaves in columns_ the item index of each column, so next()
// can place fields by position without looking at names again. For each row that is not blank,
// next() fills cells_, gathers reasons for refusal and passes both on through finish(). A header
// that cannot be used leaves a fault, and next() then gives no records.
class CsvRecordReader : public RecordReader {
 public:
  CsvRecordReader(const ExchangedFile& file, InputText& input, const ImportOptions& options)
      : RecordReader(file, options), rows_(input) {
    std::string fault;
    if (!csv::read_header(rows_, row_, &fault)) {
      fail(fault);
      return;
    }
    // Each column's item, found once for the whole file.
    bool any_known = false;
    for (const std::string& name : row_.fields) {
      const Item* item = item_named(file, name);
      // item points into file.items, so the difference is its index: in the phone book, a header
      // of City, Foo, Name gives 9, -1, 0. Unknown columns keep their -1 so that columns_ stays in
      // step with the fields of a row.
      const int index = item ? static_cast<int>(item - file.items.data()) : -1;
      for (const int seen : columns_)
        if (item && seen == index) {
          fail("the column \"" + std::string(item->name) + "\" is there twice");
          return;
        }
      if (item)
        any_known = true;
      else if (!name.empty())
        note("the column \"" + name + "\" is not one this program keeps: ignored");
      columns_.push_back(index);
    }
    if (!any_known) {
      std::string expected;
      for (const Item& item : file.items)
        expected += (expected.empty() ? "" : ", ") + std::string(item.name);
      fail("the header row names none of the columns " + expected);
    }
  }

  bool next(Candidate& candidate) override {
    if (!fault().empty()) return false;
    for (;;) {
      if (!rows_.next(row_)) return fail(csv::stop_fault(rows_));
      // A row of nothing but commas counts as blank and is skipped, unless the row had more than
      // its fields show.
      bool blank = !row_.more;
      for (const std::string& field : row_.fields) blank = blank && field.empty();
      if (!blank) break;
    }
    candidate.where = "line " + std::to_string(row_.line);
    std::vector<std::string> reasons;
    if (!row_.fault.empty()) reasons.push_back("the row has " + row_.fault);
    bool more = row_.more;
    // Empty fields past the header are let through: under three columns, "a,b,c,," passes while
    // "a,b,c,,x" is refused.
    for (std::size_t i = columns_.size(); i < row_.fields.size(); ++i)
      more = more || !row_.fields[i].empty();
    if (more) reasons.push_back("the row has more fields than the header row");
    // A row may have fewer fields than the header, and its missing cells must not keep the
    // previous row's text.
    clear_cells();
    for (std::size_t i = 0; i < columns_.size() && i < row_.fields.size(); ++i)
      if (columns_[i] >= 0) cells_[static_cast<std::size_t>(columns_[i])] = row_.fields[i];
    for (const std::size_t cut : row_.cut)
      if (cut < columns_.size() && columns_[cut] >= 0)
        refuse_item(static_cast<std::size_t>(columns_[cut]),
                    std::string(file_.items[static_cast<std::size_t>(columns_[cut])].name) +
                        " is longer than any field holds (more than " +
                        std::to_string(csv::RowReader::kLongestField) + " bytes)");
    // A row with reasons still returns true, so the import counts and reports it as refused and
    // goes on.
    finish(candidate, std::move(reasons));
    return true;
  }

 private:
  csv::RowReader rows_;
  csv::Row row_;
  std::vector<int> columns_;  // the item of each column, -1 for none
};

}  // namespace

void append_csv_header(const ExchangedFile& file, std::string& out) {
  for (std::size_t i = 0; i < file.items.size(); ++i) {
    if (i > 0) out += ',';
    csv::append_field(out, file.items[i].name);
  }
  out += "\r\n";
}

// Walks the items in the same order as append_csv_header, which is what keeps values under their
// names.
void append_csv_record(const ExchangedFile& file, const RecordBuffer& record, std::string& out) {
  for (std::size_t i = 0; i < file.items.size(); ++i) {
    if (i > 0) out += ',';
    csv::append_field(out, cell_of(file.items[i], record));
  }
  out += "\r\n";
}

std::unique_ptr<RecordReader> csv_reader(const ExchangedFile& file, InputText& input,
                                         const ImportOptions& options) {
  return std::make_unique<CsvRecordReader>(file, input, options);
}

}  // namespace zt::exchange
