// The expense sheets in a fresh run of the program: the list of the weeks in the order of
// their week-of text, the listing byte for byte, a save that fails on the disk, and the golden
// screens of the list and the sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "data/expense_layout.h"
#include "engines/record_access.h"
#include "engines/work_variables.h"
#include "expenses/expenses.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "services/records/sqlite_fault_vfs.h"
#include "services/terminal/keys.h"
#include "support/file_contents.h"
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

struct Week {
  std::string_view week_of;  // as stored: " 1/04/1993"
  std::string_view desc = "";
  std::int64_t total_cents = 0;
  std::string_view note = "";
  std::string_view note2 = "";
};

std::uint32_t add_week(const Week& w) {
  rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
  rec::set_text(EXP::WEEK_OF, w.week_of);
  rec::set_text(EXP::DESC, w.desc);
  rec::set_text(EXP::NOTE, w.note);
  rec::set_text(EXP::NOTE2, w.note2);
  rec::set_exact(EXP::TOTAL, {w.total_cents, 2});
  EXPECT_EQ(rec::add(FileId::EXPENSE), 0);
  return rec::pointer(FileId::EXPENSE);
}

// The list's window, 22 x 46, centred: window row r, column c stand at screen row r + 1,
// column c + 17.
std::string list_line(const Scenario& s, int line) {
  return s.text(4 + line + 1, 2 + 17, 44);
}

// The line the bar is on (0: none), read from its colours.
int bar_line(const Scenario& s) {
  for (int line = 1; line <= 16; ++line)
    if (s.attr(4 + line + 1, 3 + 17) != 0x0E) return line;
  return 0;
}

TEST(ExpenseList, WeeksAreListedByTheirDateTextMonthFirstAndEqualWeeksAreBothKept) {
  Scenario s;
  add_week({"12/28/1992", "Boston sales calls"});
  add_week({" 1/04/1993", "Chicago trade show"});
  // Ins: a third week through the form; the list then starts with it.
  s.keys({key::kIns});
  s.type("1/04/1993").keys({key::kEnter});
  s.type("Denver").keys({key::kCtrlEnter});
  s.keys({key::kCtrlPgUp});
  s.type("12").keys({key::kBackspace});  // no locator: typing moves nothing
  EXPECT_FALSE(s.run(EXPENSE_MAIN));
  EXPECT_EQ(list_line(s, 1), "  1/04/1993  Chicago trade show             ");
  EXPECT_EQ(list_line(s, 2), "  1/04/1993  Denver                         ");
  EXPECT_EQ(list_line(s, 3), " 12/28/1992  Boston sales calls             ");
  EXPECT_EQ(list_line(s, 4), std::string(44, ' '));
  EXPECT_EQ(bar_line(s), 1) << "the bar stays on the first week";
  EXPECT_EQ(rec::file(FileId::EXPENSE).count(), 3);
}

// Reports print to the working directory's ports: the scenario's directory while it runs.
class InScenarioDirectory {
 public:
  explicit InScenarioDirectory(const Scenario& s) : previous_(fs::current_path()) {
    fs::current_path(s.dir());
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
  }
  ~InScenarioDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

std::string expected(const std::string& name) {
  return read_all(fs::path(ZT_LISTINGS_DIR) / name);
}

TEST(ExpenseListing, EveryWeekWithItsStoredTotalInTheOrderOfTheWeekText) {
  Scenario s;
  InScenarioDirectory here(s);
  EXPECT_TRUE(s.run(EXP_RPT));
  EXPECT_EQ(read_all("LPT1.PRN"), expected("expense_listing_empty.txt"));

  add_week({"12/28/1992", "Boston sales calls", 123'456,
            "Client dinner receipts in the blue folder", "never printed"});
  add_week(
      {" 1/04/1993", "Chicago trade show", 71'999'928, "Booth, hotel and car for the whole week"});
  const std::uint32_t last = add_week({" 1/04/1993"});
  EXPECT_TRUE(s.run(EXP_RPT));
  EXPECT_EQ(read_all("LPT1.PRN"), expected("expense_listing_weeks.txt"));
  EXPECT_EQ(rec::pointer(FileId::EXPENSE), last) << "the current week put back";
  EXPECT_EQ(RPT_DEVICE, "");
}

// 3,000 weeks with a page of the week index overwritten in the middle: the listing meets the
// damage part way. It tells so as every list does, rather than pass off the weeks printed
// before it as the whole listing, and the next start rebuilds the file.
TEST(ExpenseListing, DamageMetWhileListingIsToldAndTheFileRebuiltAtTheNextStart) {
  constexpr int kWeeks = 3'000;
  auto damaged_weeks = [](const fs::path& dir) {
    RecordFile& exp = data_file(FileId::EXPENSE);
    ASSERT_EQ(exp.create(dir), 0);
    ASSERT_EQ(exp.add_all([n = 0](RecordBuffer& b) mutable {
      b.clear();
      const int day = n * 7919 % kWeeks;
      b.set_text(EXP::WEEK_OF, std::to_string(1 + day % 12) + "/" + std::to_string(10 + day % 19) +
                                   "/" + std::to_string(1000 + day));
      return n++ < kWeeks;
    }),
              0);
    exp.close();
    const IndexPages index = index_pages(dir / "EXPENSE.DAT", EXP::WEEK_KEY);
    ASSERT_GE(index.pages.size(), 4u);
    const std::int64_t middle = index.pages[index.pages.size() / 2];
    std::fstream file(dir / "EXPENSE.DAT", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((middle - 1) * index.page_size);
    const std::string garbage(static_cast<std::size_t>(index.page_size), '\x01');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  };
  Scenario s({.prepare = damaged_weeks});
  InScenarioDirectory here(s);
  EXPECT_FALSE(s.run(EXP_RPT)) << "the notice waits for its key";
  EXPECT_TRUE(s.shows("Error: KEY FILE MUST BE REBUILT Reading EXPENSE")) << s.screen_text();
  EXPECT_TRUE(s.shows("EXPENSE.DAT will be rebuilt at the next start")) << s.screen_text();
  EXPECT_TRUE(read_all("LPT1.PRN").starts_with("\r\r")) << "what was read is printed";

  Scenario closed({.prepare = damaged_weeks});
  InScenarioDirectory there(closed);
  closed.keys({key::kEsc});  // closes the notice, not the program
  EXPECT_TRUE(closed.run(EXP_RPT));
  close_data_files();
  EXPECT_EQ(data_file(FileId::EXPENSE).open(closed.dir()), record_error::kRebuildKeys);
  data_file(FileId::EXPENSE).close();
}

class ExpenseWriteErrors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fault_vfs::install(); }
  void SetUp() override { set_record_file_vfs(fault_vfs::kName); }
  void TearDown() override {
    fault_vfs::disarm();
    set_record_file_vfs("");
  }
};

// A new week typed as far as Air of day 1, then saved with Ctrl-Enter.
void type_week(Scenario& s) {
  s.type("12/28/92").keys({key::kEnter});
  s.type("Boston").keys({key::kEnter});
  for (int i = 0; i < 13; ++i) s.keys({key::kEnter});
  s.type("12.50").keys({key::kEnter});
  s.type("23.15").keys({key::kEnter});
  s.type("31.99").keys({key::kEnter});
  s.type("Taxi").keys({key::kEnter});
  s.type("18").keys({key::kEnter});
  s.type("412").keys({key::kCtrlEnter});
}

void open_new_week() {
  rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
  rec::no_current(FileId::EXPENSE);
  ACTION = 1;
}

// The sheet's window, 25 x 78, stands at screen column 2.
std::string sheet_text(const Scenario& s, int row, int col, int width) {
  return s.text(row, col + 1, width);
}

TEST_F(ExpenseWriteErrors, AFailedSaveKeepsTheSheetWithEveryFigureTyped) {
  Scenario s;
  type_week(s);
  s.keys({key::kEnter});  // acknowledges the error
  open_new_week();
  fault_vfs::arm({.mode = fault_vfs::Mode::kFailOnce, .at_operation = 1, .disk_full = true});
  EXPECT_FALSE(s.run(EXPENSE)) << "the sheet waits again";
  ASSERT_TRUE(fault_vfs::triggered());
  EXPECT_EQ(ACTION, 1);
  EXPECT_EQ(rec::file(FileId::EXPENSE).count(), 0);
  EXPECT_TRUE(s.shows("EXPENSE REPORTING")) << s.screen_text();
  EXPECT_EQ(sheet_text(s, 5, 40, 6), "Boston");
  EXPECT_EQ(sheet_text(s, 11, 14, 7), "  23.15");
  EXPECT_EQ(sheet_text(s, 13, 4, 9), "Taxi     ");
  EXPECT_EQ(sheet_text(s, 14, 14, 7), " 412.00");
  EXPECT_EQ(sheet_text(s, 24, 67, 9), "   497.64");
}

// Whatever disk operation of the save fails, the error is told exactly when the week is not in
// the file, and the next Ctrl-Enter saves it once, with its grand total.
TEST_F(ExpenseWriteErrors, TheWeekIsSavedOnceAtTheNextCtrlEnterWhateverFailed) {
  for (int point = 1;; ++point) {
    SCOPED_TRACE("I/O error at disk operation " + std::to_string(point));
    ASSERT_LT(point, 200) << "never ran clean";
    Scenario s;
    type_week(s);
    s.keys({key::kEnter, key::kCtrlEnter});  // acknowledges an error and saves again
    open_new_week();
    fault_vfs::arm({.mode = fault_vfs::Mode::kFailOnce, .at_operation = point});
    EXPECT_TRUE(s.run(EXPENSE)) << s.screen_text();
    const bool hit = fault_vfs::triggered();
    fault_vfs::disarm();
    EXPECT_EQ(ACTION, 0);
    ASSERT_EQ(rec::file(FileId::EXPENSE).count(), 1);
    rec::set_start(EXP::WEEK_KEY);
    ASSERT_TRUE(rec::next(FileId::EXPENSE));
    EXPECT_EQ(rec::exact(EXP::AIR_1).units, 41'200);
    EXPECT_EQ(rec::exact(EXP::TOTAL).units, 49'764);
    if (!hit) break;
  }
}

TEST(ExpenseGolden, TheListOfWeeks) {
  Scenario s;
  add_week({"12/28/1992", "Boston sales calls"});
  add_week({" 1/04/1993", "Chicago trade show"});
  add_week({" 1/11/1993", "Denver, then home"});
  s.keys({key::kDown});
  EXPECT_FALSE(s.run(EXPENSE_MAIN));
  EXPECT_TRUE(test::matches_golden(s.console(), "expenses_list"));
}

TEST(ExpenseGolden, AWeekReopenedFromTheList) {
  Scenario s;
  rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
  rec::set_text(EXP::WEEK_OF, " 1/04/1993");
  rec::set_text(EXP::DESC, "Chicago trade show");
  rec::set_text(EXP::NOTE, "Booth, hotel and car for the whole week");
  const char* const dates[] = {"1/04", "1/05", "1/06", "1/07", "1/08", "1/09"};
  const char* const days[] = {"M", "T", "W", "R", "F", "S"};
  const FieldRef date_fields[] = {EXP::DATE_1, EXP::DATE_2, EXP::DATE_3,
                                  EXP::DATE_4, EXP::DATE_5, EXP::DATE_6};
  const FieldRef day_fields[] = {EXP::DAY_1, EXP::DAY_2, EXP::DAY_3,
                                 EXP::DAY_4, EXP::DAY_5, EXP::DAY_6};
  for (int d = 0; d < EXP::kDays; ++d) {
    rec::set_text(date_fields[d], dates[d]);
    rec::set_text(day_fields[d], days[d]);
    rec::set_exact(EXP::kAmounts[0][d], {850 + 25 * d, 2});  // breakfast
    rec::set_exact(EXP::kAmounts[6][d], {18'900, 2});        // hotel
  }
  rec::set_text(EXP::MISC1_D, "Taxi");
  rec::set_exact(EXP::MISC1_2, {2'340, 2});
  rec::set_exact(EXP::AIR_1, {41'200, 2});
  rec::set_exact(EXP::PARKING_6, {-500, 2});  // a refund
  ASSERT_EQ(rec::add(FileId::EXPENSE), 0);
  s.keys({key::kEnter});
  EXPECT_FALSE(s.run(EXPENSE_MAIN));
  EXPECT_TRUE(test::matches_golden(s.console(), "expenses_sheet"));
}

}  // namespace
}  // namespace zt
