// Expense sheets to rows and rows to sheets.
#include "exchange/expense_rows.h"

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "data/layouts.h"
#include "exchange/csv.h"
#include "exchange/record_cells.h"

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
  RecordBuffer::Image image;
  int first_line = 0, last_line = 0;
  std::array<std::optional<std::string>, EXP::kDays> dates, weekdays;
  std::array<std::optional<std::string>, 4> labels;
  std::vector<std::string> reasons;
};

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
// sheet. So the sheets are known only once every row is read: next() reads them all first.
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
      if (!read_rows()) return false;
    }
    if (given_ == sheets_.size()) return false;
    finish_sheet(sheets_[given_++], candidate);
    return true;
  }

 private:
  struct Week {
    std::vector<std::size_t> sheets;  // in the order their first rows come
    std::array<std::array<std::size_t, EXP::kRows>, EXP::kDays> amounts_seen{};
  };

  std::string_view cell(const csv::Row& row, std::size_t column) const {
    const int at = where_[column];
    return at >= 0 && at < static_cast<int>(row.fields.size()) ? std::string_view(row.fields[at])
                                                               : std::string_view();
  }

  bool read_rows() {
    csv::Row row;
    std::size_t in_work = static_cast<std::size_t>(-1);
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
      Week& of_week = weeks_[key];
      const std::size_t nth = day >= 0 && expense >= 0 ? of_week.amounts_seen[day][expense]++ : 0;
      // The reader's record holds the sheet in work; another sheet's record is put aside first.
      if (nth == of_week.sheets.size()) {
        of_week.sheets.push_back(sheets_.size());
        Sheet& added = sheets_.emplace_back();
        added.key = key;
        added.first_line = row.line;
      }
      const std::size_t index = of_week.sheets[nth];
      Sheet* sheet = &sheets_[index];
      if (index != in_work) {
        if (in_work < sheets_.size()) sheets_[in_work].image = record_.snapshot();
        in_work = index;
        if (sheet->image.bytes.empty()) {
          record_.clear();
          for (std::size_t i = 0; i < own_; ++i)
            if (std::optional<std::string> reason =
                    fill_item(rules_, kExpenseSheets.items[i], key[i], record_))
              sheet->reasons.push_back(std::move(*reason));
        } else {
          record_.restore(sheet->image);
        }
      }
      sheet->last_line = row.line;
      read_row(row, *sheet, day, expense);
    }
    if (in_work < sheets_.size()) sheets_[in_work].image = record_.snapshot();
    if (const std::string stopped = csv::stop_fault(rows_); !stopped.empty()) return fail(stopped);
    return true;
  }

  void read_row(const csv::Row& row, Sheet& sheet, int day, int expense) {
    const std::string line = "line " + std::to_string(row.line) + ": ";
    auto refuse = [&](std::string reason) { sheet.reasons.push_back(line + reason); };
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
          refuse(std::move(*reason));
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
      refuse(std::move(*reason));
  }

  void finish_sheet(Sheet& sheet, Candidate& candidate) {
    candidate.where =
        sheet.first_line == sheet.last_line
            ? "line " + std::to_string(sheet.first_line)
            : "lines " + std::to_string(sheet.first_line) + "-" + std::to_string(sheet.last_line);
    candidate.label =
        exchange::quoted(sheet.key[0] + (sheet.key[1].empty() ? "" : " " + sheet.key[1]));
    candidate.reasons = std::move(sheet.reasons);
    // A sheet of one row needs no line before each reason: the report names it already.
    if (sheet.first_line == sheet.last_line) {
      const std::string prefix = "line " + std::to_string(sheet.first_line) + ": ";
      for (std::string& reason : candidate.reasons)
        if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
    }
    if (candidate.reasons.empty()) {
      record_.restore(sheet.image);
      std::int64_t total = 0;
      for (const auto& row : EXP::kAmounts)
        for (const FieldRef& amount : row) total += record_.scaled(amount);
      record_.set_scaled(EXP::TOTAL, total);
      candidate.image = record_.snapshot();
    }
    sheet = Sheet();  // given out: its memory goes
  }

  const std::size_t own_ = kExpenseSheets.items.size();
  csv::RowReader rows_;
  std::vector<int> where_;
  std::vector<Sheet> sheets_;
  std::map<std::vector<std::string>, Week> weeks_;
  bool all_read_ = false;
  std::size_t given_ = 0;
};

}  // namespace

std::unique_ptr<RecordReader> expense_reader(InputText& input, const ImportOptions& options) {
  return std::make_unique<ExpenseReader>(input, options);
}

}  // namespace zt::exchange
