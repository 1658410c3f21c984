// Key values as byte strings whose plain byte order is the key order: text blank-padded (and
// upper-cased for case-insensitive keys), numbers as sign-flipped big-endian integers of the
// field's width, dates as their day number or text. Where a key allows duplicates the record
// number follows, big-endian, so equal values order by record number and every stored value
// is unique.
#pragma once

#include <cstdint>
#include <string>

#include "data/field_ref.h"
#include "data/record_buffer.h"

namespace zt {

// Bumped whenever the encoding changes: files stamped with another version need a rebuild.
inline constexpr int kKeyEncodingVersion = 1;

// Case folding of case-insensitive keys: ASCII letters and the code page 437 letters that
// have both cases in the set (c cedilla, u/e/a/o umlauts, a ring, ae, n tilde).
std::uint8_t fold_case(std::uint8_t byte);

// The key's value in the buffer, without a record number.
std::string key_value(const KeyRef& key, const RecordBuffer& buffer);
// What the file stores for the record: the value, plus the record number for duplicate keys.
std::string stored_key(const KeyRef& key, const RecordBuffer& buffer, std::int32_t record_number);
// The same into `value`, reusing its storage (the key rebuild makes millions of them).
void store_key(std::string& value, const KeyRef& key, const RecordBuffer& buffer,
               std::int32_t record_number);
void append_record_number(std::string& value, std::uint32_t record_number);

}  // namespace zt
