// Expense sheets to rows and rows to sheets.
#include "exchange/expense_rows.h"

#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "data/layouts.h"
#include "exchange/csv.h"
#include "exchange/record_cells.h"
#include "services/records/record_file.h"
#include "services/records/scratch_store.h"

namespace zt::exchange {
namespace {

// The twelve expense rows in the order of the sheet; the user-named ones carry a label.
struct ExpenseRow {
  std::string_view name;
  int label = -1;  // index into EXP::kRowLabels
};
constexpr ExpenseRow kExpenseRows[EXP::kRows] = {
    {"Breakfast"}, {"Lunch"}, {"Dinner"},  {"Misc 1", 0}, {"Air"},       {"Car"},
    {"Hotel"},     {"Tips"},  {"Parking"}, {"Misc 2", 1}, {"Misc 3", 2}, {"Misc 4", 3},
};
constexpr FieldRef kDates[EXP::kDays] = {EXP::DATE_1, EXP::DATE_2, EXP::DATE_3,
                                         EXP::DATE_4, EXP::DATE_5, EXP::DATE_6};
constexpr FieldRef kWeekdays[EXP::kDays] = {EXP::DAY_1, EXP::DAY_2, EXP::DAY_3,
                                            EXP::DAY_4, EXP::DAY_5, EXP::DAY_6};

// The columns after the week's own items.
enum Column { kDay, kDate, kWeekday, kExpense, kLabel, kAmount, kColumns };
constexpr std::string_view kColumnNames[kColumns] = {"Day",     "Date",  "Weekday",
                                                     "Expense", "Label", "Amount"};

// Items for the fields a row fills, named as its columns are.
Item item_for(std::string_view name, const FieldRef& field) {
  return {name, std::span<const FieldRef>(&field, 1)};
}

// A sheet being gathered from rows, and the record it fills so far.
struct Sheet {
  std::vector<std::string> key;  // the week's own cells
  std::string image;             // the record's bytes; empty until its first row
  int first_line = 0, last_line = 0;
  std::array<std::optional<std::string>, EXP::kDays> dates, weekdays;
  std::array<std::optional<std::string>, 4> labels;
  std::vector<std::string> reasons;
  std::uint32_t more_reasons = 0;  // past the most a sheet keeps
};

// A week (its own cells the same): how many sheets it has, and how many rows of each of its
// amounts have come so far. Which sheets they are is kept in the store, its n-th sheet under
// the week's cells and n.
struct Week {
  std::uint32_t sheets = 0;
  std::array<std::array<std::uint32_t, EXP::kRows>, EXP::kDays> amounts_seen{};
};

// Sheets and weeks as bytes for the scratch store, and back.
class Bytes {
 public:
  void number(std::uint32_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) text_ += static_cast<char>((n >> shift) & 0xFF);
  }
  void text(std::string_view t) {
    number(static_cast<std::uint32_t>(t.size()));
    text_ += t;
  }
  void maybe(const std::optional<std::string>& t) {
    number(t ? 1 : 0);
    if (t) text(*t);
  }
  std::string& done() { return text_; }

 private:
  std::string text_;
};

class Reading {
 public:
  explicit Reading(std::string_view bytes) : bytes_(bytes) {}
  std::uint32_t number() {
    std::uint32_t n = 0;
    for (int i = 0; i < 4 && at_ < bytes_.size(); ++i)
      n = n << 8 | static_cast<unsigned char>(bytes_[at_++]);
    return n;
  }
  std::string text() {
    const std::size_t size = number();
    const std::string_view t = bytes_.substr(at_, size);
    at_ += t.size();
    return std::string(t);
  }
  std::optional<std::string> maybe() {
    if (number() == 0) return std::nullopt;
    return text();
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::string sheet_bytes(const Sheet& sheet) {
  Bytes out;
  out.number(static_cast<std::uint32_t>(sheet.key.size()));
  for (const std::string& cell : sheet.key) out.text(cell);
  out.text(sheet.image);
  out.number(static_cast<std::uint32_t>(sheet.first_line));
  out.number(static_cast<std::uint32_t>(sheet.last_line));
  for (const auto* kept : {&sheet.dates, &sheet.weekdays})
    for (const std::optional<std::string>& value : *kept) out.maybe(value);
  for (const std::optional<std::string>& value : sheet.labels) out.maybe(value);
  out.number(static_cast<std::uint32_t>(sheet.reasons.size()));
  for (const std::string& reason : sheet.reasons) out.text(reason);
  out.number(sheet.more_reasons);
  return std::move(out.done());
}

Sheet sheet_of(std::string_view bytes) {
  Reading in(bytes);
  Sheet sheet;
  sheet.key.resize(in.number());
  for (std::string& cell : sheet.key) cell = in.text();
  sheet.image = in.text();
  sheet.first_line = static_cast<int>(in.number());
  sheet.last_line = static_cast<int>(in.number());
  for (auto* kept : {&sheet.dates, &sheet.weekdays})
    for (std::optional<std::string>& value : *kept) value = in.maybe();
  for (std::optional<std::string>& value : sheet.labels) value = in.maybe();
  sheet.reasons.resize(in.number());
  for (std::string& reason : sheet.reasons) reason = in.text();
  sheet.more_reasons = in.number();
  return sheet;
}

std::string week_bytes(const Week& week) {
  Bytes out;
  out.number(week.sheets);
  for (const auto& day : week.amounts_seen)
    for (const std::uint32_t seen : day) out.number(seen);
  return std::move(out.done());
}

Week week_of(std::string_view bytes) {
  Reading in(bytes);
  Week week;
  week.sheets = in.number();
  for (auto& day : week.amounts_seen)
    for (std::uint32_t& seen : day) seen = in.number();
  return week;
}

// The store's keys: "s" and a sheet's number, "w" and a week's own cells, "n", a week's own
// cells and n for its n-th sheet.
std::string sheet_key(std::uint32_t sheet) {
  Bytes key;
  key.done() = "s";
  key.number(sheet);
  return std::move(key.done());
}
std::string week_key(const std::vector<std::string>& cells, char kind = 'w') {
  Bytes key;
  key.done() = std::string(1, kind);
  for (const std::string& cell : cells) key.text(cell);
  return std::move(key.done());
}
std::string nth_sheet_key(const std::vector<std::string>& cells, std::uint32_t nth) {
  Bytes key;
  key.done() = week_key(cells, 'n');
  key.number(nth);
  return std::move(key.done());
}

}  // namespace

void append_expense_header(std::string& out) {
  std::vector<std::string> names;
  for (const Item& item : kExpenseSheets.items) names.emplace_back(item.name);
  for (std::string_view name : kColumnNames) names.emplace_back(name);
  csv::append_row(out, names);
}

void append_expense_rows(const RecordBuffer& week, std::string& out) {
  std::vector<std::string> fields;
  for (const Item& item : kExpenseSheets.items) fields.push_back(cell_of(item, week));
  const std::size_t own = fields.size();
  fields.resize(own + kColumns);
  for (int day = 0; day < EXP::kDays; ++day) {
    fields[own + kDay] = std::to_string(day + 1);
    fields[own + kDate] = cell_of(item_for("Date", kDates[day]), week);
    fields[own + kWeekday] = cell_of(item_for("Weekday", kWeekdays[day]), week);
    for (int row = 0; row < EXP::kRows; ++row) {
      const ExpenseRow& expense = kExpenseRows[row];
      fields[own + kExpense] = expense.name;
      fields[own + kLabel] =
          expense.label < 0 ? "" : cell_of(item_for("Label", EXP::kRowLabels[expense.label]), week);
      fields[own + kAmount] = week.text(EXP::kAmounts[row][day]);
      csv::append_row(out, fields);
    }
  }
}

namespace {

// The rows of one week make one sheet wherever they stand in the file (a spreadsheet may have
// sorted them); a week kept twice has each of its amounts twice, the second for the second
// sheet. So the sheets are known only once every row is read: next() reads them all first,
// into a scratch store on disk, since a file may hold more sheets than memory does. The sheet
// and the week the rows are at are held in memory; rows in the order an export writes them
// come a sheet at a time.
class ExpenseReader : public RecordReader {
 public:
  ExpenseReader(InputText& input, const ImportOptions& options)
      : RecordReader(kExpenseSheets, options), rows_(input) {
    csv::Row header;
    std::string fault;
    if (!csv::read_header(rows_, header, &fault)) {
      fail(fault);
      return;
    }
    // Where each column is: the week's items first, then the row's own.
    where_.assign(own_ + kColumns, -1);
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
      int known = -1;
      for (std::size_t i = 0; i < own_; ++i)
        if (csv::same_column_name(header.fields[c], kExpenseSheets.items[i].name))
          known = static_cast<int>(i);
      for (int i = 0; i < kColumns; ++i)
        if (csv::same_column_name(header.fields[c], kColumnNames[i]))
          known = static_cast<int>(own_) + i;
      if (known < 0) {
        if (!header.fields[c].empty())
          note("the column \"" + header.fields[c] + "\" is not one this program keeps: ignored");
        continue;
      }
      if (where_[known] >= 0) {
        fail("the column \"" + header.fields[c] + "\" is there twice");
        return;
      }
      where_[known] = static_cast<int>(c);
    }
    for (int required : {kDay, kExpense, kAmount})
      if (where_[own_ + required] < 0) {
        fail("the header row has no column \"" + std::string(kColumnNames[required]) + "\"");
        return;
      }
  }

  bool next(Candidate& candidate) override {
    if (!fault().empty()) return false;
    if (!all_read_) {
      all_read_ = true;
      if (const int code = store_.open(); code != record_error::kNone)
        return fail(scratch_fault(code));
      if (!read_rows()) return false;
    }
    if (given_ == sheets_) return false;
    std::string bytes;
    if (const int code = store_.get(sheet_key(given_++), &bytes); code != record_error::kNone)
      return fail(scratch_fault(code));
    finish_sheet(sheet_of(bytes), candidate);
    return true;
  }

 private:
  static std::string scratch_fault(int code) {
    return "the sheets cannot be kept aside while they are read: " +
           std::string(record_error_text(code));
  }

  std::string_view cell(const csv::Row& row, std::size_t column) const {
    const int at = where_[column];
    return at >= 0 && at < static_cast<int>(row.fields.size()) ? std::string_view(row.fields[at])
                                                               : std::string_view();
  }

  // The week of `key` in memory, the one held before put back first.
  bool hold_week(const std::vector<std::string>& key) {
    if (week_held_ && week_.first == key) return true;
    if (!put_back_week()) return false;
    std::string bytes;
    const int code = store_.get(week_key(key), &bytes);
    if (code != record_error::kNone && code != record_error::kRecordNotFound)
      return fail(scratch_fault(code));
    week_ = {key, code == record_error::kNone ? week_of(bytes) : Week()};
    week_held_ = true;
    return true;
  }
  bool put_back_week() {
    if (!week_held_) return true;
    week_held_ = false;
    const int code = store_.put(week_key(week_.first), week_bytes(week_.second));
    return code == record_error::kNone || fail(scratch_fault(code));
  }

  // The week's n-th sheet in memory (and in the reader's record), the one held before put back
  // first; a new one when the week has no n-th yet.
  bool hold_sheet(const std::vector<std::string>& key, std::uint32_t nth, int line) {
    if (sheet_held_ && sheet_nth_ == nth && sheet_.key == key) return true;
    if (!put_back_sheet()) return false;
    Week& week = week_.second;
    if (nth == week.sheets) {
      sheet_ = Sheet();
      sheet_.key = key;
      sheet_.first_line = line;
      sheet_index_ = sheets_++;
      ++week.sheets;
      Bytes number;
      number.number(sheet_index_);
      if (const int code = store_.put(nth_sheet_key(key, nth), number.done());
          code != record_error::kNone)
        return fail(scratch_fault(code));
    } else {
      std::string bytes;
      int code = store_.get(nth_sheet_key(key, nth), &bytes);
      sheet_index_ = Reading(bytes).number();
      if (code == record_error::kNone) code = store_.get(sheet_key(sheet_index_), &bytes);
      if (code != record_error::kNone) return fail(scratch_fault(code));
      sheet_ = sheet_of(bytes);
    }
    sheet_nth_ = nth;
    sheet_held_ = true;
    if (sheet_.image.empty()) {
      record_.clear();
      for (std::size_t i = 0; i < own_; ++i)
        if (std::optional<std::string> reason =
                fill_item(rules_, kExpenseSheets.items[i], sheet_.key[i], record_))
          sheet_.reasons.push_back(std::move(*reason));
    } else {
      std::memcpy(record_.bytes().data(), sheet_.image.data(), record_.bytes().size());
    }
    return true;
  }
  bool put_back_sheet() {
    if (!sheet_held_) return true;
    sheet_held_ = false;
    const auto bytes = record_.bytes();
    sheet_.image.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const int code = store_.put(sheet_key(sheet_index_), sheet_bytes(sheet_));
    return code == record_error::kNone || fail(scratch_fault(code));
  }

  bool read_rows() {
    csv::Row row;
    while (rows_.next(row)) {
      bool blank = !row.more;
      for (const std::string& field : row.fields) blank = blank && field.empty();
      if (blank) continue;
      std::vector<std::string> key;
      for (std::size_t i = 0; i < own_; ++i) key.emplace_back(cell(row, i));

      // Which amount of the sheet the row holds.
      int day = -1, expense = -1;
      const std::string_view day_text = cell(row, own_ + kDay);
      if (day_text.size() == 1 && day_text[0] >= '1' && day_text[0] <= '6') day = day_text[0] - '1';
      for (int e = 0; e < EXP::kRows; ++e)
        if (csv::same_column_name(cell(row, own_ + kExpense), kExpenseRows[e].name)) expense = e;

      // The n-th row of an amount of this week goes to the week's n-th sheet; a row that names
      // no amount to its first.
      if (!hold_week(key)) return false;
      Week& week = week_.second;
      const std::uint32_t nth = day >= 0 && expense >= 0 ? week.amounts_seen[day][expense]++ : 0;
      if (!hold_sheet(key, nth, row.line)) return false;
      sheet_.last_line = row.line;
      read_row(row, sheet_, day, expense);
    }
    if (const std::string stopped = csv::stop_fault(rows_); !stopped.empty()) return fail(stopped);
    return put_back_sheet() && put_back_week();
  }

  void read_row(const csv::Row& row, Sheet& sheet, int day, int expense) {
    const std::string line = "line " + std::to_string(row.line) + ": ";
    // A sheet keeps its first reasons and counts the rest, however many rows a file gives it.
    constexpr std::size_t kMostReasons = 100;
    auto refuse = [&](const std::string& reason) {
      if (sheet.reasons.size() < kMostReasons)
        sheet.reasons.push_back(line + reason);
      else
        ++sheet.more_reasons;
    };
    if (!row.fault.empty()) refuse("the row has " + row.fault);
    const std::string_view day_text = cell(row, own_ + kDay);
    if (day < 0) {
      refuse("Day must be 1 to 6: " + exchange::quoted(day_text));
      return;
    }
    if (expense < 0) {
      std::string names;
      for (const ExpenseRow& e : kExpenseRows)
        names += (names.empty() ? "" : ", ") + std::string(e.name);
      refuse("Expense must be one of " + names + ": " + quoted(cell(row, own_ + kExpense)));
      return;
    }
    // A value that every row of a day (or of a user-named row) repeats must agree.
    auto agreed = [&](std::optional<std::string>& kept, std::string_view value, const Item& item) {
      if (value.empty()) return;
      if (kept && *kept != value) {
        refuse(std::string(item.name) +
               " differs from an earlier row of the sheet: " + quoted(value));
        return;
      }
      if (!kept) {
        kept = std::string(value);
        if (std::optional<std::string> reason = fill_item(rules_, item, value, record_))
          refuse(*reason);
      }
    };
    agreed(sheet.dates[day], cell(row, own_ + kDate), item_for("Date", kDates[day]));
    agreed(sheet.weekdays[day], cell(row, own_ + kWeekday), item_for("Weekday", kWeekdays[day]));
    const ExpenseRow& row_kind = kExpenseRows[expense];
    if (row_kind.label >= 0)
      agreed(sheet.labels[row_kind.label], cell(row, own_ + kLabel),
             item_for("Label", EXP::kRowLabels[row_kind.label]));
    else if (!cell(row, own_ + kLabel).empty())
      refuse("Label is kept only for the Misc rows: " + quoted(cell(row, own_ + kLabel)));
    if (std::optional<std::string> reason =
            fill_item(rules_, item_for("Amount", EXP::kAmounts[expense][day]),
                      cell(row, own_ + kAmount), record_))
      refuse(*reason);
  }

  void finish_sheet(Sheet sheet, Candidate& candidate) {
    candidate.where =
        sheet.first_line == sheet.last_line
            ? "line " + std::to_string(sheet.first_line)
            : "lines " + std::to_string(sheet.first_line) + "-" + std::to_string(sheet.last_line);
    candidate.label =
        exchange::quoted(sheet.key[0] + (sheet.key[1].empty() ? "" : " " + sheet.key[1]));
    candidate.reasons = std::move(sheet.reasons);
    if (sheet.more_reasons > 0)
      candidate.reasons.push_back("and " + std::to_string(sheet.more_reasons) + " more");
    // A sheet of one row needs no line before each reason: the report names it already.
    if (sheet.first_line == sheet.last_line) {
      const std::string prefix = "line " + std::to_string(sheet.first_line) + ": ";
      for (std::string& reason : candidate.reasons)
        if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
    }
    if (candidate.reasons.empty()) {
      std::memcpy(record_.bytes().data(), sheet.image.data(), record_.bytes().size());
      std::int64_t total = 0;
      for (const auto& row : EXP::kAmounts)
        for (const FieldRef& amount : row) total += record_.scaled(amount);
      record_.set_scaled(EXP::TOTAL, total);
      candidate.image = record_.snapshot();
    }
  }

  const std::size_t own_ = kExpenseSheets.items.size();
  csv::RowReader rows_;
  std::vector<int> where_;
  ScratchStore store_;
  std::uint32_t sheets_ = 0;  // made so far
  std::pair<std::vector<std::string>, Week> week_;
  bool week_held_ = false;
  Sheet sheet_;
  std::uint32_t sheet_index_ = 0, sheet_nth_ = 0;
  bool sheet_held_ = false;
  bool all_read_ = false;
  std::uint32_t given_ = 0;
};

}  // namespace

std::unique_ptr<RecordReader> expense_reader(InputText& input, const ImportOptions& options) {
  return std::make_unique<ExpenseReader>(input, options);
}

}  // namespace zt::exchange
