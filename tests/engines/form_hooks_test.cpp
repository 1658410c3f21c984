// The form engine's hooks and shared number handling on small instances: values worked out
// afresh at every pass, a step run before every wait and one run just before the write, a form
// without a message line, the one rounding of typed amounts, and a write that fails.
#include "engines/form_engine.h"
#include "tests/support/files_on_screen.h"

namespace zt::test {
namespace {

using namespace key;

constexpr Origin kTopLeft{1, 1};
constexpr WindowSpec kWindow{.rows = 14, .cols = 60, .row = 1, .col = 1, .attr = 0x07};

// --- two amounts, their sum shown as they are typed and stored just before the write ---

ExactNumber sum_of_amounts() {
  return {rec::exact(EXP::BREAKFAST_1).units + rec::exact(EXP::LUNCH_1).units, 2};
}
std::string shown_sum(const ScreenState&) {
  return format_exact(sum_of_amounts(), "ZZZ0.99");
}
void store_sum(FormRun&) {
  rec::set_exact(EXP::TOTAL, sum_of_amounts());
}

constexpr FormField kSumFields[] = {
    {.row = 3, .col = 10, .field = EXP::BREAKFAST_1},
    {.row = 4, .col = 10, .field = EXP::LUNCH_1},
    {.row = 5, .col = 10, .field = EXP::DESC},
};
constexpr ShownField kSumShown[] = {
    {.row = 6, .col = 10, .compute = shown_sum, .width = 7},
};
constexpr FormSpec kSumForm = {
    .file = FileId::EXPENSE,
    .layout = {.window = kWindow},
    .message_row = 2,
    .message_col = 5,
    .fields = kSumFields,
    .shown = kSumShown,
    .before_write = store_sum,
};
void SUM_FORM() {
  run_form(kSumForm);
}

class SumForm : public FilesOnScreenTest {
 protected:
  SumForm() : FilesOnScreenTest({FileId::EXPENSE}) {}
  RecordFile& file() { return data_file(FileId::EXPENSE); }
  void open_for_add() {
    rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
    rec::no_current(FileId::EXPENSE);
    ACTION = 1;
  }
  std::string sum_shown() const { return text(kTopLeft, 6, 10, 7); }
  // The one record of the file, read back.
  void read_back() {
    rec::clear(FileId::EXPENSE, rec::Fill::kLowest);
    file().set_position(EXP::WEEK_KEY);
    ASSERT_EQ(file().next(), 0);
  }
};

TEST_F(SumForm, TheSumFollowsEachCompletedAmountAndAReopenedRecordShowsItAtOnce) {
  open_for_add();
  type("1.15");
  keys({kEnter});
  type("3.20");
  keys({kEnter});
  run(SUM_FORM);
  EXPECT_EQ(sum_shown(), "   4.35");  // 0.1 + 0.2 style sums are exact

  rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
  rec::set_exact(EXP::BREAKFAST_1, {200, 2});
  rec::set_exact(EXP::LUNCH_1, {325, 2});
  ASSERT_EQ(file().add(), 0);
  ACTION = 2;
  run(SUM_FORM);  // no key at all
  EXPECT_EQ(sum_shown(), "   5.25");
}

// Ctrl-Enter pressed in the middle of a field: what it holds is taken, and the stored sum is
// worked out from the amounts as stored.
TEST_F(SumForm, CtrlEnterInTheMiddleOfAFieldStoresTheSumOfWhatIsTyped) {
  open_for_add();
  type("1.15");
  keys({kEnter});
  type("3.2");
  keys({kLeft, kCtrlEnter});
  EXPECT_TRUE(run(SUM_FORM));
  EXPECT_EQ(ACTION, 0);
  read_back();
  EXPECT_EQ(rec::exact(EXP::LUNCH_1), (ExactNumber{320, 2}));
  EXPECT_EQ(rec::exact(EXP::TOTAL), (ExactNumber{435, 2}));
}

// A typed amount with more decimals than the field holds: one rounding, half away from zero on
// the typed digits, for what the field shows and for what the record stores.
TEST_F(SumForm, ATypedAmountIsShownAndStoredWithTheSameRounding) {
  const struct {
    std::string_view typed;
    std::string_view shown;
    std::int64_t stored;
  } cases[] = {
      {"1.005", "   1.01", 101},   {"-1.005", "  -1.01", -101}, {"2.675", "   2.68", 268},
      {"1.0049", "   1.00", 100},  {"0.004", "   0.00", 0},     {"9999.994", "9999.99", 999999},
      {"12.345", "  12.35", 1235}, {"1.25e1", "  12.50", 1250}, {"999.995", "1000.00", 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    open_for_add();
    type(c.typed);
    keys({kEnter});
    run(SUM_FORM);
    EXPECT_EQ(text(kTopLeft, 3, 10, 7), c.shown);
    EXPECT_EQ(rec::exact(EXP::BREAKFAST_1).units, c.stored);
  }
}

TEST_F(SumForm, AnAmountPastWhatTheFieldShowsIsRefusedWhereItIsTyped) {
  open_for_add();
  type("10000");
  keys({kEnter});
  run(SUM_FORM);
  EXPECT_EQ(console_.beeps(), 1);
  EXPECT_EQ(console_.shown().cursor_row + 1, 3);
  EXPECT_EQ(rec::exact(EXP::BREAKFAST_1).units, 0);
}

// --- a form with no message line: its own step shows what stands there instead ---

void show_description_or_question(FormRun&) {
  zt::screen().show(2, 5, ACTION == 3 ? centred(MESSAGE, 30) : rec::text(EXP::DESC));
}
constexpr FormField kStatusFields[] = {{.row = 3, .col = 10, .field = EXP::NOTE}};
constexpr FormSpec kStatusForm = {
    .file = FileId::EXPENSE,
    .layout = {.window = kWindow},
    .message_row = 0,
    .fields = kStatusFields,
    .before_wait = show_description_or_question,
};
void STATUS_FORM() {
  run_form(kStatusForm);
}

TEST_F(SumForm, AFormWithoutAMessageLineShowsWhatItsOwnStepPutsThere) {
  rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
  rec::set_text(EXP::DESC, "Trip to Boston");
  ASSERT_EQ(file().add(), 0);
  for (const auto& [action, shown] :
       {std::pair<std::int16_t, std::string_view>{2, "Trip to Boston                "},
        {3, "    Press Enter to Delete     "}}) {
    SCOPED_TRACE(action);
    ACTION = action;
    keys({kEnd});  // a key the form takes without completing anything
    run(STATUS_FORM);
    EXPECT_EQ(text(kTopLeft, 2, 5, 30), shown);
  }
}

// --- a write that fails keeps the form open where the user can save again ---

TEST_F(SumForm, AFailedWriteKeepsTheFormOpenWithActionAsItWas) {
  const struct {
    std::int16_t action;
    int waits_on_row;  // the first data field, or the delete confirmation (no cursor)
  } cases[] = {{2, 3}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
    rec::set_text(EXP::DESC, "Gone");
    rec::no_current(FileId::EXPENSE);  // nothing to rewrite or delete
    ACTION = c.action;
    type("7");
    keys({kCtrlEnter, kEnter});  // the stop message acknowledged
    EXPECT_FALSE(run(SUM_FORM));
    EXPECT_EQ(ACTION, c.action);
    EXPECT_EQ(console_.shown().cursor_visible ? console_.shown().cursor_row + 1 : 0,
              c.waits_on_row);
    EXPECT_EQ(file().count(), 0);
  }
}

}  // namespace
}  // namespace zt::test
