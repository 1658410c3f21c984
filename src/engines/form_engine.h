// The update-form engine: one record of one data file in a window, edited field by field and
// added, changed or deleted as ACTION asks. A form instance is a FormSpec of data plus named
// functions for its own checks and keys; run_form() holds all the behaviour.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engines/record_access.h"
#include "engines/screen_layout.h"
#include "services/screen/fields.h"
#include "services/screen/picture.h"

namespace zt {

class FormRun;

// A field's own check, run when it completes (its value already in the record buffer): false
// refuses the value; the form beeps and the field is edited again, and a completion pass stops
// there. A computed field's feeder shows the derived values and returns true.
using FieldCheck = bool (*)(FormRun& form);
// A key the form adds to Ctrl-Esc and Ctrl-Enter, handled in whatever field it was pressed.
using FormKeyHandler = void (*)(FormRun& form);

// Values a numeric field accepts, both limits included.
struct RangeCheck {
  bool on = false;
  double low = 0;
  double high = 0;
};
constexpr RangeCheck range(double low, double high) {
  return {true, low, high};
}

// One item of a choice field: the text shown at its position and the value stored.
struct ChoiceOption {
  int row = 1;
  int col = 1;
  std::string_view text;
  std::string_view value;
};

enum class FormFieldKind { kEntry, kChoice, kText };

// One data field of a form, in its order of entry. It edits a record field; `variable` gives a
// binding for anything else (a work variable, a memo). A text field (memo) is rows x cols.
struct FormField {
  int row = 1;
  int col = 1;
  FieldRef field = {};
  Picture picture = {};  // width 0: the record field's own width as text
  unsigned attributes = 0;
  std::string_view help = {};
  FieldCheck check = nullptr;
  RangeCheck range = {};
  FormFieldKind kind = FormFieldKind::kEntry;
  std::span<const ChoiceOption> options = {};
  int rows = 1;  // text fields
  int cols = 0;
  Binding (*variable)() = nullptr;
};

struct FormKey {
  int key = 0;
  FormKeyHandler handler = nullptr;
};

// A form's own step at a moment of its loop (live totals, values that follow other fields).
using FormHook = void (*)(FormRun& form);

struct FormSpec {
  FileId file;
  ScreenLayout layout;
  int message_row = 1;  // the 30-character MESSAGE field; row 0: the form shows none
  int message_col = 1;
  std::span<const FormField> fields;
  // Shown again at every pass of the loop, after before_wait: computed values stay current.
  std::span<const ShownField> shown = {};
  std::span<const FormKey> keys = {};
  // Colours of the entry fields and of the one being edited; 0,0: the window's and inverse.
  std::uint8_t field_attr = 0;
  std::uint8_t edit_attr = 0;
  // Runs when the form opens and before every wait for input, during a completion pass too.
  FormHook before_wait = nullptr;
  // Runs at the last stop immediately before the add or change (not a delete), however the
  // form got there: Enter out of the last field, or a completion pass after Ctrl-Enter pressed
  // in the middle of any field, whose typing is then already in the record buffer.
  FormHook before_write = nullptr;
  // A record of another file saved in one change with this form's record, both or neither:
  // called at the last stop before each write, it puts that record in its file's buffer as the
  // current one and returns its file, or returns false when this save carries none. A write
  // that fails in either file is told, naming that file ("Changing FFCLUBS" for the other
  // record, always a rewrite), and keeps the form open; the next save calls it again, so it
  // must set that record afresh each time rather than add to what it set before.
  bool (*saved_with)(FormRun& form, std::int16_t action, FileId* other) = nullptr;
  // Runs once the add, change or delete went through, just before the form returns with
  // ACTION 0.
  void (*after_write)(FormRun& form, std::int16_t action) = nullptr;
};

inline constexpr int kMessageWidth = 30;
inline constexpr std::size_t kErrorMessageLength = 32;

// MESSAGE texts by action code (1 add, 2 change, 3 delete).
inline constexpr std::string_view kMessageAdd = "Record will be Added";
inline constexpr std::string_view kMessageChange = "Record will be Changed";
inline constexpr std::string_view kMessageDelete = "Press Enter to Delete";

// `text` centred in `width` characters (cut when longer).
std::string centred(std::string_view text, int width);
// "Adding to PHONE", "Changing PHONE", "Deleting from PHONE" for ACTION 1, 2, 3.
std::string error_context(std::int16_t action, std::string_view file_label);

// Runs the form on the file's record buffer as ACTION says; returns with ACTION 0 when the
// record was written, unchanged when the user gave up, the buffer then holding the record as
// the form found it. A write that fails for any other reason than a duplicate key is told in
// a stop message, and the form stays open with everything typed and ACTION unchanged: the
// user can save again (Ctrl-Enter) once the cause is mended, or leave with Ctrl-Esc. `state`
// is what the form's procedure keeps for its hooks while it runs.
void run_form(const FormSpec& spec, ScreenState state = {});

// What a check, a key handler or another hook of a form sees while it runs.
class FormRun : public ScreenContext {
 public:
  FormRun(const FormSpec& spec, FieldSet& fields, ScreenState state = {})
      : ScreenContext(state), spec_(spec), fields_(fields) {}

  const FormSpec& spec() const { return spec_; }
  FieldSet& fields() { return fields_; }
  // Screen field numbers: 1 first stop, 2.. the data fields, then the last stop and the delete
  // confirmation.
  int first_data_field() const { return 2; }
  int last_stop() const { return static_cast<int>(spec_.fields.size()) + 2; }
  int confirmation() const { return last_stop() + 1; }
  // The data field (index into spec().fields) of a screen field number, or -1.
  int data_index(int field_number) const;
  int field_number(int data_index) const { return data_index + 2; }

  // The field that completed (checks) or was current when the key came (key handlers).
  int current() const { return current_; }
  void set_current(int field) { current_ = field; }
  // Edits `field` next; a running completion pass ends.
  void edit_again(int field) { fields_.select(field); }
  // Shows a data field (or all fields) again from its variable.
  void display(int field) { fields_.display(field, field); }
  void display_all() { fields_.display(); }
  void take_all() { fields_.take(); }

 private:
  const FormSpec& spec_;
  FieldSet& fields_;
  int current_ = 1;
};

// The look-up of a form field in another file through that file's browse in select mode
// (F2 in a form): takes the fields from the screen, copies the form field into the look-up
// key field, reads the file by key, calls the browse with ACTION 4 and, when a record was
// picked, copies its fields into the form's and shows them; otherwise the same field is edited
// again. ACTION is put back in both cases.
struct LookUpCopy {
  FieldRef from;  // in the picked record
  FieldRef to;    // in the form's record
};
struct LookUp {
  FieldRef form_field;
  FieldRef key_field;  // in the look-up file
  KeyRef key;
  void (*browse)() = nullptr;
  std::span<const LookUpCopy> copies;
};
// Returns true when a record was picked.
bool look_up(FormRun& form, const LookUp& look_up);

}  // namespace zt
