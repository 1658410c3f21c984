// The week form on a headless screen: its order of entry down each day, the totals as amounts
// are completed and when a week is reopened, exact sums, the stored grand total however the
// form is saved, amounts too large to show, and leaving without saving.
#include <algorithm>
#include <functional>
#include <vector>

#include "data/expense_layout.h"
#include "engines/form_engine.h"
#include "expenses/expenses.h"
#include "services/screen/help.h"
#include "tests/support/files_on_screen.h"

namespace zt::test {
namespace {

using namespace key;

// The form's window, 25 x 78, centred: its top-left corner stands at screen row 1, column 2.
constexpr Origin kSheet{1, 2};

enum Row {
  kBreakfast,
  kLunch,
  kDinner,
  kMisc1,
  kAir,
  kCar,
  kHotel,
  kTips,
  kParking,
  kMisc2,
  kMisc3,
  kMisc4
};

// A window position.
struct Place {
  int row, col;
  friend bool operator==(const Place&, const Place&) = default;
};
constexpr Place amount(Row row, int day) {
  return {10 + row, 14 + 9 * (day - 1)};
}
constexpr Place row_label(Row row) {
  return {10 + row, 4};
}
constexpr Place kDay6Character{9, 62};
// Fifteen header fields, the four row labels and 72 amounts.
constexpr int kDataFields = 15 + 4 + EXP::kRows * EXP::kDays;

// What the sheet's totals show.
struct Totals {
  std::string rows[EXP::kRows];
  std::string days[EXP::kDays];
  std::string week;
};

class ExpenseSheet : public FilesOnScreenTest {
 protected:
  ExpenseSheet() : FilesOnScreenTest({FileId::EXPENSE}) {}

 public:  // for the scripts of the case tables
  RecordFile& file() { return data_file(FileId::EXPENSE); }

  // Each case of a table on an empty EXPENSE.DAT.
  void empty_file() {
    file().close();
    std::filesystem::remove(dir_ / "EXPENSE.DAT");
    ASSERT_EQ(file().create(dir_), 0);
  }
  void new_week() {
    rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
    rec::no_current(FileId::EXPENSE);
    ACTION = 1;
  }
  // Adds a week whose amounts `fill` sets, and opens the form on it as the list does.
  void reopen(const std::function<void()>& fill, std::int16_t action = 2) {
    rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
    rec::set_text(EXP::WEEK_OF, "12/28/1992");
    if (fill) fill();
    ASSERT_EQ(file().add(), 0);
    ACTION = action;
  }
  // Reads the first week of the file into the buffer.
  void read_back() {
    rec::clear(FileId::EXPENSE, rec::Fill::kLowest);
    file().set_position(EXP::WEEK_KEY);
    ASSERT_EQ(file().next(), 0);
  }
  // Types the header with Enter through every field, leaving the cursor on Breakfast of day 1.
  void skip_header() {
    for (int i = 0; i < 15; ++i) keys({kEnter});
  }

  Place cursor() const {
    const ScreenImage& shown = console_.shown();
    return {shown.cursor_row + 1 - (kSheet.row - 1), shown.cursor_col + 1 - (kSheet.col - 1)};
  }
  Totals totals() const {
    Totals t;
    for (int r = 0; r < EXP::kRows; ++r) t.rows[r] = text(kSheet, 10 + r, 69, 7);
    for (int d = 0; d < EXP::kDays; ++d) t.days[d] = text(kSheet, 23, 14 + 9 * d, 7);
    t.week = text(kSheet, 24, 67, 9);
    return t;
  }
  // The sum of the amounts as the record in the buffer holds them.
  static std::int64_t stored_amounts_in_cents() {
    std::int64_t sum = 0;
    for (const auto& row : EXP::kAmounts)
      for (const FieldRef& f : row) sum += rec::exact(f).units;
    return sum;
  }
};

TEST_F(ExpenseSheet, EnterGoesDownEachDayAndVisitsTheRowLabelsOnceOnTheFirstDay) {
  std::vector<Place> stops;
  console_.action = [&] { stops.push_back(cursor()); };
  new_week();
  for (int i = 0; i < kDataFields; ++i) keys({RecordingConsole::kActionKey, kEnter});
  EXPECT_TRUE(run(EXPENSE)) << "completing the last day's last cell saves the week";
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(file().count(), 1);

  const struct {
    const char* completed;
    Place from, to;
  } moves[] = {
      {"the sixth day character", kDay6Character, amount(kBreakfast, 1)},
      {"Breakfast, day 1", amount(kBreakfast, 1), amount(kLunch, 1)},
      {"Lunch, day 4", amount(kLunch, 4), amount(kDinner, 4)},
      {"Dinner, day 1", amount(kDinner, 1), row_label(kMisc1)},
      {"the first row label", row_label(kMisc1), amount(kMisc1, 1)},
      {"Dinner, day 3", amount(kDinner, 3), amount(kMisc1, 3)},
      {"Misc 1, day 2", amount(kMisc1, 2), amount(kAir, 2)},
      {"Air, day 5", amount(kAir, 5), amount(kCar, 5)},
      {"Tips, day 6", amount(kTips, 6), amount(kParking, 6)},
      {"Parking, day 1", amount(kParking, 1), row_label(kMisc2)},
      {"Parking, day 2", amount(kParking, 2), amount(kMisc2, 2)},
      {"the second row label", row_label(kMisc2), amount(kMisc2, 1)},
      {"Misc 2, day 1", amount(kMisc2, 1), row_label(kMisc3)},
      {"Misc 2, day 6", amount(kMisc2, 6), amount(kMisc3, 6)},
      {"the third row label", row_label(kMisc3), amount(kMisc3, 1)},
      {"Misc 3, day 1", amount(kMisc3, 1), row_label(kMisc4)},
      {"Misc 3, day 5", amount(kMisc3, 5), amount(kMisc4, 5)},
      {"the fourth row label", row_label(kMisc4), amount(kMisc4, 1)},
      {"Misc 4, day 1", amount(kMisc4, 1), amount(kBreakfast, 2)},
      {"Misc 4, day 5", amount(kMisc4, 5), amount(kBreakfast, 6)},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.completed);
    const auto at = std::find(stops.begin(), stops.end(), m.from);
    ASSERT_NE(at, stops.end());
    ASSERT_NE(at + 1, stops.end());
    EXPECT_EQ(*(at + 1), m.to) << "went to " << (at + 1)->row << "," << (at + 1)->col;
    EXPECT_EQ(std::count(stops.begin(), stops.end(), m.from), 1) << "visited once";
  }
  EXPECT_EQ(stops.front(), (Place{5, 14})) << "Week Of first";
  EXPECT_EQ(stops.back(), amount(kMisc4, 6));
}

TEST_F(ExpenseSheet, UpGoesToTheCellAbove) {
  const struct {
    int enters;  // from the start of a new week
    Place from, to;
  } cases[] = {
      {15 + 1, amount(kLunch, 1), amount(kBreakfast, 1)},
      {15 + 16 + 2, amount(kDinner, 2), amount(kLunch, 2)},
      {15 + 16, amount(kBreakfast, 2), amount(kMisc4, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enters);
    Place before{};
    console_.action = [&] { before = cursor(); };
    new_week();
    for (int i = 0; i < c.enters; ++i) keys({kEnter});
    keys({RecordingConsole::kActionKey, kUp});
    EXPECT_FALSE(run(EXPENSE));
    EXPECT_EQ(before, c.from);
    EXPECT_EQ(cursor(), c.to);
  }
}

TEST_F(ExpenseSheet, AnAmountTypedAndCompletedShowsInItsRowDayAndGrandTotal) {
  new_week();
  skip_header();
  type("12.50");
  keys({kEnter});
  EXPECT_FALSE(run(EXPENSE));
  EXPECT_EQ(cursor(), amount(kLunch, 1));
  const Totals t = totals();
  EXPECT_EQ(t.rows[kBreakfast], "  12.50");
  EXPECT_EQ(t.rows[kLunch], "   0.00");
  EXPECT_EQ(t.days[0], "  12.50");
  EXPECT_EQ(t.days[1], "   0.00");
  EXPECT_EQ(t.week, "    12.50");
}

// Sums a binary fraction would get wrong (1.15 + 3.20 is 4.3499999... there), refunds, and
// amounts typed with more decimals than they keep: what is shown and what is stored agree.
TEST_F(ExpenseSheet, TheTotalsAreExactSumsOfTheAmountsAsTheyAreKept) {
  const struct {
    std::vector<std::string_view> typed;  // Breakfast, Lunch, Dinner of day 1
    std::string_view day_1;
    std::string_view week;
    std::int64_t stored_cents;
  } cases[] = {
      {{}, "   0.00", "     0.00", 0},
      {{"1.15", "3.20"}, "   4.35", "     4.35", 435},
      {{"0.10", "0.20"}, "   0.30", "     0.30", 30},
      {{"0.70", "0.10", "0.20"}, "   1.00", "     1.00", 100},
      {{"4.35", "0.01", "-4.36"}, "   0.00", "     0.00", 0},
      {{"12.50", "-2.50"}, "  10.00", "    10.00", 1000},
      {{"-3.10", "1.00"}, "  -2.10", "    -2.10", -210},
      {{"1.005", "1.005"}, "   2.02", "     2.02", 202},
      {{"9999.99", "9999.99", "0.02"}, "*******", "20,000.00", 2'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored_cents);
    ASSERT_NO_FATAL_FAILURE(empty_file());
    Totals shown;
    console_.action = [&] { shown = totals(); };
    new_week();
    skip_header();
    for (std::string_view amount : c.typed) {
      type(amount);
      keys({kEnter});
    }
    keys({RecordingConsole::kActionKey, kCtrlEnter});
    ASSERT_TRUE(run(EXPENSE));
    EXPECT_EQ(shown.days[0], c.day_1);
    EXPECT_EQ(shown.week, c.week);
    read_back();
    EXPECT_EQ(rec::exact(EXP::TOTAL).units, c.stored_cents);
    EXPECT_EQ(stored_amounts_in_cents(), c.stored_cents);
  }
}

Totals uniform(std::string_view row, std::string_view day, std::string_view week) {
  Totals t;
  for (std::string& r : t.rows) r = row;
  for (std::string& d : t.days) d = day;
  t.week = week;
  return t;
}

void set_every(Row row, std::int64_t cents) {
  for (const FieldRef& f : EXP::kAmounts[row]) rec::set_exact(f, {cents, 2});
}
void set_day(int day, std::int64_t cents) {
  for (const auto& row : EXP::kAmounts) rec::set_exact(row[day - 1], {cents, 2});
}

// Totals past their seven (or nine) places show as stars, never as cut digits.
TEST_F(ExpenseSheet, AReopenedWeekShowsEveryTotalBeforeAnyKey) {
  constexpr std::string_view kZero = "   0.00";
  const struct {
    const char* what;
    std::function<void()> fill;
    Totals shown;
  } cases[] = {
      {"nothing spent", nullptr, uniform(kZero, kZero, "     0.00")},
      {"a hotel of 9999.99 every day", [] { set_every(kHotel, 999'999); },
       [&] {
         Totals t = uniform(kZero, "9999.99", "59,999.94");
         t.rows[kHotel] = "*******";
         return t;
       }()},
      {"9999.99 on every row of day 3", [] { set_day(3, 999'999); },
       [&] {
         Totals t = uniform("9999.99", kZero, "*********");
         t.days[2] = "*******";
         return t;
       }()},
      {"9999.99 everywhere",
       [] {
         for (int day = 1; day <= EXP::kDays; ++day) set_day(day, 999'999);
       },
       uniform("*******", "*******", "*********")},
      {"a refund",
       [] {
         rec::set_exact(EXP::BREAKFAST_1, {-500, 2});
         rec::set_exact(EXP::LUNCH_1, {250, 2});
         rec::set_exact(EXP::AIR_2, {10'000, 2});
       },
       [&] {
         Totals t = uniform(kZero, kZero, "    97.50");
         t.rows[kBreakfast] = "  -5.00";
         t.rows[kLunch] = "   2.50";
         t.rows[kAir] = " 100.00";
         t.days[0] = "  -2.50";
         t.days[1] = " 100.00";
         return t;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reopen(c.fill);
    EXPECT_FALSE(run(EXPENSE));
    const Totals shown = totals();
    for (int r = 0; r < EXP::kRows; ++r) EXPECT_EQ(shown.rows[r], c.shown.rows[r]) << "row " << r;
    for (int d = 0; d < EXP::kDays; ++d) EXPECT_EQ(shown.days[d], c.shown.days[d]) << "day " << d;
    EXPECT_EQ(shown.week, c.shown.week);
  }
}

TEST_F(ExpenseSheet, AFullGridOfTheLargestAmountIsStoredExactlyWhileItsTotalsShowStars) {
  new_week();
  type("1/03/1993");
  keys({kEnter});
  for (int i = 1; i < 15; ++i) keys({kEnter});
  for (int day = 1; day <= EXP::kDays; ++day) {
    for (int row = 0; row < EXP::kRows; ++row) {
      if (day == 1 && (row == kMisc1 || row == kMisc2 || row == kMisc3 || row == kMisc4))
        keys({kEnter});  // the row's label
      type("9999.99");
      keys({kEnter});
    }
  }
  ASSERT_TRUE(run(EXPENSE));
  read_back();
  EXPECT_EQ(rec::exact(EXP::TOTAL).units, 71'999'928);
  EXPECT_EQ(stored_amounts_in_cents(), 71'999'928);

  ACTION = 2;
  EXPECT_FALSE(run(EXPENSE));
  const Totals shown = totals();
  EXPECT_EQ(shown.rows[kMisc4], "*******");
  EXPECT_EQ(shown.days[5], "*******");
  EXPECT_EQ(shown.week, "*********");
  EXPECT_EQ(text(kSheet, amount(kMisc4, 6).row, amount(kMisc4, 6).col, 7), "9999.99");
}

// Ctrl-Enter takes what the fields hold and saves: the stored grand total is the sum of the
// amounts as stored, also when the key comes in the middle of a field or the week's stored
// total was wrong before.
TEST_F(ExpenseSheet, CtrlEnterInTheMiddleOfAFieldStoresTheSumOfTheStoredAmounts) {
  const struct {
    const char* what;
    std::function<void(ExpenseSheet&)> script;
    std::int64_t stored_cents;
  } cases[] = {
      {"in the middle of an amount",
       [](ExpenseSheet& t) {
         t.new_week();
         t.skip_header();
         t.type("12.50");
         t.keys({kEnter});
         t.type("3.2");
         t.keys({kLeft, kCtrlEnter});
       },
       1570},
      {"in an amount with more decimals than it keeps",
       [](ExpenseSheet& t) {
         t.new_week();
         t.skip_header();
         t.type("1.005");
         t.keys({kLeft, kCtrlEnter});
       },
       101},
      {"in the description of a week whose stored total disagreed",
       [](ExpenseSheet& t) {
         t.reopen([] {
           rec::set_exact(EXP::BREAKFAST_1, {100, 2});
           rec::set_exact(EXP::LUNCH_6, {200, 2});
           rec::set_exact(EXP::TOTAL, {0, 2});
         });
         t.keys({kEnter});
         t.type("Trip");
         t.keys({kLeft, kCtrlEnter});
       },
       300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(empty_file());
    c.script(*this);
    ASSERT_TRUE(run(EXPENSE));
    EXPECT_EQ(ACTION, 0);
    read_back();
    EXPECT_EQ(rec::exact(EXP::TOTAL).units, c.stored_cents);
    EXPECT_EQ(stored_amounts_in_cents(), c.stored_cents);
  }
}

// An amount the sheet cannot show (four integer places, a minus sign taking one) is refused
// where it is typed: a beep, the cursor stays, nothing is kept; a save stops at it.
TEST_F(ExpenseSheet, AnAmountTooLargeToShowIsRefusedWhereItIsTyped) {
  const struct {
    std::string_view typed;
    bool accepted;
    std::int64_t kept_cents;
  } cases[] = {
      {"10000", false, 0},        {"-1000", false, 0},        {"99999", false, 0},
      {"9999.99", true, 999'999}, {"-999.99", true, -99'999}, {"999.995", true, 100'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int beeps_before = console_.beeps();
    new_week();
    skip_header();
    type(c.typed);
    keys({kEnter});
    EXPECT_FALSE(run(EXPENSE));
    EXPECT_EQ(console_.beeps() - beeps_before, c.accepted ? 0 : 1);
    EXPECT_EQ(cursor().row, amount(c.accepted ? kLunch : kBreakfast, 1).row);
    EXPECT_EQ(rec::exact(EXP::BREAKFAST_1).units, c.kept_cents);
  }

  new_week();
  skip_header();
  type("10000");
  keys({kCtrlEnter});
  EXPECT_FALSE(run(EXPENSE));
  EXPECT_EQ(cursor().row, amount(kBreakfast, 1).row);
  EXPECT_EQ(file().count(), 0);
}

TEST_F(ExpenseSheet, LeavingWithoutSavingWritesNothingAndKeepsTheWeekAsItWas) {
  const struct {
    const char* what;
    std::int16_t action;
    std::function<void(ExpenseSheet&)> leave;
  } cases[] = {
      {"Ctrl-Esc in an amount of a new week", 1,
       [](ExpenseSheet& t) {
         t.type("5");
         t.keys({kEnter});
         t.type("7");
         t.keys({kCtrlEsc});
       }},
      {"Esc back through the first field of a new week", 1,
       [](ExpenseSheet& t) {
         t.type("5");
         t.keys({kEnter});
         for (int i = 0; i < 1 + 15 + 1; ++i) t.keys({kEsc});
       }},
      {"Ctrl-Esc after changing a week", 2,
       [](ExpenseSheet& t) {
         t.type("50");
         t.keys({kEnter, kCtrlEsc});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(empty_file());
    if (c.action == 1) {
      new_week();
    } else {
      reopen([] {
        rec::set_exact(EXP::BREAKFAST_1, {100, 2});
        rec::set_exact(EXP::TOTAL, {100, 2});
      });
    }
    skip_header();
    c.leave(*this);
    ASSERT_TRUE(run(EXPENSE));
    EXPECT_EQ(ACTION, c.action);
    EXPECT_EQ(file().count(), c.action == 1 ? 0 : 1);
    // The buffer holds the week as the form found it: the totals shown were not kept.
    EXPECT_EQ(rec::exact(EXP::BREAKFAST_1).units, c.action == 1 ? 0 : 100);
    EXPECT_EQ(rec::exact(EXP::TOTAL).units, c.action == 1 ? 0 : 100);
    if (c.action == 2) {
      read_back();
      EXPECT_EQ(rec::exact(EXP::BREAKFAST_1).units, 100);
      EXPECT_EQ(rec::exact(EXP::TOTAL).units, 100);
    }
  }
}

TEST_F(ExpenseSheet, F1ShowsTheTopicOfTheFieldOrElseOfTheSheet) {
  set_help_file(ZT_HELP_FILE);
  const struct {
    int enters;
    const char* title;
  } cases[] = {
      {0, "WEEK OF"},       {1, "WEEKLY EXPENSE REPORT"},
      {3, "DATES"},         {14, "DAY OF THE WEEK"},
      {15, "MEALS"},        {15 + 3, "YOUR OWN EXPENSE ROWS"},
      {15 + 5, "EXPENSES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    new_week();
    for (int i = 0; i < c.enters; ++i) keys({kEnter});
    keys({f(1)});
    EXPECT_FALSE(run(EXPENSE));
    EXPECT_NE(console_.text().find(c.title), std::string::npos) << console_.text();
  }
}

}  // namespace
}  // namespace zt::test
