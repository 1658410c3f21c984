// The record buffer of a data file: the byte image of its layout (blank-padded code page 437
// text, packed decimals, little-endian 32-bit longs, date texts) plus its memo, with typed
// access by field. There is one buffer per file for the whole run, shared by all procedures:
// record_buffer(FileId::PHONE), the same object the record-file service reads into and
// writes from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/field_ref.h"

namespace zt {

// What clear() fills the buffer with: blanks and zeros, or the lowest or highest value of
// every field (text 0x00 / 0xFF bytes, decimals and longs at their limits), used to start a
// scan from either end of a key order.
enum class Fill { kBlanks, kLowest, kHighest };

class RecordBuffer {
 public:
  explicit RecordBuffer(const FileLayout& layout);

  const FileLayout& layout() const { return *layout_; }
  std::span<std::uint8_t> bytes() { return bytes_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  void clear(Fill fill = Fill::kBlanks);

  // Text, date text and memo fields: the field's code page 437 bytes at full width.
  // set_text cuts a longer value and blank-pads a shorter one. On a numeric field text()
  // gives the number's plain digits ("-12.50") and set_text() reads such a number.
  std::string text(const FieldRef& field) const;
  void set_text(const FieldRef& field, std::string_view cp437);
  // The text without trailing blanks.
  std::string trimmed(const FieldRef& field) const;

  // Decimal fields as an exact integer in units of the last decimal (12.34 in a 5.2 field is
  // 1234), and as a double. Longs read and write through the same calls (scale 1).
  // A value outside the field's range is refused: false, and the field keeps its value.
  std::int64_t scaled(const FieldRef& field) const;
  bool set_scaled(const FieldRef& field, std::int64_t value);
  double number(const FieldRef& field) const;
  bool set_number(const FieldRef& field, double value);  // rounds half away from zero

  // Long fields (day numbers).
  std::int32_t long_value(const FieldRef& field) const;
  void set_long(const FieldRef& field, std::int32_t value);

  // The memo (USR:NOTES): 480 code page 437 characters, blank-padded; empty for files
  // without one. USR::NOTE_LINE[n] reads and writes its lines through text()/set_text().
  const std::string& memo() const { return memo_; }
  void set_memo(std::string_view cp437);

  // Copies of the whole record, memo included.
  struct Image {
    std::vector<std::uint8_t> bytes;
    std::string memo;
  };
  Image snapshot() const { return {bytes_, memo_}; }
  void restore(const Image& image);

  friend bool operator==(const RecordBuffer& a, const RecordBuffer& b) {
    return a.layout_ == b.layout_ && a.bytes_ == b.bytes_ && a.memo_ == b.memo_;
  }

 private:
  const FileLayout* layout_;
  std::vector<std::uint8_t> bytes_;
  std::string memo_;
};

// The one buffer of each file for the whole run.
RecordBuffer& record_buffer(FileId id);

// Packed decimal codec: BCD digits most significant first, the sign in the last nibble
// (0xC plus, 0xD minus).
std::int64_t unpack_decimal(std::span<const std::uint8_t> packed);
void pack_decimal(std::int64_t value, std::span<std::uint8_t> packed);
// The largest scaled value a decimal i.d holds: 10^(i+d) - 1.
std::int64_t decimal_limit(const FieldRef& field);

}  // namespace zt
