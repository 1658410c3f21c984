// Key values as byte strings whose plain byte order is the key order: text blank-padded (and
// folded to plain capitals for case-insensitive keys), numbers as sign-flipped big-endian integers
// of the field's width, dates as their day number or text. Where a key allows duplicates the record
// number follows, big-endian, so equal values order by record number and every stored value
// is unique.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/field_ref.h"
#include "data/record_buffer.h"

namespace zt {

// Bumped whenever the encoding changes: files stamped with another version need a rebuild.
inline constexpr int kKeyEncodingVersion = 2;

// The folding of case-insensitive keys: every letter of code page 437 that is a Latin letter,
// plain or accented, becomes its plain capital (a, A, a acute, A umlaut all become A); the
// lower-case ae becomes its capital; every other byte stays as it is.
std::uint8_t fold_case(std::uint8_t byte);
// Two texts equal as a case-insensitive key compares them, blanks on the right ignored.
bool same_folded(std::string_view a, std::string_view b);
// `text` folded byte by byte as fold_case() folds it, into `folded` (its storage reused: a
// search folds every text field of every record).
void fold_text(std::string_view text, std::string& folded);

// The key's value in the buffer, without a record number.
std::string key_value(const KeyRef& key, const RecordBuffer& buffer);
// What the file stores for the record: the value, plus the record number for duplicate keys.
std::string stored_key(const KeyRef& key, const RecordBuffer& buffer, std::int32_t record_number);
// The same into `value`, reusing its storage (the key rebuild makes millions of them).
void store_key(std::string& value, const KeyRef& key, const RecordBuffer& buffer,
               std::int32_t record_number);
void append_record_number(std::string& value, std::uint32_t record_number);

}  // namespace zt
