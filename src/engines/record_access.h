// The record-file operations the form and browse engines use, in the words of their routines:
// field values of the shared record buffers as texts, numbers and bindings for screen fields,
// and the keyed moves of a file. One thin layer, so that the engines read like their routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/field_ref.h"
#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_key_encoding.h"
#include "services/screen/fields.h"
#include "services/screen/picture.h"

namespace zt::rec {

inline RecordFile& file(FileId id) {
  return data_file(id);
}
inline RecordBuffer& buffer(FileId id) {
  return data_file(id).buffer();
}

// --- fields of the record buffers ---
inline int width(FieldRef f) {
  return f.width;
}
// The field's bytes as stored (the page table keeps them to put a key back).
std::string raw(FieldRef f);
void set_raw(FieldRef f, std::string_view bytes);
inline std::string text(FieldRef f) {
  return buffer(f.file).text(f);
}
inline void set_text(FieldRef f, std::string_view cp437) {
  buffer(f.file).set_text(f, cp437);
}
// `value` blank-padded to the field's width, as a text field would hold it.
std::string padded(FieldRef f, std::string_view value);
inline double number(FieldRef f) {
  return f.is_numeric() ? buffer(f.file).number(f) : parse_number(text(f)).value_or(0.0);
}
// A numeric field's value exactly: its stored units and decimals.
inline ExactNumber exact(FieldRef f) {
  return {buffer(f.file).scaled(f), f.type == FieldType::kDecimal ? f.decimals : 0};
}
// Stores `value` in a numeric field, rounded half away from zero to the field's decimals;
// false (the field unchanged) when the field cannot hold it.
bool set_exact(FieldRef f, ExactNumber value);
inline void copy(FieldRef from, FieldRef to) {
  if (from.is_numeric() && to.is_numeric())
    set_exact(to, exact(from));
  else
    set_text(to, text(from));
}
// Texts equal but for blanks on the right.
bool same_text(std::string_view a, std::string_view b);
// Texts equal as a case-insensitive key compares them: case and accents ignored, and blanks
// on the right.
inline bool same_key_text(std::string_view a, std::string_view b) {
  return same_folded(a, b);
}

// The field as a screen shows it: through `picture` when it has a width, else through the
// field's own display mask, else as its text.
std::string shown(FieldRef f, Picture picture = {});
// The picture a field is edited through when the instance names none: its display mask, or
// text of its width.
Picture default_picture(FieldRef f);
// A screen field's link to a record field: text, number or day by the picture's kind.
Binding bind(FieldRef f, Picture picture = {});

// --- keyed moves ---
enum class Fill { kBlanks, kLowest, kHighest };
void clear(FileId id, Fill fill);
// One field at the lowest value a key can hold: 0x00 bytes of text, a decimal's or long's
// most negative value.
void set_lowest(FieldRef f);
// At the buffer's key values (and, when not 0, that record among equal ones).
inline void set_position(const KeyRef& key) {
  file(key.file).set_position_at(key);
}
inline void set_position(const KeyRef& key, std::uint32_t pointer) {
  if (pointer == 0)
    file(key.file).set_position_at(key);
  else
    file(key.file).set_position_at(key, static_cast<std::int32_t>(pointer));
}
inline void set_start(const KeyRef& key) {
  file(key.file).set_to_start(key);
}
inline void set_end(const KeyRef& key) {
  file(key.file).set_to_end(key);
}
// Reads: true when a record was read into the buffer. A read that fails for any other reason
// than the end of the order or a record that is not there (damage met in the middle of a
// file, a failing disk) is an error the user is told of at the next wait of a list or form.
bool read_result(FileId id, int code, int expected_miss);
inline bool next(FileId id) {
  return read_result(id, file(id).next(), record_error::kRecordNotAvailable);
}
inline bool previous(FileId id) {
  return read_result(id, file(id).previous(), record_error::kRecordNotAvailable);
}
inline void skip_back(FileId id) {
  file(id).skip_back_one();
}
inline bool get_by_pointer(FileId id, std::uint32_t pointer) {
  return pointer != 0 && read_result(id, file(id).get(static_cast<std::int32_t>(pointer)),
                                     record_error::kRecordNotFound);
}
inline bool get_by_key(const KeyRef& key) {
  return read_result(key.file, file(key.file).get(key), record_error::kRecordNotFound);
}
// Whether a record other than `other_than` (0: any) holds the buffer's value of `key`; asks
// without moving the file or touching the buffer.
inline bool other_has_key(const KeyRef& key, std::uint32_t other_than) {
  return read_result(key.file,
                     file(key.file).find_other_with_key(key, static_cast<std::int32_t>(other_than)),
                     record_error::kRecordNotFound);
}
// Shows the read errors met since the last call, one notice per file ("Error: KEY FILE MUST
// BE REBUILT Reading PHONE"), and for a file found damaged that it is rebuilt at the next
// start. The list and form engines call it each time before they wait for the user.
void tell_file_errors();
inline void no_current(FileId id) {
  file(id).no_current_record();
}
inline std::uint32_t pointer(FileId id) {
  return static_cast<std::uint32_t>(file(id).pointer());
}
inline void keep_key_in_memory(const KeyRef& key, double share) {
  file(key.file).keep_in_memory(key, share);
}
inline void release_key_memory(const KeyRef& key) {
  file(key.file).release_memory(key);
}

// --- writes; each returns the error code ---
// The form tells a failed write itself; a file found damaged by one is also rebuilt at the
// next start, which tell_file_errors() then says.
int write_result(FileId id, int code);
inline int add(FileId id) {
  return write_result(id, file(id).add());
}
inline int put(FileId id) {
  return write_result(id, file(id).put());
}
inline int erase(FileId id) {
  return write_result(id, file(id).remove());
}
// The record and `other`'s current record saved as one change: both or neither. When
// file(other).error_code() is not 0 afterwards, the other file's part is what failed.
inline int add_with(FileId id, FileId other) {
  return write_result(id, file(id).add_with(file(other)));
}
inline int put_with(FileId id, FileId other) {
  return write_result(id, file(id).put_with(file(other)));
}
inline std::string error_text(FileId id) {
  return std::string(file(id).error_text());
}
// "PHONE" for PHONE.DAT.
inline std::string_view file_label(FileId id) {
  return layout_of(id).base_name();
}

}  // namespace zt::rec
