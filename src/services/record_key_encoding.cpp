// Builds the byte strings that the key indexes of the data files are made of.
#include "services/record_key_encoding.h"

#include <array>

namespace zt {
namespace {

// Writes `value` as `bytes` bytes of two's complement with the top bit flipped, which orders
// like the signed value.
char* write_signed(char* out, std::int64_t value, int bytes) {
  auto raw = static_cast<std::uint64_t>(value);
  raw ^= std::uint64_t{1} << (8 * bytes - 1);
  for (int i = bytes - 1; i >= 0; --i) *out++ = static_cast<char>((raw >> (8 * i)) & 0xFF);
  return out;
}

char* write_record_number(char* out, std::uint32_t record_number) {
  for (int i = 3; i >= 0; --i) *out++ = static_cast<char>((record_number >> (8 * i)) & 0xFF);
  return out;
}

constexpr std::uint8_t folded(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return byte - ('a' - 'A');
  switch (byte) {
    case 0x87:
      return 0x80;  // c cedilla
    case 0x81:
      return 0x9A;  // u umlaut
    case 0x82:
      return 0x90;  // e acute
    case 0x84:
      return 0x8E;  // a umlaut
    case 0x86:
      return 0x8F;  // a ring
    case 0x91:
      return 0x92;  // ae
    case 0x94:
      return 0x99;  // o umlaut
    case 0xA4:
      return 0xA5;  // n tilde
    default:
      return byte;
  }
}

// Every key write and every rebuilt key folds each text byte: one table look-up per byte.
constexpr std::array<std::uint8_t, 256> kFolded = [] {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = folded(static_cast<std::uint8_t>(b));
  return table;
}();

// The key's value written at `out`, which has room for key.length() bytes.
char* write_key_value(char* out, const KeyRef& key, const RecordBuffer& buffer) {
  const auto bytes = buffer.bytes();
  for (const FieldRef& part : key.parts) {
    switch (part.type) {
      case FieldType::kText:
      case FieldType::kDateText:
      case FieldType::kMemo: {
        const std::uint8_t* from = bytes.data() + part.offset;
        if (key.case_sensitive) {
          for (int i = 0; i < part.width; ++i) *out++ = static_cast<char>(from[i]);
        } else {
          for (int i = 0; i < part.width; ++i) *out++ = static_cast<char>(kFolded[from[i]]);
        }
        break;
      }
      case FieldType::kDecimal:
      case FieldType::kLong:
        out = write_signed(out, buffer.scaled(part), part.width);
        break;
    }
  }
  return out;
}

}  // namespace

std::uint8_t fold_case(std::uint8_t byte) {
  return kFolded[byte];
}

std::string key_value(const KeyRef& key, const RecordBuffer& buffer) {
  std::string out(static_cast<std::size_t>(key.length()), '\0');
  write_key_value(out.data(), key, buffer);
  return out;
}

void append_record_number(std::string& value, std::uint32_t record_number) {
  const std::size_t size = value.size();
  value.resize(size + 4);
  write_record_number(value.data() + size, record_number);
}

void store_key(std::string& value, const KeyRef& key, const RecordBuffer& buffer,
               std::int32_t record_number) {
  value.resize(static_cast<std::size_t>(key.length()) + (key.duplicates ? 4 : 0));
  char* end = write_key_value(value.data(), key, buffer);
  if (key.duplicates) write_record_number(end, static_cast<std::uint32_t>(record_number));
}

std::string stored_key(const KeyRef& key, const RecordBuffer& buffer, std::int32_t record_number) {
  std::string value;
  store_key(value, key, buffer, record_number);
  return value;
}

}  // namespace zt
