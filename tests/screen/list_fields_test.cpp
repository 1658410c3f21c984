// Choice lists, the selection bar and pause fields: which keys move, which end the wait,
// what they report and store.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "services/screen/fields.h"
#include "services/terminal/keys.h"

namespace zt::test {
namespace {

using namespace key;

// Feeds scripted keys to the fields that are picked from and not typed into: choice lists,
// selection bars and pauses. A choice moves among its items and stores the chosen text in its
// variable. A bar moves over the entries of a page and reports other keys to the caller, keeping
// the focus so that the caller can act and call accept again. The Bar fixture opens a window with
// five entries before building its fields, and most bar tests start from there.
struct ChoiceCase {
  const char* name;
  std::vector<int> keys;
  int chosen;
  const char* stored;
  int beeps;
};

class ChoiceList : public ScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceList, MovesAndPicksByFirstCharacter) {
  const ChoiceCase& c = GetParam();
  // The variable matches the first item, so every row starts with item 1 chosen.
  std::string port = "LPT1";
  FieldSet fields;
  fields.add_choice({{4, 5, "LPT1"}, {5, 5, "LPT2"}, {6, 5, "COM1"}, {7, 5, "AUX"}},
                    bind_text(port));
  fields.display();
  keys(c.keys);
  EXPECT_EQ(fields.accept(), 1);
  EXPECT_EQ(fields.chosen(1), c.chosen);
  EXPECT_EQ(port, c.stored);
  EXPECT_EQ(console.beeps(), c.beeps);
  EXPECT_TRUE(console.script_done());
  // Changed compares the choice with the starting one, not whether keys were pressed: moving away
  // and wrapping back to item 1 counts as unchanged.
  EXPECT_EQ(fields.changed(1), c.chosen != 1);
  // The chosen item stands out.
  EXPECT_EQ(screen.cell(3 + c.chosen, 5).attr, inverse(0x07));
}

// A letter is matched without regard to case. 'c' belongs to COM1 alone and completes the field by
// itself, so its row has no Enter. 'l' is shared by LPT1 and LPT2 and only moves to the next of
// them: once gives LPT2, twice comes round to LPT1 again.
INSTANTIATE_TEST_SUITE_P(
    Fields, ChoiceList,
    ::testing::Values(ChoiceCase{"down", {kDown, kEnter}, 2, "LPT2", 0},
                      ChoiceCase{"up_wraps_to_the_last", {kUp, kEnter}, 4, "AUX", 0},
                      ChoiceCase{"down_wraps_to_the_first", {kEnd, kDown, kTab}, 1, "LPT1", 0},
                      ChoiceCase{"right_and_left", {kRight, kRight, kLeft, kEnter}, 2, "LPT2", 0},
                      ChoiceCase{"home", {kEnd, kHome, kEnter}, 1, "LPT1", 0},
                      ChoiceCase{"only_item_with_the_letter_completes", {'c'}, 3, "COM1", 0},
                      ChoiceCase{"shared_letter_moves_on", {'l', kEnter}, 2, "LPT2", 0},
                      ChoiceCase{"shared_letter_cycles", {'L', 'L', kEnter}, 1, "LPT1", 0},
                      ChoiceCase{"no_such_letter_beeps", {'z', kEnter}, 1, "LPT1", 1},
                      ChoiceCase{"esc_leaves_with_the_choice", {kDown, kEsc}, 2, "LPT2", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ChoiceShowsTheItemOfItsVariable) {
  std::string answer = "N";
  FieldSet fields;
  fields.add_choice({{2, 2, "Y"}, {2, 4, "N"}}, bind_text(answer));
  fields.display();
  EXPECT_EQ(fields.chosen(1), 2);
  EXPECT_EQ(fields.shown_text(1), "N");
  // The box spans all items, from column 2 to column 4.
  EXPECT_EQ(fields.box(1).cols, 3);
}

// A browse page: stop 1, the bar 2 over 5 entries of which 3 are shown.
class Bar : public ScreenTest {
 protected:
  // The window opens before the field set is made: the set belongs to it.
  struct PageWindow {
    explicit PageWindow(Screen& screen) {
      screen.open_window({.rows = 12, .cols = 30, .row = 2, .col = 2, .attr = 0x0E});
      for (int r = 0; r < 5; ++r) screen.show(4 + r, 3, "entry");
    }
  };
  // The bar must be added before its count is set, since the count goes to it by field number.
  // Five entries fit the page but only three are in use, and selecting 2 starts the tests on the
  // bar.
  Bar() {
    fields.add_stop();
    fields.add_bar({.row = 4, .col = 3, .width = 20, .entries = 5});
    fields.set_bar_count(2, 3);
    fields.select(2);
  }
  // Members are built in the order they are declared, so this one has to stay above the field set.
  PageWindow window{screen};
  FieldSet fields{screen};
};

// One row of the bar table. Completed is 2 when the bar hands a key to the caller, and 1 when Esc
// goes back to the stop.
struct BarCase {
  const char* name;
  std::vector<int> keys;
  int completed;
  int reported;  // last_key()
  int entry;
  int beeps;
};

class BarKeys : public Bar, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarKeys, MovesItselfAndReportsTheRest) {
  const BarCase& c = GetParam();
  keys(c.keys);
  EXPECT_EQ(fields.accept(), c.completed);
  EXPECT_EQ(fields.last_key(), c.reported);
  EXPECT_EQ(fields.bar_entry(2), c.entry);
  EXPECT_EQ(console.beeps(), c.beeps);
  EXPECT_TRUE(console.script_done());
  if (c.completed == 2) {
    EXPECT_EQ(fields.next_field(), 2);  // the bar keeps the focus
  }
}

// Unlike a choice, the bar does not wrap. With three entries shown, the third Down finds it on
// entry 3, so it stays there and the key is reported, which lets a browse scroll its page. Left,
// Tab and F5 are neither moves nor reported: each beeps and the wait goes on until Enter.
INSTANTIATE_TEST_SUITE_P(
    Fields, BarKeys,
    ::testing::Values(BarCase{"enter", {kDown, kDown, kEnter}, 2, kEnter, 3, 0},
                      BarCase{"down_at_last_shown_entry", {kDown, kDown, kDown}, 2, kDown, 3, 0},
                      BarCase{"up_at_first", {kUp}, 2, kUp, 1, 0},
                      BarCase{"end_then_up_moves", {kEnd, kUp, kPgDn}, 2, kPgDn, 2, 0},
                      BarCase{"home", {kEnd, kHome, kPgUp}, 2, kPgUp, 1, 0},
                      BarCase{"ctrl_pgup", {kCtrlPgUp}, 2, kCtrlPgUp, 1, 0},
                      BarCase{"ctrl_pgdn", {kCtrlPgDn}, 2, kCtrlPgDn, 1, 0},
                      BarCase{"ins", {kIns}, 2, kIns, 1, 0},
                      BarCase{"del", {kDown, kDel}, 2, kDel, 2, 0},
                      BarCase{"ctrl_enter", {kCtrlEnter}, 2, kCtrlEnter, 1, 0},
                      BarCase{"backspace", {kBackspace}, 2, kBackspace, 1, 0},
                      BarCase{"character", {'s'}, 2, 's', 1, 0},
                      BarCase{"other_keys_beep", {kLeft, kTab, f(5), kEnter}, 2, kEnter, 1, 3},
                      BarCase{"esc_goes_back", {kDown, kEsc}, 1, kEsc, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bar, IsDrawnOnlyWhileItWaits) {
  keys({kDown, kEnter});
  fields.accept();
  // Shown while waiting for Enter: the bar on entry 2, screen row 2 + 5 - 1 = 6.
  // Window-relative column 3 is screen column 4.
  EXPECT_EQ(console.attr(6, 4), inverse(0x0E));
  // The bar is 20 wide from screen column 4, so column 23 is its last cell and 24 keeps the
  // window's colour.
  EXPECT_EQ(console.attr(6, 23), inverse(0x0E));
  EXPECT_EQ(console.attr(6, 24), 0x0E);
  EXPECT_EQ(console.attr(5, 4), 0x0E);
  // Once the wait is over the page is as the browse drew it.
  EXPECT_EQ(screen.cell(5, 3).attr, 0x0E);
  const FieldBox box = fields.box(2);
  EXPECT_EQ(box.row, 4);
  // The box covers all five entries the bar was made for, not just the three in use.
  EXPECT_EQ(box.rows, 5);
  EXPECT_EQ(box.cols, 20);
}

TEST_F(Bar, EntriesOfSeveralRowsMoveByWholeEntries) {
  FieldSet tall;
  // This bar has a colour of its own and no count set, and still moves over its entries. Entry 2
  // begins at row 3 + 2 = 5.
  tall.add_bar({.row = 3, .col = 2, .width = 10, .entries = 3, .rows_per_entry = 2, .attr = 0x70});
  keys({kDown, kEnter});
  tall.accept();
  // Entry 2 covers rows 5 and 6 of the window: screen rows 6 and 7.
  EXPECT_EQ(console.attr(6, 3), 0x70);
  EXPECT_EQ(console.attr(7, 3), 0x70);
  EXPECT_EQ(console.attr(8, 3), 0x0E);
}

TEST_F(Bar, EmptyPageAndCompletionPassCompleteAtOnce) {
  fields.set_bar_count(2, 0);
  EXPECT_EQ(fields.accept(), 2);
  // Entries are put back so that it is the pass, not an empty page, that completes the bar the
  // second time.
  fields.set_bar_count(2, 3);
  fields.select(1);
  fields.complete_from_current();
  EXPECT_EQ(fields.accept(), 1);
  EXPECT_EQ(fields.accept(), 2);
  EXPECT_EQ(fields.last_key(), kEnter);
  // The bar is the last field of the set, so the pass ends with it.
  EXPECT_FALSE(fields.pass_running());
  EXPECT_TRUE(console.script_done());
}

// Both ways of going out of range are pulled back: entry 3 becomes 2 when the count drops to 2,
// and asking for entry 9 also gives 2. An entry number from the bar thus stays usable after a page
// shrinks.
TEST_F(Bar, SelectedEntryStaysWithinTheShownEntries) {
  fields.set_bar_entry(2, 3);
  fields.set_bar_count(2, 2);
  EXPECT_EQ(fields.bar_entry(2), 2);
  fields.set_bar_entry(2, 9);
  EXPECT_EQ(fields.bar_entry(2), 2);
}

TEST_F(ScreenTest, APasteMayTypeWhatTheWaitingFieldHoldsAndAMargin) {
  FieldSet fields;
  std::string entry, memo, choice;
  const int typed =
      fields.add_entry({.row = 2, .col = 2, .picture = text_picture(20)}, bind_text(entry));
  const int text = fields.add_text({.row = 3, .col = 2, .rows = 3, .cols = 10}, bind_text(memo));
  const int chosen = fields.add_choice({{7, 2, "Y"}, {7, 4, "N"}}, bind_text(choice));
  const int bar = fields.add_bar({.row = 8, .col = 2, .width = 47, .entries = 2});
  const int pause = fields.add_pause();
  // The room is what the field could take: 20 cells of text, 3 rows of 10 for the memo, one
  // character for a choice, the bar's width, nothing for a pause. The keys differ because Enter
  // only starts a new line in the memo, and Tab beeps on a bar.
  const struct {
    int field, key, room;
  } cases[] = {{typed, key::kTab, 20},
               {text, key::kTab, 30},
               {chosen, key::kTab, 1},
               {bar, key::kEnter, 47},
               {pause, key::kEnter, 0}};
  for (const auto& c : cases) {
    keys({c.key});
    // Each field is chosen directly, so the result does not depend on where the one before it
    // moved on to.
    fields.select(c.field);
    EXPECT_EQ(fields.accept(), c.field);
    EXPECT_EQ(console.paste_limit(), c.room + FieldSet::kPasteMargin) << "field " << c.field;
  }
}

// A pause completes on whatever key comes and leaves its meaning to the caller. Only Enter moves
// on to field 3; after Esc or 'x' the pause is still the next field, so calling accept again waits
// there once more.
TEST_F(ScreenTest, PauseReportsEveryKeyAndMovesOnOnlyAfterEnter) {
  FieldSet fields;
  fields.add_stop();
  fields.add_pause();
  fields.add_stop();
  fields.select(2);
  keys({kEsc, 'x', kEnter});
  EXPECT_EQ(fields.accept(), 2);
  EXPECT_EQ(fields.last_key(), kEsc);  // Esc does not move back past the pause
  EXPECT_EQ(fields.next_field(), 2);
  EXPECT_EQ(fields.accept(), 2);
  EXPECT_EQ(fields.last_key(), 'x');
  EXPECT_EQ(fields.accept(), 2);
  EXPECT_EQ(fields.last_key(), kEnter);
  EXPECT_EQ(fields.next_field(), 3);
}

}  // namespace
}  // namespace zt::test
