// The browse-table engine: the records of one file in the order of one key, a page at a time,
// with a selection bar, a type-ahead locator, and an update form for Ins, Enter and Del (or, in
// an inquiry browse, reads only). Also the look-up list of a form when called with ACTION 4.
// An instance is a BrowseSpec of data; run_browse() holds all the behaviour.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engines/browse_seek.h"
#include "engines/form_engine.h"
#include "engines/record_access.h"
#include "engines/screen_layout.h"

namespace zt {

// The characters typed so far, shown at (row, col), `width` wide, copied into `fills` (a key
// field). width 0: the browse has no locator. A search looks for the typed text with the key
// fields after `fills` at their lowest values (and a fixed prefix in front), whatever record
// the buffer held before.
struct Locator {
  int row = 0;
  int col = 0;
  int width = 0;
  FieldRef fills = {};
  int attr = -1;  // -1: the window's colours
  // Every key but typing empties the locator, also the moves the bar makes by itself within
  // the page (Up, Down, Home, End) and the keys it refuses; otherwise only keys that reach the
  // list (Up on the first entry, PgDn, Ins ...) empty it.
  bool any_key_empties = false;
};

// The page area: COUNT entries of `rows_per_entry` screen rows from (row, col); the bar covers
// `bar_width` columns of an entry's rows. Areas the layout paints over it keep their colours:
// entries, blank rows and scrolled rows are drawn in them.
struct PageArea {
  int row = 1;
  int col = 1;
  int entries = 1;
  int rows_per_entry = 1;
  int bar_width = 1;
};

// One shown column of an entry: its place within the entry (row 0 is the entry's first row),
// its width and the field it shows, or a function that works the text out from the record
// buffer (computed columns).
struct BrowseColumn {
  int row = 0;
  int col = 1;
  int width = 0;  // 0: the field's width
  FieldRef field = {};
  Picture picture = {};
  std::string (*compute)(const ScreenState& state) = nullptr;
};

// Fields of the screen between the locator and the list (search entries); `left` runs when the
// entry completes, with whether the user changed it, and may rebuild the page.
class BrowseRun;
struct BrowseEntry {
  FormField field;
  void (*left)(BrowseRun& browse, bool changed) = nullptr;
};

struct BrowseSpec {
  FileId file;
  KeyRef key;
  ScreenLayout layout;
  Locator locator = {};
  PageArea page;
  std::span<const BrowseColumn> columns;
  std::span<const FieldRef> hidden_keys = {};  // key fields kept in the page table, not shown
  void (*form)() = nullptr;                    // none: an inquiry browse
  // A display-only view (run_view) called as a form is, with ACTION 1, 2 or 3 for Ins, Enter
  // and Del; set it instead of `form`. A list with a view and no records returns at once, as
  // an inquiry list does, without calling it.
  void (*view)() = nullptr;
  // Runs each time `form` wrote the record it was called for (it returned ACTION 0), with the
  // ACTION it was called with: 1 added, 2 changed, 3 deleted.
  void (*after_write)(BrowseRun& list, std::int16_t action) = nullptr;
  // Fixed key prefix: the first key field keeps this value (empty: none).
  std::string_view prefix = {};
  // Records the list skips (read past in both directions); null: all.
  bool (*shows)() = nullptr;
  // Records the list shows, told by a part of its key: the list seeks past the others rather
  // than reading each (browse_seek.h). Unset: all (but those `shows` skips).
  ShownByPart shown_by = {};
  std::span<const BrowseEntry> entries_before_list = {};
  // Values shown at the top of every pass of the loop (detail parts from the record buffer,
  // computed values such as a record count).
  std::span<const ShownField> detail = {};
};

// Runs the browse until the user leaves it; see the file comment. In select mode (ACTION 4 on
// entry) Enter returns the record in the buffer and ACTION 0; Esc leaves ACTION at 4. `state`
// is what the list's procedure keeps for its hooks and computed values while it runs.
void run_browse(const BrowseSpec& spec, ScreenState state = {});

// Page-building operations offered to the functions of an instance's entries, and the state
// its procedure handed to run_browse.
class BrowseRun : public ScreenContext {
 public:
  explicit BrowseRun(ScreenState state) : ScreenContext(state) {}
  virtual ~BrowseRun() = default;
  // Positions at the first record whose key is at or after the buffer's key fields (the last
  // record when none is) and rebuilds the page starting with it, the bar on it.
  virtual void search_from_buffer() = 0;
  virtual FieldSet& fields() = 0;
  // The record of the bar's entry, read into the buffer; false when it has gone.
  virtual bool fetch_selected() = 0;
};

}  // namespace zt
