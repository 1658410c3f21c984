// Typed access to the byte image of a record, and the one buffer of each data file.
#include "data/record_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/layouts.h"

namespace zt {
namespace {

std::int64_t power_of_ten(int n) {
  std::int64_t value = 1;
  while (n-- > 0) value *= 10;
  return value;
}

// Text, date, memo and long fields have a scale of 1, so number() and set_number() treat a long as
// a decimal with no fraction digits.
std::int64_t scale_of(const FieldRef& field) {
  return field.type == FieldType::kDecimal ? power_of_ten(field.decimals) : 1;
}

// Works on the digit string, so no rounding creeps in. With 2 decimals, -5 gives "5", is padded to
// "005" so that one digit stays before the point, and comes out as "-0.05".
std::string plain_number(std::int64_t scaled, int decimals) {
  const bool negative = scaled < 0;
  std::string digits = std::to_string(negative ? -scaled : scaled);
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals)
      digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
  }
  return negative ? "-" + digits : digits;
}

}  // namespace

// For a decimal the limit is symmetric around zero and comes from the declared digits, not the
// bytes. A 5.3 field takes 5 bytes with room for 9 digits, yet its limit is 99999999.
std::int64_t decimal_limit(const FieldRef& field) {
  if (field.type == FieldType::kLong) return INT32_MAX;
  return power_of_ten(field.digits + field.decimals) - 1;
}

std::int64_t unpack_decimal(std::span<const std::uint8_t> packed) {
  std::int64_t value = 0;
  const std::size_t nibbles = packed.size() * 2;
  // Stops one nibble short, because the last one holds the sign: the bytes 12 34 5D give -12345.
  for (std::size_t i = 0; i + 1 < nibbles; ++i) {
    const std::uint8_t byte = packed[i / 2];
    const int digit = (i % 2 == 0) ? byte >> 4 : byte & 0x0F;
    // A nibble of A to F is no decimal digit and counts as 9, so damaged bytes still give a
    // number.
    value = value * 10 + std::min(digit, 9);
  }
  // Only D and B mean minus; every other sign nibble reads as plus. An empty span gives 0.
  const int sign = packed.empty() ? 0x0C : packed.back() & 0x0F;
  return (sign == 0x0D || sign == 0x0B) ? -value : value;
}

void pack_decimal(std::int64_t value, std::span<std::uint8_t> packed) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the most negative 64-bit value defined, which a signed
  // negation would not.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
  std::fill(packed.begin(), packed.end(), 0);
  if (packed.empty()) return;
  packed.back() = negative ? 0x0D : 0x0C;
  const std::size_t nibbles = packed.size() * 2;
  // Fills from the last digit nibble back to the first, so 1234 in 4 bytes becomes 00 01 23 4C.
  // Digits that do not fit are dropped silently, which is why set_scaled() checks the range first.
  for (std::size_t i = nibbles - 1; i-- > 0;) {
    const auto digit = static_cast<std::uint8_t>(magnitude % 10);
    magnitude /= 10;
    packed[i / 2] |= (i % 2 == 0) ? digit << 4 : digit;
  }
}

RecordBuffer::RecordBuffer(const FileLayout& layout)
    : layout_(&layout), bytes_(layout.record_size, ' ') {
  // Blank bytes are not zero in a decimal or a long, so the numeric fields need their own encoding
  // before first use.
  clear(Fill::kBlanks);
}

void RecordBuffer::clear(Fill fill) {
  // The fill goes field by field because one byte pattern cannot serve all types: four 0xFF bytes
  // in a long would read as -1, not as its highest value.
  for (const FieldRef& field : layout_->fields) {
    auto target = std::span(bytes_).subspan(field.offset, field.width);
    switch (field.type) {
      case FieldType::kText:
      case FieldType::kDateText:
      case FieldType::kMemo: {
        const std::uint8_t byte = fill == Fill::kBlanks ? ' ' : fill == Fill::kLowest ? 0x00 : 0xFF;
        std::fill(target.begin(), target.end(), byte);
        break;
      }
      case FieldType::kDecimal:
        pack_decimal(fill == Fill::kBlanks   ? 0
                     : fill == Fill::kLowest ? -decimal_limit(field)
                                             : decimal_limit(field),
                     target);
        break;
      case FieldType::kLong:
        set_long(field, fill == Fill::kBlanks ? 0 : fill == Fill::kLowest ? INT32_MIN : INT32_MAX);
        break;
    }
  }
  // The memo is not among the layout's record fields, so the loop above does not reach it.
  if (layout_->has_memo()) {
    const char byte = fill == Fill::kBlanks ? ' ' : fill == Fill::kLowest ? '\0' : '\xFF';
    memo_.assign(layout_->memo.width, byte);
  }
}

std::string RecordBuffer::text(const FieldRef& field) const {
  switch (field.type) {
    case FieldType::kText:
    case FieldType::kDateText:
      return std::string(reinterpret_cast<const char*>(bytes_.data()) + field.offset, field.width);
    case FieldType::kMemo:
      // Covers a file without a memo, whose memo string is empty: the caller still gets blanks at
      // full width.
      if (field.offset >= memo_.size()) return std::string(field.width, ' ');
      return memo_.substr(field.offset, field.width);
    case FieldType::kDecimal:
    case FieldType::kLong:
      return plain_number(scaled(field), field.type == FieldType::kDecimal ? field.decimals : 0);
  }
  return {};
}

void RecordBuffer::set_text(const FieldRef& field, std::string_view cp437) {
  switch (field.type) {
    case FieldType::kText:
    case FieldType::kDateText: {
      auto target = std::span(bytes_).subspan(field.offset, field.width);
      const std::size_t n = std::min<std::size_t>(cp437.size(), field.width);
      std::memcpy(target.data(), cp437.data(), n);
      std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), ' ');
      return;
    }
    case FieldType::kMemo: {
      if (!layout_->has_memo()) return;
      std::string value(cp437.substr(0, field.width));
      value.resize(field.width, ' ');
      // The replacement has exactly the field's width, so the other note lines keep their offsets.
      // The third line, for instance, covers characters 120 to 179.
      memo_.replace(field.offset, field.width, value);
      return;
    }
    case FieldType::kDecimal:
    case FieldType::kLong: {
      // strtod needs a terminating null, which a string_view does not promise.
      const std::string value(cp437);
      char* end = nullptr;
      const double number = std::strtod(value.c_str(), &end);
      // Text that does not start with a number stores 0, while "12abc" stores 12. A number out of
      // range leaves the field unchanged.
      set_number(field, end == value.c_str() ? 0.0 : number);
      return;
    }
  }
}

std::string RecordBuffer::trimmed(const FieldRef& field) const {
  std::string value = text(field);
  // When the text is all blanks the search returns npos, and adding 1 wraps to 0, so everything is
  // erased.
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

std::int64_t RecordBuffer::scaled(const FieldRef& field) const {
  if (field.type == FieldType::kLong) return long_value(field);
  if (field.type != FieldType::kDecimal) return 0;
  return unpack_decimal(std::span(bytes_).subspan(field.offset, field.width));
}

bool RecordBuffer::set_scaled(const FieldRef& field, std::int64_t value) {
  if (field.type == FieldType::kLong) {
    if (value < INT32_MIN || value > INT32_MAX) return false;
    set_long(field, static_cast<std::int32_t>(value));
    return true;
  }
  if (field.type != FieldType::kDecimal) return false;
  const std::int64_t limit = decimal_limit(field);
  // A 5.2 field takes scaled values up to 9999999, that is 99999.99.
  if (value > limit || value < -limit) return false;
  pack_decimal(value, std::span(bytes_).subspan(field.offset, field.width));
  return true;
}

double RecordBuffer::number(const FieldRef& field) const {
  return static_cast<double>(scaled(field)) / static_cast<double>(scale_of(field));
}

bool RecordBuffer::set_number(const FieldRef& field, double value) {
  const double units = std::round(value * static_cast<double>(scale_of(field)));
  // Must come before the cast: converting a NaN, an infinity or a double beyond the 64-bit range
  // to an integer is undefined.
  if (!std::isfinite(units) || std::fabs(units) > 9.0e17) return false;
  return set_scaled(field, static_cast<std::int64_t>(units));
}

std::int32_t RecordBuffer::long_value(const FieldRef& field) const {
  const std::uint8_t* p = bytes_.data() + field.offset;
  // The top byte is widened to unsigned first, so that shifting it by 24 cannot run into the sign
  // bit of an int.
  const std::uint32_t raw = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
  return static_cast<std::int32_t>(raw);
}

void RecordBuffer::set_long(const FieldRef& field, std::int32_t value) {
  const auto raw = static_cast<std::uint32_t>(value);
  std::uint8_t* p = bytes_.data() + field.offset;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

void RecordBuffer::set_memo(std::string_view cp437) {
  if (!layout_->has_memo()) return;
  memo_.assign(cp437.substr(0, layout_->memo.width));
  // Keeps the memo at its full width, which the line offsets used by text() and set_text() rely
  // on.
  memo_.resize(layout_->memo.width, ' ');
}

void RecordBuffer::restore(const Image& image) {
  // Bytes and memo are each taken only at an unchanged size, so field offsets stay within the
  // buffer.
  if (image.bytes.size() == bytes_.size()) bytes_ = image.bytes;
  if (image.memo.size() == memo_.size()) memo_ = image.memo;
}

RecordBuffer& record_buffer(FileId id) {
  // The first call builds all the buffers, in the order of kLayouts, which file_index() also
  // follows. They are never replaced, so callers may hold on to the reference.
  static std::array<std::unique_ptr<RecordBuffer>, kFileCount> buffers = [] {
    std::array<std::unique_ptr<RecordBuffer>, kFileCount> made;
    for (int i = 0; i < kFileCount; ++i) made[i] = std::make_unique<RecordBuffer>(*kLayouts[i]);
    return made;
  }();
  return *buffers[file_index(id)];
}

}  // namespace zt
