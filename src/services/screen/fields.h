// Input fields of a screen and the operations procedures drive them with: entry fields with
// pictures and attributes, choice lists, the selection bar, pause fields, invisible stops and
// multi-line text, numbered from 1 in screen order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/screen/picture.h"
#include "services/screen/screen.h"

namespace zt {

// Entry field attributes; combine with |.
//   REQUIRED       a blank value is refused (beep, the field is edited again); a completion pass
//                  stops at it. Moving back out of the field is always allowed.
//   UPPER          letters typed become capitals (a-z and the accented letters of code page 437).
//   TRIM_LEFT      leading blanks are removed when the field is left.
//   NUMLOCK        kept for the screen tables; a terminal has no Num Lock to switch, so it does
//                  nothing.
//   AUTO_COMPLETE  typing the last character position completes the field.
//   OVERWRITE      typing replaces characters while the field is edited;
//   INSERT         typing inserts them. With either, Ins toggles only this field's mode and the
//                  typing mode the user had is back when the field is left; without, Ins toggles
//                  the typing mode of the run (insert at start).
enum EntryAttribute : unsigned {
  REQUIRED = 1u << 0,
  UPPER = 1u << 1,
  TRIM_LEFT = 1u << 2,
  NUMLOCK = 1u << 3,
  AUTO_COMPLETE = 1u << 4,
  OVERWRITE = 1u << 5,
  INSERT = 1u << 6,
};

// Where a field's value lives. A text picture, a choice list and a multi-line text use the text
// pair (texts are code page 437; a stored text is exactly the field's width, blank-padded), a
// number picture the exact pair when it is set, else the number pair, a date picture the
// day-number pair (0 = no date). A missing getter reads as blank / 0; a missing setter drops
// the value. A typed number reaches the exact setter rounded half away from zero to the
// picture's decimals, as the field then shows it; the setter returns false when its variable
// cannot hold the value, and the field refuses it as it refuses a value that is no number.
struct Binding {
  std::function<std::string()> get_text = {};
  std::function<void(std::string_view)> set_text = {};
  std::function<double()> get_number = {};
  std::function<void(double)> set_number = {};
  std::function<ExactNumber()> get_exact = {};
  std::function<bool(ExactNumber)> set_exact = {};
  std::function<std::int32_t()> get_day = {};
  std::function<void(std::int32_t)> set_day = {};
};
Binding bind_text(std::string& variable);
Binding bind_number(double& variable);
Binding bind_day(std::int32_t& variable);

// Field descriptions; positions are window-relative, counting from 1 at the frame.
struct EntryField {
  int row = 1;
  int col = 1;
  Picture picture;
  unsigned attributes = 0;
  std::string_view help = {};  // topic; empty: the screen's topic
};

struct ChoiceItem {
  int row = 1;
  int col = 1;
  std::string text;
};

// The selection bar over a page of repeated rows: `entries` entries (COUNT) of `rows_per_entry`
// rows each from (row, col), the bar `width` columns wide.
struct BarField {
  int row = 1;
  int col = 1;
  int width = 1;
  int entries = 1;
  int rows_per_entry = 1;
  int attr = -1;  // the bar's colours; -1: the inverse of what lies beneath
  std::string_view help = {};
  // Told of every key the bar deals with itself without completing: its own moves within the
  // page (Up, Down, Home, End) and the keys it refuses with a beep.
  std::function<void(int key)> took_key = {};
};

// Multi-line text, e.g. an 8 x 60 memo: bound to a text of rows * cols characters, line by line.
struct TextField {
  int row = 1;
  int col = 1;
  int rows = 1;
  int cols = 1;
  unsigned attributes = 0;  // REQUIRED and UPPER apply
  std::string_view help = {};
};

struct FieldBox {
  int row = 0;
  int col = 0;
  int rows = 0;
  int cols = 0;
};

// The fields of one screen, attached to the window on top of the screen service when the set
// is made; it draws there and is used while that window is on top.
//
// The wait, accept(), edits the field due next (field 1 at first, then the one after the field
// that completed, or what select() chose) and returns as soon as a field completes (its number)
// or an alerted key is pressed (0). Moving back (Esc, Up) passes into the previous field without
// returning; Esc in field 1 completes field 1 with last_key() Esc. Stops complete at once when
// reached and let the travel go on in the direction it came; at field 1 travel back ends, and
// the wait after that goes on forward from field 2 unless the caller selects another field. During
// a completion pass every field completes as if Enter had been pressed (last_key() Enter) until the
// last field, a selection bar, a refused value, or a select() ends the pass.
//
// Keys by field kind:
//   entry   characters type (numeric pictures: only 0-9 . - e E, others beep; in a number or date
//           the first character typed replaces the old value); Left Right Home End Backspace Del;
//           Ins typing mode; Enter, Tab and Down complete (a value that is not a number or a
//           date, a number too large for its mask, or a blank REQUIRED one, beeps and stays);
//           Esc, Up and Shift-Tab go back
//           (a value that cannot be stored is dropped and the old one shown again).
//   choice  Up/Left and Down/Right move the choice round the list, Home/End to the ends;
//           a character picks the item it starts (case ignored): the only such item is chosen
//           and completes, among several it moves to the next one; Enter and Tab complete;
//           Esc and Shift-Tab go back. The chosen item's text goes into the variable.
//   bar     Up/Down move within the shown entries without wrapping, Home/End to the first and
//           last; it completes (keeping the focus, last_key() the key) on Up at the first entry,
//           Down at the last, PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, Ins, Del, Enter, Ctrl-Enter,
//           Backspace and characters; Esc goes back; other keys beep. With no entry shown it
//           completes at once. The bar is drawn only while the field waits.
//   pause   any key completes it (last_key() tells which); it keeps the focus except after Enter.
//   text    as entry within a line; Up/Down change line (leaving the field at the first/last
//           line); Enter goes to the next line and completes on the last; Tab completes.
// F1 and Shift-F1 show the help topic of the field (or the screen's) unless alerted.
class FieldSet {
 public:
  // Characters a paste may type beyond what the waiting field holds (entry: its width, text:
  // rows x cols, bar: its width, choice: one, stop and pause: none); the rest of the paste is
  // dropped, so that a paste that never ends cannot type on into field after field.
  static constexpr int kPasteMargin = 16;

  FieldSet();  // on the installed screen service
  explicit FieldSet(Screen& screen);

  // Building, in screen order; each returns the new field's number.
  int add_stop();
  int add_entry(const EntryField& field, Binding binding);
  int add_choice(std::vector<ChoiceItem> items, Binding binding, std::string_view help = {});
  int add_bar(const BarField& field);
  int add_pause(std::string_view help = {});
  int add_text(const TextField& field, Binding binding);
  int count() const { return static_cast<int>(fields_.size()); }

  void set_help(std::string_view screen_topic) { screen_help_ = screen_topic; }
  // Colours of entry and text fields and choice items, and of the one being edited or chosen.
  // By default the window's colours and their inverse.
  void set_colours(std::uint8_t normal, std::uint8_t selected);

  // Shows fields from their variables (and clears their changed flags).
  void display();
  void display(int first, int last);
  // Copies what the fields show into their variables (values that are no number or date are
  // left out).
  void take();
  void take(int first, int last);

  // The field the next accept() edits. select() ends a running completion pass.
  void select(int field);
  void select_previous() { select(current_ - 1); }
  void select_next() { select(current_ + 1); }
  // Starts a completion pass at the field due next: after an alerted key (Ctrl-Enter), the
  // field the user was in.
  void complete_from_current();
  bool pass_running() const { return pass_; }
  int current() const { return current_; }
  int next_field() const { return next_; }

  // Keys that end accept() in any field (at most 16 keys or ranges; more throw
  // std::length_error), checked before the field sees the key.
  void alert(int key) { alert(key, key); }
  void alert(int first_key, int last_key);
  void clear_alerts() { alerts_.clear(); }

  int accept();
  int completed() const { return completed_; }
  int last_key() const { return last_key_; }

  // Choice lists: the chosen item, from 1.
  int chosen(int field) const;
  void set_chosen(int field, int item);
  // Position and size of a field (a bar: its whole page area; stops and pauses: 0 x 0).
  FieldBox box(int field) const;
  // Whether the user changed the field since it was last displayed.
  bool changed(int field) const;
  // What the field shows now (entry and text: its characters; choice: the chosen item's text).
  std::string shown_text(int field) const;

  // Selection bar: how many entries the page shows now (0 to the bar's entries) and the
  // selected entry (1 to that count).
  void set_bar_count(int field, int shown_entries);
  int bar_count(int field) const;
  void set_bar_entry(int field, int entry);
  int bar_entry(int field) const;

 private:
  enum class Kind { kStop, kEntry, kChoice, kBar, kPause, kText };
  enum class Outcome { kCompleted, kBack, kAlerted };
  struct Field {
    Kind kind = Kind::kStop;
    int row = 0, col = 0, rows = 0, cols = 0;
    Picture picture;
    unsigned attributes = 0;
    std::string help;
    Binding binding;
    std::string buffer;  // what an entry or text field shows
    bool changed = false;
    std::vector<ChoiceItem> items;
    int chosen = 1;
    int shown_chosen = 1;
    int bar_entries = 0, rows_per_entry = 1, bar_count = 0, bar_entry = 1, bar_attr = -1;
    std::function<void(int)> bar_took_key;
  };

  Field& field(int number);
  const Field& field(int number) const;
  int add(Field field);
  bool alerted(int key) const;
  bool is_help_key(int key) const;
  void show_help(const Field& f);
  int read_key(const Field& f);
  static int paste_room(const Field& f);
  int rel_row(int row) const;
  int rel_col(int col) const;

  void display_field(Field& f);
  void draw(const Field& f, bool editing);
  void load(Field& f);
  bool store(Field& f, bool check_required);
  void take_field(Field& f);

  Outcome run(Field& f);
  Outcome run_entry(Field& f);
  Outcome run_text(Field& f);
  Outcome run_choice(Field& f);
  Outcome run_bar(Field& f);
  Outcome run_pause(Field& f);
  bool type_char(Field& f, std::string& line, int& pos, int key, bool insert);

  Screen& screen_;
  int origin_row_, origin_col_;  // screen position of the window the set belongs to
  std::vector<Field> fields_;
  std::string screen_help_;
  std::uint8_t normal_attr_, selected_attr_;
  struct KeyRange {
    int first, last;
  };
  std::vector<KeyRange> alerts_;
  int current_ = 1;
  int next_ = 1;
  int completed_ = 0;
  int last_key_ = 0;
  bool pass_ = false;
  bool moving_back_ = false;
};

}  // namespace zt
