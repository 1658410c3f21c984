// Builds the byte strings that the key indexes of the data files are made of.
#include "services/record_key_encoding.h"

namespace zt {
namespace {

void append_signed(std::string& out, std::int64_t value, int bytes) {
  // Two's complement of `bytes` bytes with its top bit flipped orders like the signed value.
  auto raw = static_cast<std::uint64_t>(value);
  raw ^= std::uint64_t{1} << (8 * bytes - 1);
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((raw >> (8 * i)) & 0xFF));
}

}  // namespace

std::uint8_t fold_case(std::uint8_t byte) {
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

std::string key_value(const KeyRef& key, const RecordBuffer& buffer) {
  std::string out;
  out.reserve(key.length() + 4);
  const auto bytes = buffer.bytes();
  for (const FieldRef& part : key.parts) {
    switch (part.type) {
      case FieldType::kText:
      case FieldType::kDateText:
      case FieldType::kMemo:
        for (int i = 0; i < part.width; ++i) {
          const std::uint8_t byte = bytes[part.offset + i];
          out.push_back(static_cast<char>(key.case_sensitive ? byte : fold_case(byte)));
        }
        break;
      case FieldType::kDecimal:
      case FieldType::kLong:
        append_signed(out, buffer.scaled(part), part.width);
        break;
    }
  }
  return out;
}

void append_record_number(std::string& value, std::uint32_t record_number) {
  for (int i = 3; i >= 0; --i)
    value.push_back(static_cast<char>((record_number >> (8 * i)) & 0xFF));
}

std::string stored_key(const KeyRef& key, const RecordBuffer& buffer, std::int32_t record_number) {
  std::string value = key_value(key, buffer);
  if (key.duplicates) append_record_number(value, static_cast<std::uint32_t>(record_number));
  return value;
}

}  // namespace zt
