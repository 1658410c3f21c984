// Field values of the record buffers as the screens show and edit them, and the file errors
// that reads and writes meet, told where the list or form is.
#include "engines/record_access.h"

#include <algorithm>
#include <array>
#include <climits>

#include "services/screen/message_window.h"
#include "services/screen/screen.h"
#include "services/time/day_number.h"

namespace zt::rec {

// Copies the stored bytes without trimming or conversion, so that set_raw() can put back exactly
// what was there.
std::string raw(FieldRef f) {
  const auto bytes = buffer(f.file).bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()) + f.offset, f.width);
}

// A longer value is cut at the field's width, which protects the field after it. A shorter one is
// not padded: the remaining bytes keep what they held, so pass a full-width value to replace the
// whole field.
void set_raw(FieldRef f, std::string_view value) {
  auto bytes = buffer(f.file).bytes();
  std::copy_n(value.begin(), std::min<std::size_t>(value.size(), f.width),
              bytes.begin() + f.offset);
}

std::string padded(FieldRef f, std::string_view value) {
  std::string result(value.substr(0, f.width));
  result.resize(f.width, ' ');
  return result;
}

// Only blanks at the end are ignored; case, leading blanks and 0x00 bytes still make a difference.
bool same_text(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  return a == b;
}

// A mask counts only for the types tested here: a decimal's is a number picture, a long's or date
// text's a date picture. A masked field of another type is still shown as text of its width.
Picture default_picture(FieldRef f) {
  if (!f.mask.empty() && f.type == FieldType::kDecimal) return number_picture(f.mask);
  if (!f.mask.empty() && (f.type == FieldType::kLong || f.type == FieldType::kDateText))
    return date_picture(f.mask);
  return text_picture(f.width);
}

namespace {

Picture effective(FieldRef f, Picture picture) {
  return picture.width > 0 ? picture : default_picture(f);
}

// A date-text field holds " m/dd/yyyy"; a long field the day number itself.
std::int32_t day_of(FieldRef f) {
  // A date text that cannot be read gives day 0, the same value set_day_of() stores as an empty
  // text.
  if (f.type == FieldType::kDateText)
    return parse_date(text(f), screen().clock().today()).value_or(0);
  return buffer(f.file).long_value(f);
}

void set_day_of(FieldRef f, std::int32_t day) {
  if (f.type == FieldType::kDateText)
    set_text(f, day == 0 ? std::string() : format_date(day, DateForm::kLongYear));
  else
    buffer(f.file).set_long(f, day);
}

}  // namespace

bool set_exact(FieldRef f, ExactNumber value) {
  if (!f.is_numeric()) return false;
  // exact(f) is called only for the decimals it reports, 0 for a numeric field that is not a
  // decimal. Into a two-decimal field 2.345 goes as 2.35, held as 235 units.
  const std::optional<ExactNumber> held = at_decimals(value, exact(f).decimals);
  return held && buffer(f.file).set_scaled(f, held->units);
}

std::string shown(FieldRef f, Picture picture) {
  const Picture p = effective(f, picture);
  switch (p.kind) {
    case PictureKind::kNumber:
      // A numeric field is formatted from its stored units, without passing through a double. A
      // text field under a number picture is parsed first, and counts as 0 when it holds no
      // number.
      return f.is_numeric() ? format_exact(exact(f), p.mask) : format_number(number(f), p.mask);
    case PictureKind::kDate:
      return format_date_picture(day_of(f), p.mask);
    case PictureKind::kText:
      break;
  }
  std::string value = text(f);
  // Cuts or pads to exactly the picture's width, which may differ from the field's.
  value.resize(static_cast<std::size_t>(p.width), ' ');
  return value;
}

// The functions capture the field reference by value and find the buffer at each call, so a
// binding outlives this call and reads whatever record the buffer then holds.
Binding bind(FieldRef f, Picture picture) {
  switch (effective(f, picture).kind) {
    case PictureKind::kNumber:
      if (f.is_numeric())
        return {.get_exact = [f] { return exact(f); },
                .set_exact = [f](ExactNumber value) { return set_exact(f, value); }};
      return {.get_number = [f] { return number(f); },
              .set_number = [f](double value) { buffer(f.file).set_number(f, value); }};
    case PictureKind::kDate:
      return {.get_day = [f] { return day_of(f); },
              .set_day = [f](std::int32_t day) { set_day_of(f, day); }};
    case PictureKind::kText:
      break;
  }
  return {.get_text = [f] { return text(f); },
          .set_text = [f](std::string_view value) { set_text(f, value); }};
}

// Fill here is this namespace's own enum, so each value is matched by name to the record buffer's
// zt::Fill; a new value needs a case here.
void clear(FileId id, Fill fill) {
  switch (fill) {
    case Fill::kBlanks:
      buffer(id).clear(zt::Fill::kBlanks);
      break;
    case Fill::kLowest:
      buffer(id).clear(zt::Fill::kLowest);
      break;
    case Fill::kHighest:
      buffer(id).clear(zt::Fill::kHighest);
      break;
  }
}

void set_lowest(FieldRef f) {
  switch (f.type) {
    case FieldType::kDecimal:
      buffer(f.file).set_scaled(f, -decimal_limit(f));
      break;
    case FieldType::kLong:
      buffer(f.file).set_long(f, INT32_MIN);
      break;
    case FieldType::kText:
    case FieldType::kDateText:
      // 0x00 sorts before a blank, so a position set from this comes ahead of blank texts too. The
      // string has the full width because set_raw() does not pad.
      set_raw(f, std::string(f.width, '\0'));
      break;
    case FieldType::kMemo:
      break;
  }
}

// --- file errors met by reads and writes ---

namespace {

// What is still to be told of each file: the code of a failed read, and whether the file was
// found damaged (and so is rebuilt at the next start).
struct MetError {
  int read_code = record_error::kNone;
  bool damaged = false;
};
// Filled by note() and emptied by tell_file_errors(), so errors wait here while a list or form
// goes on reading.
std::array<MetError, kFileCount> met{};
bool any_met = false;

void note(FileId id, int code, bool read) {
  MetError& m = met[static_cast<std::size_t>(file_index(id))];
  // The first failed read of a file is the one told; later codes do not replace it until it has
  // been shown. Damage is recorded separately, whether a read or a write met it.
  if (read && m.read_code == record_error::kNone) m.read_code = code;
  if (code == record_error::kRebuildKeys) m.damaged = true;
  any_met = true;
}

// A notice, not a stop: the run goes on, and the next start repairs what can be repaired.
void show_notice(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  message_window(text);
}

}  // namespace

// The expected miss, such as the end of the order for next(), returns false silently. Another code
// also returns false but is noted, so the caller can treat both as "no record" and leave the
// telling to tell_file_errors().
bool read_result(FileId id, int code, int expected_miss) {
  if (code == record_error::kNone) return true;
  if (code != expected_miss) note(id, code, true);
  return false;
}

// Only damage is noted here; the caller must act on the returned code for every failure.
int write_result(FileId id, int code) {
  if (code == record_error::kRebuildKeys) note(id, code, false);
  return code;
}

void tell_file_errors() {
  if (!any_met) return;
  // The flag, and below it each file's entry, is cleared before a notice is shown, so an error
  // noted while one is up is not wiped out afterwards.
  any_met = false;
  for (int i = 0; i < kFileCount; ++i) {
    const MetError m = met[static_cast<std::size_t>(i)];
    met[static_cast<std::size_t>(i)] = {};
    // note() files entries under file_index(), while this loop turns the index back with a cast,
    // so the two numberings must agree.
    const auto id = static_cast<FileId>(i);
    std::vector<std::string> lines;
    if (m.read_code != record_error::kNone)
      lines.push_back("Error: " + std::string(record_error_text(m.read_code)) + " Reading " +
                      std::string(file_label(id)));
    if (m.damaged)
      lines.push_back(std::string(layout_of(id).file_name) + " will be rebuilt at the next start");
    if (!lines.empty()) show_notice(lines);
  }
}

}  // namespace zt::rec
