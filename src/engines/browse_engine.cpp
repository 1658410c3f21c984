// The browse loop and its page routines: fetch selected, restore key, set next and previous,
// fill next and previous, next, previous, first and last page, find record, same page and show
// page. Only one page of records is read at a time; a one-entry move reads one record and
// scrolls the page area.
#include "engines/browse_engine.h"

#include <algorithm>
#include <vector>

#include "engines/work_variables.h"
#include "services/screen/memory_table.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"

namespace zt {
namespace {

constexpr int kTypeAheadPause = 50;  // hundredths of a second
constexpr double kKeyShareInMemory = 0.25;
constexpr std::int16_t kSelectMode = 4;

// The keys that type into the locator: displayable characters and Backspace.
bool is_locator_key(int key) {
  return (key > 31 && key < 255) || key == key::kBackspace;
}

// One shown record: its pointer, the texts of its columns, and the raw values of the fields
// that put its key back (shown key columns and hidden key fields).
struct PageEntry {
  std::uint32_t pointer = 0;
  std::vector<std::string> shown;
  std::vector<std::string> kept;
};

std::string fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return text;
}

class Browse final : public BrowseRun {
 public:
  Browse(const BrowseSpec& spec, Screen& screen, ScreenState state)
      : BrowseRun(state),
        spec_(spec),
        screen_(screen),
        window_(screen, spec.layout),
        fields_(screen),
        seeker_(spec.key, spec.shown_by) {
    for (const BrowseColumn& c : spec.columns)
      if (!c.compute) kept_fields_.push_back(c.field);
    for (const FieldRef& f : spec.hidden_keys) kept_fields_.push_back(f);
    locator_text_.assign(static_cast<std::size_t>(spec.locator.width), ' ');
    take_page_colours();
  }

  void run();

  void search_from_buffer() override;
  FieldSet& fields() override { return fields_; }
  bool fetch_selected() override;

 private:
  int count() const { return spec_.page.entries; }
  int rows_per_entry() const { return std::max(spec_.page.rows_per_entry, 1); }
  int entry_row(int entry) const { return spec_.page.row + (entry - 1) * rows_per_entry(); }
  bool has_locator() const { return spec_.locator.width > 0; }
  bool has_prefix() const { return !spec_.prefix.empty() && !spec_.key.parts.empty(); }
  FieldRef prefix_field() const { return spec_.key.parts.front(); }
  bool in_select_mode() const { return saved_action_ == kSelectMode; }
  // The form or view that Ins, Enter and Del call; null in an inquiry browse.
  void (*record_procedure() const)() { return spec_.form ? spec_.form : spec_.view; }

  void build_fields();
  void put_prefix_back();
  bool prefix_matches() const;
  enum class Direction { kNext, kPrevious };
  bool read_shown(Direction direction);
  bool read_next_shown() { return read_shown(Direction::kNext); }
  bool read_previous_shown() { return read_shown(Direction::kPrevious); }
  PageEntry entry_from_buffer() const;
  void restore_key(const PageEntry& entry);
  void position_at(const PageEntry& entry);
  void position_at_edge(Direction reading);
  void fill_page(Direction reading);

  void set_next();
  void set_previous();
  void fill_next();
  void fill_previous();
  void next_page();
  void previous_page();
  void first_page();
  void last_page();
  void find_record();
  void same_page();
  void show_page();
  void show_entry(int entry);
  void show_detail();
  void show_locator();
  void take_page_colours();
  void repaint_page_rows(int first_row, int rows);
  void scroll_page(int by_rows);
  void call_form(std::int16_t action);
  void add_record();
  void empty_locator();

  // Returns false when the browse is to leave.
  bool bar_field(int key);
  bool locator_typing(int key);
  void copy_locator_into_key();
  void search_for_locator();
  bool wait_for_pause_in_typing();

  const BrowseSpec& spec_;
  Screen& screen_;
  OpenLayout window_;
  FieldSet fields_;
  std::vector<FieldRef> kept_fields_;
  // The colours painted over the page area, row by row across the bar's width; empty when it
  // is all in the window's colours.
  std::vector<std::uint8_t> page_colours_;
  MemoryTable<PageEntry> page_;
  ShownSeeker seeker_;
  int locator_stop_ = 2;
  int first_entry_field_ = 3;
  int bar_ = 3;
  int selected_ = 1;
  bool found_ = false;
  std::uint32_t target_ = 0;
  bool records_ = true;
  int locator_length_ = 0;
  std::string locator_text_;
  std::int16_t saved_action_ = 0;
};

void Browse::build_fields() {
  fields_.set_help(spec_.layout.help);
  fields_.add_stop();
  locator_stop_ = fields_.add_stop();
  first_entry_field_ = locator_stop_ + 1;
  for (const BrowseEntry& e : spec_.entries_before_list) {
    const FormField& f = e.field;
    fields_.add_entry({.row = f.row,
                       .col = f.col,
                       .picture = f.picture.width > 0 ? f.picture : rec::default_picture(f.field),
                       .attributes = f.attributes,
                       .help = f.help},
                      f.variable ? f.variable() : rec::bind(f.field, f.picture));
  }
  BarField bar{.row = spec_.page.row,
               .col = spec_.page.col,
               .width = spec_.page.bar_width,
               .entries = count(),
               .rows_per_entry = rows_per_entry()};
  if (has_locator() && spec_.locator.any_key_empties)
    bar.took_key = [this](int) { empty_locator(); };
  bar_ = fields_.add_bar(bar);
  fields_.alert(key::kCtrlEsc);
  fields_.alert(key::kCtrlEnter);
}

// --- reading within the list ---

void Browse::put_prefix_back() {
  if (has_prefix()) rec::set_text(prefix_field(), spec_.prefix);
}

bool Browse::prefix_matches() const {
  return !has_prefix() || rec::text(prefix_field()) == rec::padded(prefix_field(), spec_.prefix);
}

// A record outside the fixed prefix ends the list; one the instance does not show is read past,
// and after a few of them the list seeks to the next it may show.
bool Browse::read_shown(Direction direction) {
  const bool forward = direction == Direction::kNext;
  seeker_.start_read();
  for (;;) {
    if (!(forward ? rec::next(spec_.file) : rec::previous(spec_.file))) return false;
    if (!prefix_matches()) {
      put_prefix_back();
      return false;
    }
    const bool by_part = !spec_.shown_by.is_set() || shown_by_part(spec_.shown_by);
    if (by_part && (!spec_.shows || spec_.shows())) return true;
    if (spec_.shown_by.is_set() && !seeker_.pass_over(forward)) return false;
  }
}

PageEntry Browse::entry_from_buffer() const {
  PageEntry e;
  e.pointer = rec::pointer(spec_.file);
  e.shown.reserve(spec_.columns.size());
  for (const BrowseColumn& c : spec_.columns) {
    const int width = c.width > 0 ? c.width : rec::width(c.field);
    e.shown.push_back(
        fitted(c.compute ? c.compute(screen_state()) : rec::shown(c.field, c.picture), width));
  }
  e.kept.reserve(kept_fields_.size());
  for (const FieldRef& f : kept_fields_) e.kept.push_back(rec::raw(f));
  return e;
}

void Browse::restore_key(const PageEntry& entry) {
  for (std::size_t i = 0; i < kept_fields_.size(); ++i)
    rec::set_raw(kept_fields_[i], entry.kept[i]);
  put_prefix_back();
}

void Browse::position_at(const PageEntry& entry) {
  restore_key(entry);
  rec::set_position(spec_.key, entry.pointer);
}

// Before the list's first record (reading on from there) or after its last (reading back): the
// ends of the key order, or of the fixed prefix with the other key fields lowest or highest.
void Browse::position_at_edge(Direction reading) {
  const bool from_start = reading == Direction::kNext;
  rec::clear(spec_.file, from_start ? rec::Fill::kLowest : rec::Fill::kHighest);
  put_prefix_back();
  if (has_prefix())
    rec::set_position(spec_.key);
  else if (from_start)
    rec::set_start(spec_.key);
  else
    rec::set_end(spec_.key);
}

// Fill next (or previous) up to COUNT times, until nothing is found.
void Browse::fill_page(Direction reading) {
  for (int i = 0; i < count(); ++i) {
    if (reading == Direction::kNext)
      fill_next();
    else
      fill_previous();
    if (!found_) break;
  }
}

// --- the routines ---

bool Browse::fetch_selected() {
  selected_ = fields_.bar_entry(bar_);
  if (page_.empty() || selected_ > static_cast<int>(page_.size())) return false;
  return rec::get_by_pointer(spec_.file, page_.at(static_cast<std::size_t>(selected_)).pointer);
}

void Browse::set_next() {
  if (page_.empty()) return;
  position_at(page_.at(page_.size()));
  rec::next(spec_.file);
}

void Browse::set_previous() {
  if (page_.empty()) return;
  position_at(page_.at(1));
  rec::previous(spec_.file);
}

void Browse::fill_next() {
  found_ = false;
  if (!read_next_shown()) return;
  found_ = true;
  page_.append(entry_from_buffer());
  if (static_cast<int>(page_.size()) > count()) page_.erase(1);
}

void Browse::fill_previous() {
  found_ = false;
  if (!read_previous_shown()) return;
  found_ = true;
  page_.insert(1, entry_from_buffer());
  if (static_cast<int>(page_.size()) > count()) page_.erase(page_.size());
}

void Browse::next_page() {
  const bool was_empty = page_.empty();
  for (int i = 0; i < count(); ++i) {
    fill_next();
    if (!found_) {
      if (was_empty) {
        // Nothing at or after the starting point: the page ends with the file's last record.
        last_page();
        return;
      }
      break;
    }
  }
  show_page();
}

void Browse::previous_page() {
  fill_page(Direction::kPrevious);
  show_page();
}

void Browse::first_page() {
  page_.clear();
  position_at_edge(Direction::kNext);
  fill_page(Direction::kNext);
  selected_ = 1;
  fields_.set_bar_entry(bar_, 1);
  show_page();
}

void Browse::last_page() {
  const int keep = fields_.bar_entry(bar_);
  page_.clear();
  position_at_edge(Direction::kPrevious);
  fill_page(Direction::kPrevious);
  selected_ = keep;
  show_page();
}

void Browse::find_record() {
  put_prefix_back();
  rec::set_position(spec_.key, target_);
  if (target_ == 0) {
    if (rec::next(spec_.file)) {
      target_ = rec::pointer(spec_.file);
      rec::skip_back(spec_.file);
    }
  }
  page_.clear();
  next_page();
}

void Browse::same_page() {
  if (page_.empty()) {
    first_page();
    return;
  }
  position_at(page_.at(1));
  page_.clear();
  next_page();
}

// An area the screen paints over the page area colours the entries drawn there: what the
// window shows when the list opens is kept for every entry, blank row and scroll.
void Browse::take_page_colours() {
  const int rows = count() * rows_per_entry();
  const int cols = spec_.page.bar_width;
  std::vector<std::uint8_t> colours;
  colours.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  bool painted = false;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      colours.push_back(screen_.cell(spec_.page.row + r, spec_.page.col + c).attr);
      painted = painted || colours.back() != screen_.colours();
    }
  }
  if (painted) page_colours_ = std::move(colours);
}

void Browse::repaint_page_rows(int first_row, int rows) {
  if (page_colours_.empty()) return;
  const int cols = spec_.page.bar_width;
  const int last_row = std::min(first_row + rows, spec_.page.row + count() * rows_per_entry());
  for (int row = std::max(first_row, spec_.page.row); row < last_row; ++row) {
    const std::uint8_t* line =
        page_colours_.data() + static_cast<std::size_t>((row - spec_.page.row) * cols);
    for (int c = 0; c < cols;) {
      int run = 1;
      while (c + run < cols && line[c + run] == line[c]) ++run;
      screen_.paint(row, spec_.page.col + c, 1, run, line[c]);
      c += run;
    }
  }
}

// Moves the page area by one entry's rows (up for a positive count).
void Browse::scroll_page(int by_rows) {
  const int rows = count() * rows_per_entry();
  screen_.scroll(spec_.page.row, spec_.page.col, rows, spec_.page.bar_width, by_rows);
  repaint_page_rows(spec_.page.row, rows);
}

void Browse::show_entry(int entry) {
  const PageEntry& e = page_.at(static_cast<std::size_t>(entry));
  const int top = entry_row(entry);
  screen_.blank(top, spec_.page.col, rows_per_entry(), spec_.page.bar_width);
  for (std::size_t c = 0; c < spec_.columns.size(); ++c)
    screen_.show(top + spec_.columns[c].row, spec_.columns[c].col, e.shown[c]);
  repaint_page_rows(top, rows_per_entry());
}

void Browse::show_page() {
  const int shown = static_cast<int>(page_.size());
  for (int i = 1; i <= shown; ++i) {
    show_entry(i);
    if (target_ != 0 && page_.at(static_cast<std::size_t>(i)).pointer == target_) selected_ = i;
  }
  if (shown < count()) {
    screen_.blank(entry_row(shown + 1), spec_.page.col, (count() - shown) * rows_per_entry(),
                  spec_.page.bar_width);
    repaint_page_rows(entry_row(shown + 1), (count() - shown) * rows_per_entry());
  }
  fields_.set_bar_count(bar_, shown);
  fields_.set_bar_entry(bar_, selected_);
  selected_ = fields_.bar_entry(bar_);
  target_ = 0;
  rec::clear(spec_.file, rec::Fill::kBlanks);
}

void Browse::show_detail() {
  show_values(screen_, spec_.detail, screen_state());
}

void Browse::show_locator() {
  if (spec_.locator.attr < 0)
    screen_.show(spec_.locator.row, spec_.locator.col, locator_text_);
  else
    screen_.show(spec_.locator.row, spec_.locator.col, locator_text_,
                 static_cast<std::uint8_t>(spec_.locator.attr));
}

void Browse::search_from_buffer() {
  put_prefix_back();
  rec::set_position(spec_.key);
  if (!read_next_shown()) {
    // Nothing at or after the value: the list's last record.
    position_at_edge(Direction::kPrevious);
    read_previous_shown();
  }
  target_ = rec::pointer(spec_.file);
  rec::skip_back(spec_.file);
  page_.clear();
  next_page();
}

void Browse::call_form(std::int16_t action) {
  ACTION = action;
  record_procedure()();
  seeker_.forget();
  if (spec_.form && ACTION == 0 && spec_.after_write) spec_.after_write(*this, action);
}

void Browse::add_record() {
  rec::clear(spec_.file, rec::Fill::kBlanks);
  put_prefix_back();
  rec::no_current(spec_.file);
  call_form(1);
}

// --- the loop ---

void Browse::empty_locator() {
  locator_length_ = 0;
  std::fill(locator_text_.begin(), locator_text_.end(), ' ');
  show_locator();
  screen_.cursor_on(spec_.locator.row, spec_.locator.col);
}

bool Browse::locator_typing(int key) {
  const int width = spec_.locator.width;
  if (key > 31 && key < 255) {
    if (locator_length_ < width) {
      locator_text_[static_cast<std::size_t>(locator_length_)] = static_cast<char>(key);
      ++locator_length_;
      std::fill(locator_text_.begin() + locator_length_, locator_text_.end(), ' ');
    }
  } else if (key == key::kBackspace) {
    if (locator_length_ > 0) {
      --locator_length_;
      std::fill(locator_text_.begin() + locator_length_, locator_text_.end(), ' ');
    }
  } else {
    locator_length_ = 0;
    std::fill(locator_text_.begin(), locator_text_.end(), ' ');
  }
  show_locator();
  screen_.cursor_on(spec_.locator.row, spec_.locator.col + locator_length_);
  copy_locator_into_key();
  return true;
}

void Browse::copy_locator_into_key() {
  rec::set_text(
      spec_.locator.fills,
      std::string_view(locator_text_).substr(0, static_cast<std::size_t>(locator_length_)));
}

// The first record at or after the typed text. The key's fields after the locator's are at
// their lowest, whatever record a move by one entry left in the buffer, so that a name typed
// after Down is found among all records of that name (a blank state, a negative amount
// included) and not only those after the one that scrolled in.
void Browse::search_for_locator() {
  rec::clear(spec_.file, rec::Fill::kBlanks);
  bool after_locator = false;
  for (const FieldRef& part : spec_.key.parts) {
    if (after_locator) rec::set_lowest(part);
    after_locator = after_locator || part == spec_.locator.fills;
  }
  copy_locator_into_key();
  search_from_buffer();
}

// Waits for more typing, up to half a second on the clock; true when a further locator key is
// waiting (it is taken into the locator before any search).
bool Browse::wait_for_pause_in_typing() {
  Clock& clock = screen_.clock();
  const std::int32_t start = clock.time_of_day();
  for (;;) {
    std::int32_t elapsed = clock.time_of_day() - start;
    if (elapsed < 0) elapsed += kHundredthsPerDay;
    if (elapsed > kTypeAheadPause) return false;
    const int waiting = screen_.wait_for_typing(kTypeAheadPause + 1 - elapsed);
    if (waiting != key::kNone) return is_locator_key(waiting);
  }
}

bool Browse::bar_field(int key) {
  selected_ = fields_.bar_entry(bar_);
  if (page_.empty()) {
    // Only a form can fill an empty list; a view has nothing to show.
    if (spec_.form) {
      add_record();
      target_ = ACTION == 0 ? rec::pointer(spec_.file) : 0;
      first_page();
    }
    if (page_.empty()) {
      if (!record_procedure() && !spec_.entries_before_list.empty()) {
        // An empty list with search entries above it stays open on the last entry, for
        // another value or Esc.
        fields_.select(bar_ - 1);
        return true;
      }
      records_ = false;
      fields_.select(1);
    }
    return true;
  }
  if (has_locator()) {
    locator_typing(key);
    ACTION = saved_action_;
    // Only a key that went into the locator waits for more typing; any other key is acted on
    // now, so that what is typed after Ins or Enter goes to the form and not into the locator.
    if (is_locator_key(key)) {
      if (wait_for_pause_in_typing()) return true;
      if (locator_length_ > 0) search_for_locator();
    }
  }

  switch (key) {
    case key::kIns:
      if (!record_procedure()) {
        rec::clear(spec_.file, rec::Fill::kBlanks);
        break;
      }
      add_record();
      if (ACTION == 0) {
        target_ = rec::pointer(spec_.file);
        find_record();
      }
      break;
    case key::kEnter:
    case key::kCtrlEnter: {
      const bool found = fetch_selected();
      if (in_select_mode() && key == key::kEnter && found) {
        ACTION = 0;
        return false;
      }
      if (!record_procedure() && found) break;
      if (found) {
        call_form(2);
        if (ACTION != 0) break;
      }
      target_ = rec::pointer(spec_.file);
      find_record();
      break;
    }
    case key::kDel:
      if (!fetch_selected() || !record_procedure()) break;
      call_form(3);
      if (ACTION == 0) {
        const int keep = selected_;
        same_page();
        selected_ = keep;
        fields_.set_bar_entry(bar_, keep);
      }
      break;
    case key::kDown:
      set_next();
      fill_next();
      if (found_) {
        const int shown = static_cast<int>(page_.size());
        if (shown == fields_.bar_count(bar_)) {
          scroll_page(rows_per_entry());
        }
        show_entry(shown);
        fields_.set_bar_count(bar_, shown);
        fields_.set_bar_entry(bar_, shown);
      }
      break;
    case key::kUp:
      set_previous();
      fill_previous();
      if (found_) {
        const int shown = static_cast<int>(page_.size());
        if (shown == fields_.bar_count(bar_)) {
          scroll_page(-rows_per_entry());
          show_entry(1);
        } else {
          for (int i = 1; i <= shown; ++i) show_entry(i);
        }
        fields_.set_bar_count(bar_, shown);
        fields_.set_bar_entry(bar_, 1);
      }
      break;
    case key::kPgDn:
      set_next();
      next_page();
      break;
    case key::kPgUp:
      set_previous();
      previous_page();
      break;
    case key::kCtrlPgDn:
      last_page();
      fields_.set_bar_entry(bar_, static_cast<int>(page_.size()));
      break;
    case key::kCtrlPgUp:
      first_page();
      fields_.set_bar_entry(bar_, 1);
      break;
    default:
      break;
  }
  return true;
}

void Browse::run() {
  saved_action_ = ACTION;
  build_fields();
  rec::keep_key_in_memory(spec_.key, kKeyShareInMemory);
  if (in_select_mode()) {
    target_ = rec::pointer(spec_.file);
    if (target_ == 0) {
      // The caller may have named only the value it looks for; the list's prefix goes with it.
      put_prefix_back();
      rec::set_position(spec_.key);
      if (read_next_shown()) target_ = rec::pointer(spec_.file);
    }
    find_record();
  } else {
    first_page();
  }

  for (;;) {
    ACTION = saved_action_;
    put_prefix_back();
    show_detail();
    rec::tell_file_errors();
    const int completed = fields_.accept();
    const int key = fields_.last_key();
    if (completed == 0 && key == key::kCtrlEsc) break;
    if (completed == 0 && key == key::kCtrlEnter && fields_.current() != bar_) {
      fields_.take();
      fields_.complete_from_current();
      continue;
    }
    const int field = completed != 0 ? completed : fields_.current();
    if (field == 1) {
      if (key == key::kEsc || !records_) break;
    } else if (field == locator_stop_) {
      if (key == key::kEsc) {
        locator_length_ = 0;
        std::fill(locator_text_.begin(), locator_text_.end(), ' ');
        if (has_locator()) show_locator();
        screen_.cursor_off();
        fields_.select(1);
      } else {
        locator_length_ = 0;
        if (has_locator()) screen_.cursor_on(spec_.locator.row, spec_.locator.col);
      }
    } else if (field == bar_) {
      if (!bar_field(key)) break;
    } else if (const int index = field - first_entry_field_;
               index >= 0 && index < static_cast<int>(spec_.entries_before_list.size())) {
      const BrowseEntry& e = spec_.entries_before_list[static_cast<std::size_t>(index)];
      if (e.left) e.left(*this, fields_.changed(field));
    }
  }
  page_.clear();
  rec::release_key_memory(spec_.key);
}

}  // namespace

void run_browse(const BrowseSpec& spec, ScreenState state) {
  Browse browse(spec, zt::screen(), state);
  browse.run();
}

}  // namespace zt
