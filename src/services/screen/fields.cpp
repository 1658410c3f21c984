// The field set: building, display and take, selection, alerts, and the wait that runs the
// current field until one completes. The editing of entry and text fields is in
// field_editing.cpp.
#include "services/screen/fields.h"

#include <algorithm>
#include <stdexcept>

#include "services/screen/help.h"
#include "services/terminal/keys.h"

namespace zt {
namespace {

// Counts entries in alerts_, so a whole range of keys uses up one place just as a single key does.
constexpr std::size_t kMaxAlerts = 16;

// Cuts or pads to exactly width characters: "abc" at width 5 gives "abc" and two blanks, at width
// 2 "ab". A negative width counts as 0, because cast to size_t unchanged it would become a huge
// length.
std::string fitted(std::string_view text, int width) {
  std::string result(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  result.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return result;
}

// Returns a view into the caller's text, not a copy, so that text must outlive the result. Only
// spaces are removed.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool all_blank(std::string_view s) {
  return trimmed(s).empty();
}

int upper_ascii(int ch) {
  return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
}

}  // namespace

// The getter and setter hold a reference to the variable, so it must outlive every field set that
// was given the binding. The same goes for bind_number() and bind_day().
Binding bind_text(std::string& variable) {
  return {.get_text = [&variable] { return variable; },
          .set_text = [&variable](std::string_view text) { variable.assign(text); }};
}

Binding bind_number(double& variable) {
  return {.get_number = [&variable] { return variable; },
          .set_number = [&variable](double value) { variable = value; }};
}

Binding bind_day(std::int32_t& variable) {
  return {.get_day = [&variable] { return variable; },
          .set_day = [&variable](std::int32_t day) { variable = day; }};
}

FieldSet::FieldSet() : FieldSet(zt::screen()) {}

// The window's position is read once, here. rel_row() and rel_col() later measure from it, so the
// window the fields belong to must be on top when the set is made.
FieldSet::FieldSet(Screen& screen)
    : screen_(screen),
      origin_row_(screen.window().row),
      origin_col_(screen.window().col),
      normal_attr_(screen.colours()),
      selected_attr_(inverse(screen.colours())) {}

// Nothing is repainted here; the new colours appear the next time a field is drawn.
void FieldSet::set_colours(std::uint8_t normal, std::uint8_t selected) {
  normal_attr_ = normal;
  selected_attr_ = selected;
}

// The count after the append is the new field's number, since numbering starts at 1. Appending may
// move the vector's storage, so a Field reference obtained earlier must not be used after this.
int FieldSet::add(Field f) {
  fields_.push_back(std::move(f));
  return count();
}

int FieldSet::add_stop() {
  return add(Field{});
}

int FieldSet::add_entry(const EntryField& spec, Binding binding) {
  Field f;
  f.kind = Kind::kEntry;
  f.row = spec.row;
  f.col = spec.col;
  f.rows = 1;
  f.cols = std::max(spec.picture.width, 1);
  f.picture = spec.picture;
  f.attributes = spec.attributes;
  f.help = spec.help;
  f.binding = std::move(binding);
  // The buffer has its full width from the start, so drawing the field or asking for its text
  // before the first display() gives blanks.
  f.buffer = fitted("", f.cols);
  return add(std::move(f));
}

int FieldSet::add_choice(std::vector<ChoiceItem> items, Binding binding, std::string_view help) {
  // The code below relies on at least one item: front() here, and the clamp to 1..items and the
  // modulo by the item count later.
  if (items.empty()) throw std::invalid_argument("a choice list needs items");
  Field f;
  f.kind = Kind::kChoice;
  f.row = items.front().row;
  f.col = items.front().col;
  // The field's box is the smallest rectangle around all items. "Yes" at row 3, column 5 and "No"
  // at row 4, column 5 give last_row 4 and last_col 5 + 3 - 1 = 7, hence 2 rows by 3 columns.
  int last_row = f.row, last_col = f.col;
  for (const ChoiceItem& item : items) {
    f.row = std::min(f.row, item.row);
    f.col = std::min(f.col, item.col);
    last_row = std::max(last_row, item.row);
    last_col = std::max(last_col, item.col + static_cast<int>(item.text.size()) - 1);
  }
  f.rows = last_row - f.row + 1;
  f.cols = last_col - f.col + 1;
  f.items = std::move(items);
  f.binding = std::move(binding);
  f.help = help;
  return add(std::move(f));
}

int FieldSet::add_bar(const BarField& spec) {
  Field f;
  f.kind = Kind::kBar;
  f.row = spec.row;
  f.col = spec.col;
  // Entries, rows per entry and width are at least 1, so run_bar() always has a cell whose colours
  // it can read.
  f.bar_entries = std::max(spec.entries, 1);
  f.rows_per_entry = std::max(spec.rows_per_entry, 1);
  f.rows = f.bar_entries * f.rows_per_entry;
  f.cols = std::max(spec.width, 1);
  // A new bar counts as fully occupied. A page with fewer entries has to say so through
  // set_bar_count(), or the bar can move onto empty rows.
  f.bar_count = f.bar_entries;
  f.bar_attr = spec.attr;
  f.help = spec.help;
  f.bar_took_key = spec.took_key;
  return add(std::move(f));
}

int FieldSet::add_pause(std::string_view help) {
  Field f;
  f.kind = Kind::kPause;
  f.help = help;
  return add(std::move(f));
}

int FieldSet::add_text(const TextField& spec, Binding binding) {
  Field f;
  f.kind = Kind::kText;
  f.row = spec.row;
  f.col = spec.col;
  f.rows = std::max(spec.rows, 1);
  f.cols = std::max(spec.cols, 1);
  f.attributes = spec.attributes;
  f.help = spec.help;
  f.binding = std::move(binding);
  f.buffer = fitted("", f.rows * f.cols);
  return add(std::move(f));
}

// The reference stays valid only until another field is added.
FieldSet::Field& FieldSet::field(int number) {
  if (number < 1 || number > count()) throw std::out_of_range("no such field number");
  return fields_[static_cast<std::size_t>(number - 1)];
}

const FieldSet::Field& FieldSet::field(int number) const {
  if (number < 1 || number > count()) throw std::out_of_range("no such field number");
  return fields_[static_cast<std::size_t>(number - 1)];
}

// Translates a row of the set's own window into one relative to the window now on top. With the
// set made at window row 5 and the top window now at row 3, field row 2 becomes 5 + 2 - 3 = 4, the
// same place on the screen. While the window is unchanged the row comes back as it was.
int FieldSet::rel_row(int row) const {
  return origin_row_ + row - screen_.window().row;
}
int FieldSet::rel_col(int col) const {
  return origin_col_ + col - screen_.window().col;
}

// --- showing and taking values ---

void FieldSet::load(Field& f) {
  const Binding& b = f.binding;
  switch (f.kind) {
    case Kind::kEntry:
      switch (f.picture.kind) {
        case PictureKind::kText:
          f.buffer = fitted(b.get_text ? b.get_text() : std::string(), f.cols);
          break;
        case PictureKind::kNumber:
          // The exact getter wins over the double one when both are set; with neither, a default
          // ExactNumber is formatted.
          f.buffer = fitted(b.get_exact    ? format_exact(b.get_exact(), f.picture.mask)
                            : b.get_number ? format_number(b.get_number(), f.picture.mask)
                                           : format_exact({}, f.picture.mask),
                            f.cols);
          break;
        case PictureKind::kDate:
          f.buffer =
              fitted(format_date_picture(b.get_day ? b.get_day() : 0, f.picture.mask), f.cols);
          break;
      }
      break;
    case Kind::kText:
      f.buffer = fitted(b.get_text ? b.get_text() : std::string(), f.rows * f.cols);
      break;
    case Kind::kChoice: {
      // A blank value (a new record) starts on the first item; a value no item has is kept
      // with no item chosen, until the user picks one.
      const std::string value = b.get_text ? b.get_text() : std::string();
      f.chosen = all_blank(value) ? 1 : kNoItem;
      for (std::size_t i = 0; i < f.items.size(); ++i) {
        // Blanks at either end are ignored, so a padded variable still finds its item. The loop
        // does not stop at a match: of several items with equal text the last is chosen.
        if (trimmed(f.items[i].text) == trimmed(value)) f.chosen = static_cast<int>(i) + 1;
      }
      // changed() compares against this copy, so moving away from an item and back again counts as
      // unchanged.
      f.shown_chosen = f.chosen;
      // Lets shown_text() report the variable's own value while no item matches it.
      f.kept_value = f.chosen == kNoItem ? value : std::string();
      break;
    }
    default:
      break;
  }
}

void FieldSet::draw(const Field& f, bool editing) {
  const std::uint8_t attr = editing ? selected_attr_ : normal_attr_;
  switch (f.kind) {
    case Kind::kEntry:
      screen_.show(rel_row(f.row), rel_col(f.col), f.buffer, attr);
      break;
    case Kind::kText:
      // The buffer holds the lines one after another without separators, line r starting at r *
      // cols: with 60 columns the third line starts at 120. It must stay rows * cols long, as
      // substr() throws when the start lies past the end.
      for (int r = 0; r < f.rows; ++r) {
        screen_.show(rel_row(f.row + r), rel_col(f.col),
                     std::string_view(f.buffer).substr(
                         static_cast<std::size_t>(r) * static_cast<std::size_t>(f.cols),
                         static_cast<std::size_t>(f.cols)),
                     attr);
      }
      break;
    case Kind::kChoice:
      for (std::size_t i = 0; i < f.items.size(); ++i) {
        // The chosen item stands out even while the field is not being edited, so the editing flag
        // makes no difference to a choice list.
        const bool is_chosen = static_cast<int>(i) + 1 == f.chosen;
        screen_.show(rel_row(f.items[i].row), rel_col(f.items[i].col), f.items[i].text,
                     is_chosen ? selected_attr_ : normal_attr_);
      }
      break;
    default:
      break;
  }
}

void FieldSet::display_field(Field& f) {
  load(f);
  f.changed = false;
  draw(f, false);
}

void FieldSet::display() {
  display(1, count());
}

void FieldSet::display(int first, int last) {
  // Numbers outside the set are cut off rather than refused, and a range with first above last
  // shows nothing.
  for (int n = std::max(first, 1); n <= std::min(last, count()); ++n) display_field(field(n));
}

// Moves what the field shows into its variable and returns false when the value is refused. On
// refusal neither the buffer nor a text, double or day variable has been touched, so the caller
// can go on editing what was typed or load the old value again.
bool FieldSet::store(Field& f, bool check_required) {
  const Binding& b = f.binding;
  if (f.kind == Kind::kChoice) {
    // With no item chosen the setter is not called, so a value outside the list survives a visit
    // to the field.
    if (f.chosen != kNoItem && b.set_text)
      b.set_text(f.items[static_cast<std::size_t>(f.chosen - 1)].text);
    return true;
  }
  if (f.kind != Kind::kEntry && f.kind != Kind::kText) return true;

  // Work goes on in a copy; the buffer is replaced only once the value has been accepted, and then
  // shows the trimmed or reformatted form.
  std::string value = f.buffer;
  if ((f.attributes & TRIM_LEFT) && f.kind == Kind::kEntry) {
    const std::size_t first = value.find_first_not_of(' ');
    value = fitted(first == std::string::npos ? "" : value.substr(first), f.cols);
  }
  // This runs after trimming and before the split by picture kind, so it covers text, numbers and
  // dates alike.
  if (check_required && (f.attributes & REQUIRED) && all_blank(value)) return false;
  if (f.kind == Kind::kText || f.picture.kind == PictureKind::kText) {
    if (b.set_text) b.set_text(value);
    f.buffer = value;
    return true;
  }
  if (f.picture.kind == PictureKind::kNumber) {
    // One rounding for what is shown and what is stored: the typed digits at the mask's places.
    const std::optional<ExactNumber> number = parse_exact(value, mask_decimals(f.picture.mask));
    if (!number) return false;
    // A figure the mask cannot show would only ever read as stars: refused like a non-number.
    std::string shown = format_exact(*number, f.picture.mask);
    if (!shown.empty() && shown.find_first_not_of('*') == std::string::npos) return false;
    // The exact setter is tried first and may refuse; returning here keeps the typed digits in the
    // buffer. The double setter is used only when there is no exact one.
    if (b.set_exact) {
      if (!b.set_exact(*number)) return false;
    } else if (b.set_number) {
      b.set_number(to_double(*number));
    }
    f.buffer = fitted(shown, f.cols);
    return true;
  }
  const std::optional<std::int32_t> day = parse_date_picture(value, screen_.clock().today());
  if (!day) return false;
  if (b.set_day) b.set_day(*day);
  f.buffer = fitted(format_date_picture(*day, f.picture.mask), f.cols);
  return true;
}

void FieldSet::take_field(Field& f) {
  // The result is ignored on purpose: a refused value leaves the variable as it was and the typed
  // characters on the screen. Blank REQUIRED fields are not held back here.
  store(f, false);
  draw(f, false);
}

void FieldSet::take() {
  take(1, count());
}

void FieldSet::take(int first, int last) {
  for (int n = std::max(first, 1); n <= std::min(last, count()); ++n) take_field(field(n));
}

// --- selection, alerts, queries ---

void FieldSet::select(int number) {
  // The upper bound is at least 1 because std::clamp needs its low bound not above its high one,
  // even on a set without fields. The number is limited by the fields present now: select(5) with
  // two fields picks field 2, whatever is added later.
  next_ = std::clamp(number, 1, std::max(count(), 1));
  pass_ = false;
  moving_back_ = false;
}

// next_ stays as it is. After an alerted key accept() has set it to the field the user was in, so
// the pass begins there.
void FieldSet::complete_from_current() {
  pass_ = true;
  moving_back_ = false;
}

void FieldSet::alert(int first_key, int last_key) {
  if (alerts_.size() >= kMaxAlerts) throw std::length_error("at most 16 alerted keys");
  // The ends are put in order so that alerted() can test with a plain inclusive comparison.
  alerts_.push_back({std::min(first_key, last_key), std::max(first_key, last_key)});
}

bool FieldSet::alerted(int key) const {
  return std::any_of(alerts_.begin(), alerts_.end(),
                     [key](const KeyRange& r) { return key >= r.first && key <= r.last; });
}

bool FieldSet::is_help_key(int key) const {
  return key == key::kF1 || key == key::kShiftF1;
}

void FieldSet::show_help(const Field& f) {
  zt::show_help(screen_,
                f.help.empty() ? std::string_view(screen_help_) : std::string_view(f.help));
}

// The characters a paste can usefully type into the field.
int FieldSet::paste_room(const Field& f) {
  switch (f.kind) {
    case Kind::kEntry:
      return f.cols;
    case Kind::kText:
      return f.rows * f.cols;
    case Kind::kBar:
      return f.cols;  // what a list's locator takes; it is never wider than the bar
    case Kind::kChoice:
      return 1;
    case Kind::kStop:
    case Kind::kPause:
      break;
  }
  return 0;
}

// The paste limit depends on the field, so it is set again before every wait. last_key_ takes
// every key read, including those that turn out to be alerted, help or refused keys.
int FieldSet::read_key(const Field& f) {
  screen_.set_paste_limit(paste_room(f) + kPasteMargin);
  last_key_ = screen_.wait_key();
  return last_key_;
}

int FieldSet::chosen(int number) const {
  return field(number).chosen;
}

// Redraws the list but does not write the variable; that happens when the field is left or taken.
// Fields of other kinds are ignored.
void FieldSet::set_chosen(int number, int item) {
  Field& f = field(number);
  if (f.kind != Kind::kChoice) return;
  f.chosen = std::clamp(item, 1, static_cast<int>(f.items.size()));
  draw(f, false);
}

FieldBox FieldSet::box(int number) const {
  const Field& f = field(number);
  return {f.row, f.col, f.rows, f.cols};
}

bool FieldSet::changed(int number) const {
  const Field& f = field(number);
  return f.kind == Kind::kChoice ? f.chosen != f.shown_chosen : f.changed;
}

std::string FieldSet::shown_text(int number) const {
  const Field& f = field(number);
  if (f.kind == Kind::kChoice)
    return f.chosen == kNoItem ? f.kept_value
                               : f.items[static_cast<std::size_t>(f.chosen - 1)].text;
  return f.buffer;
}

void FieldSet::set_bar_count(int number, int shown_entries) {
  Field& f = field(number);
  f.bar_count = std::clamp(shown_entries, 0, f.bar_entries);
  // The selected entry is pulled back onto the page: with entry 5 selected, a count of 3 selects
  // entry 3. A count of 0 leaves it at 1, ready for when entries appear again.
  f.bar_entry = std::clamp(f.bar_entry, 1, std::max(f.bar_count, 1));
}

int FieldSet::bar_count(int number) const {
  return field(number).bar_count;
}

void FieldSet::set_bar_entry(int number, int entry) {
  Field& f = field(number);
  f.bar_entry = std::clamp(entry, 1, std::max(f.bar_count, 1));
}

int FieldSet::bar_entry(int number) const {
  return field(number).bar_entry;
}

// --- the wait ---

int FieldSet::accept() {
  if (fields_.empty()) throw std::logic_error("accept() on a screen without fields");
  // Cleared first so that completed() reads 0 after an alerted key.
  completed_ = 0;
  current_ = std::clamp(next_, 1, count());
  for (;;) {
    Field& f = field(current_);
    const Outcome outcome = run(f);
    if (outcome == Outcome::kAlerted) {
      // The interrupted field stays due, so the next wait resumes in it unless the caller selects
      // another.
      next_ = current_;
      return 0;
    }
    if (outcome == Outcome::kBack) {
      if (current_ == 1) {
        // Nothing lies before field 1: it completes, and last_key() tells the caller why.
        completed_ = next_ = 1;
        moving_back_ = false;
        return completed_;
      }
      --current_;
      moving_back_ = true;
      continue;
    }
    completed_ = current_;
    // A bar keeps the focus whichever key completed it, so the caller has to move on with
    // select().
    const bool keeps_focus =
        f.kind == Kind::kBar || (f.kind == Kind::kPause && last_key_ != key::kEnter);
    // moving_back_ stays set between calls here. With an entry, a stop and an entry as fields 1 to
    // 3, Esc in field 3 steps to the stop, which completes as 2 with field 1 due; the next
    // accept() then edits field 1.
    if (f.kind == Kind::kStop && moving_back_ && current_ > 1) {
      next_ = current_ - 1;
    } else {
      // Travel back ends at field 1, which has nothing before it: a stop there completes once
      // and the next wait goes on forward, so that a caller that stays on the screen waits for
      // a key instead of completing field 1 again and again.
      moving_back_ = false;
      next_ = keeps_focus ? current_ : std::min(current_ + 1, count());
    }
    // The pass is ended after the field has run, so the last field or the bar still completes
    // under it.
    if (pass_ && (current_ == count() || f.kind == Kind::kBar)) pass_ = false;
    return completed_;
  }
}

FieldSet::Outcome FieldSet::run(Field& f) {
  switch (f.kind) {
    case Kind::kStop:
      // No key is read, so last_key_ still holds the key that led to the stop.
      return Outcome::kCompleted;
    case Kind::kEntry:
      return run_entry(f);
    case Kind::kText:
      return run_text(f);
    case Kind::kChoice:
      return run_choice(f);
    case Kind::kBar:
      return run_bar(f);
    case Kind::kPause:
      return run_pause(f);
  }
  return Outcome::kCompleted;
}

// Moving the choice changes only f.chosen; the variable is written when the field is left, and
// going back stores it just as Enter does.
FieldSet::Outcome FieldSet::run_choice(Field& f) {
  const int items = static_cast<int>(f.items.size());
  if (pass_) {
    store(f, false);
    last_key_ = key::kEnter;
    return Outcome::kCompleted;
  }
  for (;;) {
    draw(f, true);
    const int key = read_key(f);
    // Tested before help and before the field's own keys, so a caller that alerts F1 receives it
    // instead of the help being shown.
    if (alerted(key)) return Outcome::kAlerted;
    if (is_help_key(key)) {
      show_help(f);
      continue;
    }
    switch (key) {
      case key::kUp:
      case key::kLeft:
        f.chosen = f.chosen <= 1 ? items : f.chosen - 1;
        continue;
      case key::kDown:
      case key::kRight:
        f.chosen = f.chosen == items ? 1 : f.chosen + 1;
        continue;
      case key::kHome:
        f.chosen = 1;
        continue;
      case key::kEnd:
        f.chosen = items;
        continue;
      case key::kEnter:
      case key::kTab:
        store(f, false);
        draw(f, false);
        return Outcome::kCompleted;
      case key::kEsc:
      case key::kShiftTab:
        store(f, false);
        draw(f, false);
        return Outcome::kBack;
      default:
        break;
    }
    if (!key::is_displayable(key)) {
      screen_.beep();
      continue;
    }
    // The items that start with the typed character, looked for after the chosen one.
    std::vector<int> matches;
    // The search starts behind the chosen item, wraps round and reaches the chosen one last. With
    // Add, Change and Copy and item 1 chosen, "c" finds 2 and 3 and moves to 2; a second "c" finds
    // 3, then 2, and moves to 3.
    for (int step = 1; step <= items; ++step) {
      const int i = (f.chosen - 1 + step) % items + 1;
      const std::string_view text = trimmed(f.items[static_cast<std::size_t>(i - 1)].text);
      if (!text.empty() &&
          upper_ascii(static_cast<unsigned char>(text.front())) == upper_ascii(key))
        matches.push_back(i);
    }
    if (matches.empty()) {
      screen_.beep();
      continue;
    }
    f.chosen = matches.front();
    if (matches.size() == 1) {
      store(f, false);
      draw(f, false);
      return Outcome::kCompleted;
    }
  }
}

FieldSet::Outcome FieldSet::run_bar(Field& f) {
  // Comes before the pass check, so an empty bar completes without altering last_key_.
  if (f.bar_count <= 0) return Outcome::kCompleted;
  if (pass_) {
    last_key_ = key::kEnter;
    return Outcome::kCompleted;
  }
  f.bar_entry = std::clamp(f.bar_entry, 1, f.bar_count);
  for (;;) {
    // Paint the bar over the selected entry, remembering the colours it covers.
    const int top = f.row + (f.bar_entry - 1) * f.rows_per_entry;
    // Read afresh on each turn, because help or the took_key callback may have repainted the page
    // since the last key.
    std::vector<std::uint8_t> covered;
    for (int r = 0; r < f.rows_per_entry; ++r)
      for (int c = 0; c < f.cols; ++c)
        covered.push_back(screen_.cell(rel_row(top + r), rel_col(f.col + c)).attr);
    const std::uint8_t bar =
        f.bar_attr >= 0 ? static_cast<std::uint8_t>(f.bar_attr) : inverse(covered.front());
    screen_.paint(rel_row(top), rel_col(f.col), f.rows_per_entry, f.cols, bar);
    const int key = read_key(f);
    // The covered colours go back before the key is looked at, so every return, the help and the
    // callback find the page without the bar. The cells are visited in the order they were saved:
    // with 10 columns, row 1, column 3 is index 13.
    for (int r = 0, i = 0; r < f.rows_per_entry; ++r)
      for (int c = 0; c < f.cols; ++c, ++i)
        screen_.paint(rel_row(top + r), rel_col(f.col + c), 1, 1,
                      covered[static_cast<std::size_t>(i)]);

    if (alerted(key)) return Outcome::kAlerted;
    if (is_help_key(key)) {
      show_help(f);
      continue;
    }
    // Called after bar_entry has moved, so the callback sees the new selection.
    const auto took = [&f, key] {
      if (f.bar_took_key) f.bar_took_key(key);
    };
    switch (key) {
      case key::kUp:
        // At the edge the bar stays where it is and completes, which leaves it to the caller to
        // bring in other entries. Down at the last entry works the same way.
        if (f.bar_entry == 1) return Outcome::kCompleted;
        --f.bar_entry;
        took();
        continue;
      case key::kDown:
        if (f.bar_entry == f.bar_count) return Outcome::kCompleted;
        ++f.bar_entry;
        took();
        continue;
      case key::kHome:
        f.bar_entry = 1;
        took();
        continue;
      case key::kEnd:
        f.bar_entry = f.bar_count;
        took();
        continue;
      case key::kPgUp:
      case key::kPgDn:
      case key::kCtrlPgUp:
      case key::kCtrlPgDn:
      case key::kIns:
      case key::kDel:
      case key::kEnter:
      case key::kCtrlEnter:
      case key::kBackspace:
        return Outcome::kCompleted;
      case key::kEsc:
        return Outcome::kBack;
      default:
        break;
    }
    // A typed character is not consumed here; the caller finds it in last_key().
    if (key::is_displayable(key)) return Outcome::kCompleted;
    screen_.beep();
    took();
  }
}

FieldSet::Outcome FieldSet::run_pause(Field& f) {
  if (pass_) {
    last_key_ = key::kEnter;
    return Outcome::kCompleted;
  }
  for (;;) {
    const int key = read_key(f);
    if (alerted(key)) return Outcome::kAlerted;
    // Esc completes a pause like any other key instead of going back, so the caller has to check
    // last_key().
    if (!is_help_key(key)) return Outcome::kCompleted;
    show_help(f);
  }
}

}  // namespace zt
