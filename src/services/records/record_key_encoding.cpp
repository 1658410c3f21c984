// Builds the byte strings that the key indexes of the data files are made of.
#include "services/records/record_key_encoding.h"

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

// Case-insensitive keys compare letters without their case and without their accents, so
// that "malaga" finds the accented spelling and sorts it among the plain names. Letters that
// are no accented form of one Latin letter (ae, sharp s, the Greek letters) keep their place;
// the lower-case ae joins its capital.
constexpr std::uint8_t folded(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return byte - ('a' - 'A');
  switch (byte) {
    case 0x80:  // C cedilla
    case 0x87:  // c cedilla
      return 'C';
    case 0x81:  // u umlaut
    case 0x96:  // u circumflex
    case 0x97:  // u grave
    case 0x9A:  // U umlaut
    case 0xA3:  // u acute
      return 'U';
    case 0x82:  // e acute
    case 0x88:  // e circumflex
    case 0x89:  // e umlaut
    case 0x8A:  // e grave
    case 0x90:  // E acute
      return 'E';
    case 0x83:  // a circumflex
    case 0x84:  // a umlaut
    case 0x85:  // a grave
    case 0x86:  // a ring
    case 0x8E:  // A umlaut
    case 0x8F:  // A ring
    case 0xA0:  // a acute
      return 'A';
    case 0x8B:  // i umlaut
    case 0x8C:  // i circumflex
    case 0x8D:  // i grave
    case 0xA1:  // i acute
      return 'I';
    case 0x93:  // o circumflex
    case 0x94:  // o umlaut
    case 0x95:  // o grave
    case 0x99:  // O umlaut
    case 0xA2:  // o acute
      return 'O';
    case 0x98:  // y umlaut
      return 'Y';
    case 0xA4:  // n tilde
    case 0xA5:  // N tilde
      return 'N';
    case 0x91:  // ae
      return 0x92;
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

bool same_folded(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (kFolded[static_cast<std::uint8_t>(a[i])] != kFolded[static_cast<std::uint8_t>(b[i])])
      return false;
  return true;
}

void fold_text(std::string_view text, std::string& folded) {
  folded.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    folded[i] = static_cast<char>(kFolded[static_cast<std::uint8_t>(text[i])]);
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
