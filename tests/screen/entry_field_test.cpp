// Entry fields: the editing keys, each attribute, numeric and date refusal, moving between
// fields, alerted keys, take from the screen and the completion pass.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "services/screen/fields.h"
#include "services/terminal/keys.h"

namespace zt::test {
namespace {

using namespace key;

// Drives entry fields with scripted keys and checks what is stored, shown, beeped at and
// completed. A FieldSet holds numbered fields bound to plain variables: display draws them, accept
// reads keys until a field completes or an alerted key arrives, and the variable is then compared.
// Three parameter tables cover text, number and date fields between two stops. The later tests
// build their own sets to follow movement, alerts, take, the completion pass and the insert mode
// across several fields.
constexpr int kE = 0x82;  // code page 437 e-acute; its capital is 0x90

// One entry field between two stops, as forms have them: stop 1, the field 2, stop 3.
class EntryTest : public ScreenTest {
 protected:
  // The keys are queued first because accept reads them as it runs. Selecting 2 skips the leading
  // stop. The result is 2 when the field is completed forward, and 1 when Esc or Up goes back,
  // since stop 1 then completes without a key.
  int run(const std::vector<int>& script) {
    keys(script);
    fields.select(2);
    return fields.accept();
  }
  FieldSet fields;
};

// One row of the text table. The keys are the whole script, so a row must end with a key that
// completes the field or leaves it, or fill a field that completes by itself. The last number is
// the field accept reports: 2 for forward, 1 for back.
struct TextCase {
  const char* name;
  int width;
  unsigned attributes;
  std::string initial;
  std::vector<int> keys;
  std::string stored;  // without the trailing blanks
  int beeps;
  int completed;
};

class TextEntry : public EntryTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextEntry, EditsAndStores) {
  const TextCase& c = GetParam();
  std::string value = c.initial;
  // This stop makes the entry field number 2, which run selects, and gives Esc and Up somewhere to
  // go.
  fields.add_stop();
  fields.add_entry(
      {.row = 5, .col = 10, .picture = text_picture(c.width), .attributes = c.attributes},
      bind_text(value));
  fields.add_stop();
  fields.display();
  EXPECT_EQ(run(c.keys), c.completed);
  EXPECT_EQ(console.beeps(), c.beeps);
  // Keys left over would mean that the field completed earlier than the row expects.
  EXPECT_TRUE(console.script_done());
  // Completing forward stores the text padded with blanks to the field's width, so "abc" in a
  // field of 10 is stored as ten characters.
  if (c.completed == 2) {
    EXPECT_EQ(value.size(), static_cast<std::size_t>(c.width));
  }
  // Cuts the padding. For a value of blanks alone find_last_not_of gives npos, and npos + 1 wraps
  // to 0, which leaves an empty string to compare.
  EXPECT_EQ(value.substr(0, value.find_last_not_of(' ') + 1), c.stored);
  // Left alone again, the field shows its value in the field colours.
  EXPECT_EQ(screen.cell(5, 10).attr, 0x07);
}

// In the full field "abc" of width 3 an inserted 'x' has no room, so it beeps and changes nothing.
// Without AUTO_COMPLETE the cursor stays on the last cell: after 'n' and 'y', the 'z' overwrites
// the 'y' and gives "nz". REQUIRED holds back Enter on a blank field with one beep, but Esc still
// leaves, and the row then expects field 1.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextEntry,
    ::testing::Values(
        TextCase{"typing_then_enter", 10, 0, "", {'a', 'b', 'c', kEnter}, "abc", 0, 2},
        TextCase{"insert_is_the_default", 10, 0, "bc", {'a', kEnter}, "abc", 0, 2},
        TextCase{"overwrite_attribute", 10, OVERWRITE, "xbc", {'a', kEnter}, "abc", 0, 2},
        TextCase{"insert_attribute", 10, INSERT, "bc", {'a', kEnter}, "abc", 0, 2},
        TextCase{"ins_toggles_overwrite", 10, 0, "xbc", {kIns, 'a', kIns, kEnter}, "abc", 0, 2},
        TextCase{"upper", 10, UPPER, "", {'a', 'Z', '1', kE, kEnter}, "AZ1\x90", 0, 2},
        TextCase{"trim_left_on_leaving", 10, TRIM_LEFT, "   abc", {kEnter}, "abc", 0, 2},
        TextCase{"cursor_keys",
                 10,
                 0,
                 "ac",
                 {kRight, 'b', kEnd, 'd', kHome, '>', kEnter},
                 ">abcd",
                 0,
                 2},
        TextCase{"left_stops_at_start", 10, 0, "bc", {kLeft, kLeft, 'a', kEnter}, "abc", 0, 2},
        TextCase{"backspace", 10, 0, "abcd", {kEnd, kBackspace, kEnter}, "abc", 0, 2},
        TextCase{"backspace_at_start_does_nothing", 10, 0, "ab", {kBackspace, kEnter}, "ab", 0, 2},
        TextCase{"del", 10, 0, "xabc", {kDel, kEnter}, "abc", 0, 2},
        TextCase{"full_field_refuses_insert", 3, 0, "abc", {'x', kEnter}, "abc", 1, 2},
        TextCase{"auto_complete_at_last_position",
                 2,
                 AUTO_COMPLETE | UPPER | OVERWRITE,
                 "",
                 {'n', 'y'},
                 "NY",
                 0,
                 2},
        TextCase{
            "without_auto_complete_waits", 2, OVERWRITE, "", {'n', 'y', 'z', kEnter}, "nz", 0, 2},
        TextCase{"required_refuses_blank", 10, REQUIRED, "", {kEnter, 'a', kEnter}, "a", 1, 2},
        TextCase{
            "required_counts_after_trim", 10, REQUIRED | TRIM_LEFT, "  ", {kEnter, kEsc}, "", 1, 1},
        TextCase{"tab_completes", 10, 0, "", {'a', kTab}, "a", 0, 2},
        TextCase{"down_completes", 10, 0, "", {'a', kDown}, "a", 0, 2},
        TextCase{"esc_goes_back_keeping_the_text", 10, REQUIRED, "", {'a', kEsc}, "a", 0, 1},
        TextCase{"up_goes_back", 10, 0, "", {kUp}, "", 0, 1},
        TextCase{"unknown_key_beeps", 10, 0, "", {f(5), 'a', kEnter}, "a", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the number table: the mask, the value before, the keys, then the value, text and
// beeps expected. A refused entry is one whose stored value equals the initial one.
struct NumberCase {
  const char* name;
  const char* mask;
  double initial;
  std::vector<int> keys;
  double stored;
  const char* shown;
  int beeps;
};

class NumberEntry : public EntryTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberEntry, AcceptsOnlyNumericCharacters) {
  const NumberCase& c = GetParam();
  double value = c.initial;
  fields.add_stop();
  fields.add_entry({.row = 3, .col = 4, .picture = number_picture(c.mask)}, bind_number(value));
  fields.add_stop();
  fields.display();
  run(c.keys);
  EXPECT_DOUBLE_EQ(value, c.stored);
  EXPECT_EQ(console.beeps(), c.beeps);
  // Shows the image as it is after the field was left. The console otherwise still holds the one
  // from the last wait, with the raw typing instead of the formatted number.
  screen.present();
  EXPECT_EQ(console.text(3, 4, static_cast<int>(std::string_view(c.mask).size())), c.shown);
}

// Characters are checked as they are typed, the whole number on Enter. "1--" passes key by key but
// is refused on Enter with one beep, and Esc leaves 7 in place. 1234 needs four digits where
// "ZZ0.99" has three, so it beeps; Backspace makes it 123, which fits as "123.00". In "0.99" the
// sign of -1 finds no cell. The letter e is allowed, so 1e2 gives 100.
INSTANTIATE_TEST_SUITE_P(
    Fields, NumberEntry,
    ::testing::Values(
        NumberCase{"first_digit_replaces", "ZZ,ZZ0", 12, {'3', '4', kEnter}, 34, "    34", 0},
        NumberCase{"letters_beep", "ZZ,ZZ0", 12, {'3', 'x', ' ', '4', kEnter}, 34, "    34", 2},
        NumberCase{
            "grouping_on_leaving", "ZZ,ZZ0", 0, {'1', '2', '3', '4', kEnter}, 1234, " 1,234", 0},
        NumberCase{"exponent", "ZZ,ZZ0", 0, {'1', 'e', '2', kEnter}, 100, "   100", 0},
        NumberCase{"decimals", "ZZ0.99", 0, {'-', '1', '.', '5', kEnter}, -1.5, " -1.50", 0},
        NumberCase{"editing_keeps_the_value",
                   "ZZ,ZZ0",
                   1234,
                   {kEnd, kBackspace, kEnter},
                   123,
                   "   123",
                   0},
        NumberCase{
            "not_a_number_is_refused", "ZZ,ZZ0", 7, {'1', '-', '-', kEnter, kEsc}, 7, "     7", 1},
        NumberCase{"too_large_for_the_mask_is_refused",
                   "ZZ0.99",
                   7,
                   {'1', '2', '3', '4', kEnter, kBackspace, kEnter},
                   123,
                   "123.00",
                   1},
        NumberCase{"no_room_for_the_sign_is_refused",
                   "0.99",
                   1.5,
                   {'-', '1', kEnter, kEsc},
                   1.5,
                   "1.50",
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the date table. The field always starts from 1 January 2000, so that day as the
// stored value means the typing was refused.
struct DateCase {
  const char* name;
  const char* mask;
  std::vector<int> keys;
  std::int32_t stored;  // 0: no date
  const char* shown;
  int beeps;
};

class DateEntry : public EntryTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateEntry, StoresOnlyRealDates) {
  const DateCase& c = GetParam();
  // The start value is a real date, so a refused entry, which keeps it, differs from a blank one,
  // which stores 0.
  std::int32_t day = day_number(2000, 1, 1);
  fields.add_stop();
  fields.add_entry({.row = 3, .col = 4, .picture = date_picture(c.mask)}, bind_day(day));
  fields.add_stop();
  fields.display();
  run(c.keys);
  EXPECT_EQ(day, c.stored);
  EXPECT_EQ(console.beeps(), c.beeps);
  screen.present();
  // The mask's own length will not do here: the month takes two cells for one m, so "m/dd/yy"
  // shows 8 characters and "m/dd/yyyy" 10.
  EXPECT_EQ(console.text(3, 4, std::string_view(c.mask) == "m/dd/yyyy" ? 10 : 8), c.shown);
}

// Short and long years may be typed under either mask, and the mask alone decides how the date is
// shown: 12/1/27 comes back as "12/01/2027". The 30th of February beeps once on Enter, and Esc
// then leaves the old day. In the last row eight Dels from the start empty the eight shown
// characters, and Enter stores 0 without a beep.
INSTANTIATE_TEST_SUITE_P(
    Fields, DateEntry,
    ::testing::Values(DateCase{"long_year",
                               "m/dd/yyyy",
                               {'7', '/', '4', '/', '1', '9', '9', '5', kEnter},
                               day_number(1995, 7, 4),
                               " 7/04/1995",
                               0},
                      DateCase{"short_year_past",
                               "m/dd/yy",
                               {'7', '/', '4', '/', '9', '5', kEnter},
                               day_number(1995, 7, 4),
                               " 7/04/95",
                               0},
                      DateCase{"short_year_future",
                               "m/dd/yyyy",
                               {'1', '2', '/', '1', '/', '2', '7', kEnter},
                               day_number(2027, 12, 1),
                               "12/01/2027",
                               0},
                      DateCase{"not_a_date_beeps_and_is_never_stored",
                               "m/dd/yyyy",
                               {'2', '/', '3', '0', '/', '1', '9', '9', '5', kEnter, kEsc},
                               day_number(2000, 1, 1),
                               " 1/01/2000",
                               1},
                      DateCase{"letters_beep",
                               "m/dd/yy",
                               {'x', '1', '/', '2', '/', '0', '3', kEnter},
                               day_number(2003, 1, 2),
                               " 1/02/03",
                               1},
                      DateCase{"blank_is_no_date",
                               "m/dd/yy",
                               {kHome, kDel, kDel, kDel, kDel, kDel, kDel, kDel, kDel, kEnter},
                               0,
                               "        ",
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryTest, EditedFieldShowsInTheSelectedColoursWithTheCursorInIt) {
  std::string value;
  // The first colour is for fields at rest, the second for the one being edited, as the two
  // attribute checks below show.
  fields.set_colours(0x30, 0x1F);
  fields.add_entry({.row = 4, .col = 6, .picture = text_picture(5)}, bind_text(value));
  fields.display();
  keys({'a', 'b', kEnter});
  fields.accept();
  // The last image shown is the one before Enter was read.
  EXPECT_EQ(console.text(4, 6, 5), "ab   ");
  EXPECT_EQ(console.attr(4, 6), 0x1F);
  EXPECT_TRUE(console.shown().cursor_visible);
  // The cursor column counts from 0 while fields count from 1: column 6 is 5, and two typed
  // characters bring it to 7.
  EXPECT_EQ(console.shown().cursor_col, 6 - 1 + 2);
  EXPECT_EQ(screen.cell(4, 6).attr, 0x30);  // back to normal once left
  EXPECT_FALSE(screen.image().cursor_visible);
}

// Stops read no key. They complete at once and leave last_key as it was, so a caller can tell from
// it which way the user was going: Enter at stop 3 on the way forward, Esc on the way back. The
// direction holds after the stop too, so next_field is 2 after going back through 3, not 4.
TEST_F(EntryTest, MovesForwardAndBackThroughStopsReportingTheKey) {
  std::string a, b;
  fields.add_stop();                                                                 // 1
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(4)}, bind_text(a));  // 2
  fields.add_stop();                                                                 // 3
  fields.add_entry({.row = 3, .col = 2, .picture = text_picture(4)}, bind_text(b));  // 4
  fields.display();

  EXPECT_EQ(fields.accept(), 1);  // the first stop completes at once
  EXPECT_EQ(fields.last_key(), kNone);
  EXPECT_EQ(fields.next_field(), 2);
  keys({'x', kEnter});
  EXPECT_EQ(fields.accept(), 2);
  EXPECT_EQ(fields.accept(), 3);  // passed on the way forward
  EXPECT_EQ(fields.last_key(), kEnter);
  keys({kEsc});
  EXPECT_EQ(fields.accept(), 3);  // Esc in 4 reaches the stop again, going back
  EXPECT_EQ(fields.last_key(), kEsc);
  EXPECT_EQ(fields.next_field(), 2);
  keys({kEsc});
  EXPECT_EQ(fields.accept(), 1);
  EXPECT_EQ(fields.last_key(), kEsc);
  EXPECT_EQ(a, "x   ");
}

// An alerted key makes accept return 0 instead of a field number and leaves the same field
// current. The typed text is on the screen but not yet in the variable; take is what copies it
// there. A caller that acts on an alerted key and needs the values must therefore call take first.
TEST_F(EntryTest, AlertedKeysEndTheWaitAndTakeCopiesWhatIsShown) {
  std::string name;
  double amount = 5;
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(6)}, bind_text(name));
  fields.add_entry({.row = 3, .col = 2, .picture = number_picture("ZZ0")}, bind_number(amount));
  fields.alert(kCtrlEsc);
  // Two arguments alert a whole range, so F3, which is never named, ends the wait below.
  fields.alert(f(2), f(4));
  fields.display();
  keys({'a', 'b', f(3)});
  EXPECT_EQ(fields.accept(), 0);
  EXPECT_EQ(fields.completed(), 0);
  EXPECT_EQ(fields.last_key(), f(3));
  EXPECT_EQ(fields.current(), 1);
  EXPECT_EQ(name, "");  // typed, shown, not yet stored
  EXPECT_TRUE(fields.changed(1));
  EXPECT_FALSE(fields.changed(2));
  EXPECT_EQ(fields.shown_text(1), "ab    ");
  fields.take();
  EXPECT_EQ(name, "ab    ");
  EXPECT_DOUBLE_EQ(amount, 5);

  keys({kCtrlEsc});
  EXPECT_EQ(fields.accept(), 0);  // the same field is edited again
  EXPECT_EQ(fields.last_key(), kCtrlEsc);

  fields.clear_alerts();
  keys({kCtrlEsc, kEnter});
  EXPECT_EQ(fields.accept(), 1);  // no longer alerted: the field beeps at it
  EXPECT_EQ(console.beeps(), 1);
}

TEST_F(EntryTest, AtMostSixteenAlerts) {
  // The loop alerts F2 to F12, F1, then F2 to F5 again. Those are only twelve different keys, so a
  // repeated one takes up a place of its own, and the seventeenth alert throws.
  for (int i = 1; i <= 16; ++i) fields.alert(f(i % 12 + 1));
  EXPECT_THROW(fields.alert(kCtrlEnter), std::length_error);
  fields.clear_alerts();
  EXPECT_NO_THROW(fields.alert(kCtrlEnter));
}

TEST_F(EntryTest, CompletionPassStopsAtABlankRequiredField) {
  // The second text is left empty so that the pass has a required field to stop at.
  std::string first = "one", second, third = "three";
  fields.add_stop();  // 1
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(6), .attributes = REQUIRED},
                   bind_text(first));  // 2
  fields.add_entry({.row = 3, .col = 2, .picture = text_picture(6), .attributes = REQUIRED},
                   bind_text(second));                                                   // 3
  fields.add_entry({.row = 4, .col = 2, .picture = text_picture(6)}, bind_text(third));  // 4
  fields.add_stop();                                                                     // 5
  fields.alert(kCtrlEnter);
  fields.display();
  fields.select(2);
  keys({kCtrlEnter});
  EXPECT_EQ(fields.accept(), 0);
  // The usual order for a form: store what is on the screen, then run the pass from the field the
  // user was in.
  fields.take();
  fields.complete_from_current();
  EXPECT_TRUE(fields.pass_running());
  // During a pass a field that passes its checks completes as if Enter had been pressed, which is
  // also what last_key reports.
  EXPECT_EQ(fields.accept(), 2);  // completes without a key
  EXPECT_EQ(fields.last_key(), kEnter);
  EXPECT_TRUE(fields.pass_running());
  keys({'t', 'w', 'o', kEnter});
  EXPECT_EQ(fields.accept(), 3);  // refused blank: beep, the user types, the pass is over
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_FALSE(fields.pass_running());
  EXPECT_EQ(second, "two   ");

  // A second pass, from the field due next, runs through to the last field and ends there.
  fields.complete_from_current();
  EXPECT_EQ(fields.accept(), 4);
  EXPECT_EQ(fields.accept(), 5);
  EXPECT_FALSE(fields.pass_running());
  // No keys were queued for the second pass, so both fields must have completed without one.
  EXPECT_TRUE(console.script_done());
}

TEST_F(EntryTest, ImpossibleDateIsNeverStoredByTakeNorPassedByACompletionPass) {
  std::int32_t due = day_number(1995, 7, 4);
  fields.add_entry({.row = 2, .col = 2, .picture = date_picture("m/dd/yyyy")}, bind_day(due));
  fields.add_stop();
  fields.alert(kCtrlEnter);
  fields.display();
  keys({'2', '/', '3', '0', '/', '1', '9', '9', '5', kCtrlEnter});
  EXPECT_EQ(fields.accept(), 0);
  // The typed day does not exist, so take leaves the variable alone and gives no beep; the beep
  // counted below comes from the pass.
  fields.take();  // as a form does on Ctrl-Enter
  EXPECT_EQ(due, day_number(1995, 7, 4));
  EXPECT_EQ(fields.shown_text(1), "2/30/1995 ");  // left on screen for the user to mend
  fields.complete_from_current();
  // Home and two Rights put the cursor on the 3 of "2/30/1995", two Dels remove "30", and the
  // typed 28 makes it "2/28/1995".
  keys({kHome, kRight, kRight, kDel, kDel, '2', '8', kEnter});
  EXPECT_EQ(fields.accept(), 1);  // the pass stopped here with a beep; the user mended it
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_FALSE(fields.pass_running());
  EXPECT_EQ(due, day_number(1995, 2, 28));
}

TEST_F(EntryTest, SelectEndsAPassAndChoosesTheNextField) {
  std::string a = "a", b = "b";
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(3)}, bind_text(a));
  fields.add_entry({.row = 3, .col = 2, .picture = text_picture(3)}, bind_text(b));
  fields.add_stop();
  fields.display();
  fields.complete_from_current();
  EXPECT_EQ(fields.accept(), 1);
  // Selecting a field cancels the pass, so the next accept waits for a key again instead of
  // completing the same bad value once more.
  fields.select(fields.current());  // a failing check: edit the same field again
  EXPECT_FALSE(fields.pass_running());
  keys({kEnter});
  EXPECT_EQ(fields.accept(), 1);
  fields.select_next();
  EXPECT_EQ(fields.next_field(), 2);
  // A number past the end selects the last field, here 3, whereas box throws for a field that does
  // not exist.
  fields.select(99);
  EXPECT_EQ(fields.next_field(), 3);
  EXPECT_THROW(fields.box(4), std::out_of_range);
}

// Ins acts on one of two modes. In a field with OVERWRITE it changes that field's typing alone; in
// a field without a mode of its own it changes the mode shared by such fields, which carries over
// from field 2 to field 4.
TEST_F(EntryTest, FieldsOwnTypingModesLeaveTheModeOfTheRunAsItWas) {
  std::string overwrite = "xbc", numlock = "bc", insert = "bc", plain = "xbc";
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(5), .attributes = OVERWRITE},
                   bind_text(overwrite));
  // NUMLOCK has nothing to switch on a terminal: the field types as any other.
  fields.add_entry({.row = 3, .col = 2, .picture = text_picture(5), .attributes = NUMLOCK},
                   bind_text(numlock));
  fields.add_entry({.row = 4, .col = 2, .picture = text_picture(5), .attributes = INSERT},
                   bind_text(insert));
  fields.add_entry({.row = 5, .col = 2, .picture = text_picture(5)}, bind_text(plain));
  fields.display();
  keys({
      kIns, 'a', kEnter,  // Ins inside an OVERWRITE field inserts there only
      'a', kIns, kEnter,  // the run inserts; Ins switches the run to overwrite
      'a', kEnter,        // an INSERT field inserts all the same
      'a', kIns, kEnter,  // the run's overwrite is back; Ins returns it to insert
  });
  // Each Enter completes one field and moves to the next, so the four lines of keys above match
  // the four fields in turn.
  for (int field = 1; field <= 4; ++field) EXPECT_EQ(fields.accept(), field);
  // Ins turned this field to inserting, so 'a' goes in front of "xbc". The last field still
  // overwrites when its 'a' arrives, which replaces the x and gives "abc".
  EXPECT_EQ(overwrite, "axbc ");
  EXPECT_EQ(numlock, "abc  ");
  EXPECT_EQ(insert, "abc  ");
  EXPECT_EQ(plain, "abc  ");
  EXPECT_EQ(console.beeps(), 0);
}

TEST_F(EntryTest, MultiLineTextKeepsLinesOfItsWidth) {
  std::string memo;
  fields.add_text({.row = 2, .col = 3, .rows = 3, .cols = 5}, bind_text(memo));
  fields.add_stop();
  fields.display();
  keys({'h', 'i', kEnter, 'a', 'b', 'c', 'd', 'e', 'f', kUp, kUp, kEnd, '!', kTab});
  EXPECT_EQ(fields.accept(), 1);
  // The lines are stored one after another without separators, each padded to 5, so three rows
  // make 15 characters.
  EXPECT_EQ(memo, "hi!  abcdef    ");
  EXPECT_EQ(fields.box(1).rows, 3);
  EXPECT_EQ(fields.box(1).cols, 5);
}

}  // namespace
}  // namespace zt::test
