// The update-form loop: the first stop, the data fields with their checks, the last stop that
// writes by ACTION, and the delete confirmation.
#include "engines/form_engine.h"

#include <algorithm>
#include <vector>

#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/stop_message.h"
#include "services/terminal/keys.h"

namespace zt {
namespace {

std::string_view message_for(std::int16_t action) {
  switch (action) {
    case 1:
      return kMessageAdd;
    case 2:
      return kMessageChange;
    case 3:
      return kMessageDelete;
    default:
      return {};
  }
}

Binding binding_of(const FormField& f) {
  if (f.variable) return f.variable();
  if (f.kind == FormFieldKind::kChoice) {
    // The list shows texts; the record keeps the chosen option's value. A stored value no
    // option has is handed over as it is, so that the list keeps it until the user chooses.
    const std::span<const ChoiceOption> options = f.options;
    const FieldRef field = f.field;
    return {.get_text =
                [options, field] {
                  std::string value = rec::text(field);
                  for (const ChoiceOption& o : options)
                    if (rec::same_text(o.value, value)) return std::string(o.text);
                  return value;
                },
            .set_text =
                [options, field](std::string_view text) {
                  for (const ChoiceOption& o : options)
                    if (o.text == text) rec::set_text(field, o.value);
                }};
  }
  return rec::bind(f.field, f.picture);
}

Picture picture_of(const FormField& f) {
  return f.picture.width > 0 ? f.picture : rec::default_picture(f.field);
}

void build_fields(const FormSpec& spec, FieldSet& fields) {
  fields.add_stop();
  for (const FormField& f : spec.fields) {
    switch (f.kind) {
      case FormFieldKind::kEntry:
        fields.add_entry({.row = f.row,
                          .col = f.col,
                          .picture = picture_of(f),
                          .attributes = f.attributes,
                          .help = f.help},
                         binding_of(f));
        break;
      case FormFieldKind::kChoice: {
        std::vector<ChoiceItem> items;
        for (const ChoiceOption& o : f.options)
          items.push_back({.row = o.row, .col = o.col, .text = std::string(o.text)});
        fields.add_choice(std::move(items), binding_of(f), f.help);
        break;
      }
      case FormFieldKind::kText:
        fields.add_text({.row = f.row,
                         .col = f.col,
                         .rows = f.rows,
                         .cols = f.cols > 0 ? f.cols : rec::width(f.field),
                         .attributes = f.attributes,
                         .help = f.help},
                        binding_of(f));
        break;
    }
  }
  fields.add_stop();   // last stop: writes the record
  fields.add_pause();  // delete confirmation
}

bool passes_checks(FormRun& form, const FormField& f, Screen& screen) {
  bool ok = true;
  if (f.range.on) {
    const double value = rec::number(f.field);
    ok = value >= f.range.low && value <= f.range.high;
  }
  if (ok && f.check) ok = f.check(form);
  if (!ok) screen.beep();
  return ok;
}

// "Error: DISK FULL Adding to LOG" in a stop message, as the form's 32 characters hold it.
void tell_write_error(std::int16_t action, FileId file) {
  std::string text =
      "Error: " + rec::error_text(file) + " " + error_context(action, rec::file_label(file));
  if (text.size() > kErrorMessageLength) text.resize(kErrorMessageLength);
  stop_message(text);
}

// The write at the last stop. Returns true when the form is done; a write refused or failed
// keeps it open with everything typed and ACTION as it was.
bool write_record(FormRun& form, FieldSet& fields) {
  const FormSpec& spec = form.spec();
  const std::int16_t action = ACTION;
  if ((action == 1 || action == 2) && spec.before_write) spec.before_write(form);
  FileId other = spec.file;
  const bool with_other = action != 3 && spec.saved_with && spec.saved_with(form, action, &other);
  int error = record_error::kNone;
  switch (action) {
    case 1:
      error = with_other ? rec::add_with(spec.file, other) : rec::add(spec.file);
      break;
    case 2:
      error = with_other ? rec::put_with(spec.file, other) : rec::put(spec.file);
      break;
    case 3:
      error = rec::erase(spec.file);
      break;
    default:
      break;
  }
  // The other file's part may be the one that failed: the other record is always a rewrite.
  const bool other_failed = with_other && rec::file(other).error_code() != record_error::kNone;
  const FileId failed = other_failed ? other : spec.file;
  if (error != record_error::kDuplicateKey && (error != record_error::kNone || other_failed))
    tell_write_error(other_failed ? std::int16_t{2} : action, failed);
  // A change of two files that the other file could not take in and this one could not take
  // back is saved all the same: the other file completes it as soon as it can.
  if (error == record_error::kNone) {
    if (spec.after_write) spec.after_write(form, action);
    ACTION = 0;
    return true;
  }
  MESSAGE = rec::error_text(failed);
  // A delete is asked again; an add or change goes back to its first data field, from where
  // Ctrl-Enter saves what is on the screen once more.
  fields.select(action == 3 ? form.confirmation() : form.first_data_field());
  return false;
}

// The record as the form found it, put back into the buffer when the form is left without a
// write: an abandoned change must not reach the next procedure that reads the buffer (a
// report's printer port, the printer prompt that rewrites the settings).
class RecordKeptForAbandon {
 public:
  explicit RecordKeptForAbandon(FileId file) : file_(file), kept_(rec::buffer(file).snapshot()) {}
  void put_back() const { rec::buffer(file_).restore(kept_); }

 private:
  FileId file_;
  RecordBuffer::Image kept_;
};

}  // namespace

std::string centred(std::string_view text, int width) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (static_cast<int>(text.size()) > width) text = text.substr(0, static_cast<std::size_t>(width));
  const std::size_t left = (static_cast<std::size_t>(width) - text.size()) / 2;
  std::string result(left, ' ');
  result += text;
  result.resize(static_cast<std::size_t>(width), ' ');
  return result;
}

std::string error_context(std::int16_t action, std::string_view file_label) {
  switch (action) {
    case 1:
      return "Adding to " + std::string(file_label);
    case 2:
      return "Changing " + std::string(file_label);
    case 3:
      return "Deleting from " + std::string(file_label);
    default:
      return std::string(file_label);
  }
}

int FormRun::data_index(int field_number) const {
  const int index = field_number - 2;
  return index >= 0 && index < static_cast<int>(spec_.fields.size()) ? index : -1;
}

void run_form(const FormSpec& spec, ScreenState state) {
  const RecordKeptForAbandon found(spec.file);
  Screen& screen = zt::screen();
  const OpenLayout window(screen, spec.layout);
  FieldSet fields(screen);
  fields.set_help(spec.layout.help);
  if (spec.field_attr != 0 || spec.edit_attr != 0)
    fields.set_colours(spec.field_attr, spec.edit_attr);
  build_fields(spec, fields);
  FormRun form(spec, fields, state);
  fields.alert(key::kCtrlEnter);
  fields.alert(key::kCtrlEsc);
  for (const FormKey& k : spec.keys) fields.alert(k.key);
  fields.display();

  for (;;) {
    if (spec.before_wait) spec.before_wait(form);
    show_values(screen, spec.shown, form.screen_state());
    assign_fixed(MESSAGE, centred(MESSAGE, kMessageWidth), kMessageWidth);
    // During a completion pass the message is left alone until the pass stops somewhere.
    if (spec.message_row > 0 && !(fields.pass_running() && fields.next_field() > fields.current()))
      screen.show(spec.message_row, spec.message_col, MESSAGE);

    rec::tell_file_errors();
    const int completed = fields.accept();
    const int key = fields.last_key();
    if (completed == 0 && key == key::kCtrlEsc) {
      found.put_back();
      return;
    }
    MESSAGE = std::string(message_for(ACTION));

    if (completed == 0) {
      form.set_current(fields.current());
      if (key == key::kCtrlEnter) {
        fields.take();
        fields.complete_from_current();
        continue;
      }
      for (const FormKey& k : spec.keys)
        if (k.key == key) k.handler(form);
      continue;
    }

    form.set_current(completed);
    if (completed == 1) {
      if (key == key::kEsc) {
        found.put_back();
        return;
      }
      fields.select(ACTION == 3 ? form.confirmation() : form.first_data_field());
    } else if (const int index = form.data_index(completed); index >= 0) {
      if (!passes_checks(form, spec.fields[static_cast<std::size_t>(index)], screen))
        fields.select(completed);
    } else if (completed == form.last_stop()) {
      if (write_record(form, fields)) return;
    } else if (completed == form.confirmation()) {
      if (key == key::kEnter || key == key::kCtrlEnter) {
        fields.select(form.last_stop());
      } else {
        screen.beep();
        fields.select(form.confirmation());
      }
    }
  }
}

bool look_up(FormRun& form, const LookUp& l) {
  form.take_all();
  rec::set_text(l.key_field, rec::text(l.form_field));
  // A failed read leaves no current record, so the list opens where the typed value would be
  // rather than at whatever record the file read last. The key's parts after the typed one
  // still hold that record's values (another programme's type letter), which would open the
  // list past the typed value's own records: they go to their lowest.
  if (!rec::get_by_key(l.key)) {
    bool after_typed = false;
    for (const FieldRef& part : l.key.parts) {
      if (after_typed) rec::set_lowest(part);
      after_typed = after_typed || part == l.key_field;
    }
    rec::no_current(l.key.file);
  }
  const std::int16_t saved = ACTION;
  ACTION = 4;
  l.browse();
  const bool picked = ACTION == 0;
  if (picked) {
    for (const LookUpCopy& c : l.copies) rec::copy(c.from, c.to);
    form.display_all();
  } else {
    form.edit_again(form.current());
  }
  ACTION = saved;
  return picked;
}

}  // namespace zt
