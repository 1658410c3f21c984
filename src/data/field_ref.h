// What a field, a key and a file layout of the data files are, as constexpr values that the
// instance tables of forms, browses and reports can name (PHO::NAME, PHO::NAME_KEY).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zt {

// The ten data files, in alphabetical order of their names; the value indexes file tables.
enum class FileId : std::uint8_t {
  CITY,
  EXPENSE,
  FFCLUBS,
  LOG,
  MILEAGE,
  PHONE,
  SPECFILE,
  TSKFILE,
  USR_CITY,
  X_REF,
};
inline constexpr int kFileCount = 10;
constexpr int file_index(FileId id) {
  return static_cast<int>(id);
}

enum class FieldType : std::uint8_t {
  kText,      // text n: n bytes of code page 437, blank-padded on the right
  kDecimal,   // decimal i.d: signed packed decimal, (i + d) / 2 + 1 bytes
  kLong,      // 32-bit signed integer, little-endian; dates as day numbers
  kDateText,  // text 10 holding " m/dd/yyyy"; compared and ordered as text
  kMemo,      // a stretch of the file's memo (the memo itself, or one of its lines)
};

// One field of one file. For kMemo the offset and width count characters of the memo text,
// not bytes of the record.
struct FieldRef {
  FileId file = FileId::CITY;
  FieldType type = FieldType::kText;
  std::uint16_t offset = 0;
  std::uint16_t width = 0;  // bytes in the record (characters for kMemo)
  std::uint8_t digits = 0;  // integer digits of a decimal
  std::uint8_t decimals = 0;
  std::string_view mask = {};  // display mask ("Z,ZZZ,ZZ0", "m/dd/yy"), empty for plain text
  std::string_view name = {};  // the system's name, "PHO:NAME"

  constexpr bool is_set() const { return width != 0; }
  constexpr bool is_numeric() const {
    return type == FieldType::kDecimal || type == FieldType::kLong;
  }
  constexpr bool is_textual() const { return !is_numeric(); }
  // The name without its prefix, "NAME": also the field's column in the stored file.
  constexpr std::string_view short_name() const {
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  }
  friend constexpr bool operator==(const FieldRef& a, const FieldRef& b) {
    return a.file == b.file && a.type == b.type && a.offset == b.offset && a.width == b.width;
  }
};

// One key: fields concatenated in order. Case-insensitive keys compare text upper-cased; a key
// that allows duplicates orders equal values by record number.
struct KeyRef {
  FileId file = FileId::CITY;
  std::uint8_t index = 0;  // position among the file's keys
  std::string_view name = {};
  std::span<const FieldRef> parts = {};
  bool duplicates = true;
  bool case_sensitive = false;

  constexpr bool is_set() const { return !name.empty(); }
  constexpr std::string_view short_name() const {
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  }
  // Bytes of the key value: the sum of its components' widths.
  constexpr int length() const {
    int total = 0;
    for (const FieldRef& part : parts) total += part.width;
    return total;
  }
  friend constexpr bool operator==(const KeyRef& a, const KeyRef& b) {
    return a.file == b.file && a.index == b.index && a.name == b.name;
  }
};

struct FileLayout {
  FileId id = FileId::CITY;
  std::string_view file_name;  // "PHONE.DAT"
  std::string_view prefix;     // "PHO"
  std::uint16_t record_size = 0;
  std::span<const FieldRef> fields;  // in record order
  std::span<const KeyRef> keys;
  FieldRef memo = {};  // set only for files with a memo
  std::string_view memo_file_name = {};

  constexpr bool has_memo() const { return memo.is_set(); }
  // "PHONE" for "PHONE.DAT": how forms name the file in their messages.
  constexpr std::string_view base_name() const { return file_name.substr(0, file_name.find('.')); }
};

// Bytes a packed decimal of i integer and d decimal digits takes.
constexpr std::uint16_t packed_width(int digits, int decimals) {
  return static_cast<std::uint16_t>((digits + decimals) / 2 + 1);
}

constexpr FieldRef text_field(FileId file, std::string_view name, int offset, int width) {
  return {file,
          FieldType::kText,
          static_cast<std::uint16_t>(offset),
          static_cast<std::uint16_t>(width),
          0,
          0,
          {},
          name};
}
constexpr FieldRef decimal_field(FileId file, std::string_view name, int offset, int digits,
                                 int decimals, std::string_view mask = {}) {
  return {file,
          FieldType::kDecimal,
          static_cast<std::uint16_t>(offset),
          packed_width(digits, decimals),
          static_cast<std::uint8_t>(digits),
          static_cast<std::uint8_t>(decimals),
          mask,
          name};
}
constexpr FieldRef long_field(FileId file, std::string_view name, int offset,
                              std::string_view mask = {}) {
  return {file, FieldType::kLong, static_cast<std::uint16_t>(offset), 4, 0, 0, mask, name};
}
constexpr FieldRef date_text_field(FileId file, std::string_view name, int offset,
                                   std::string_view mask = "m/dd/yyyy") {
  return {file, FieldType::kDateText, static_cast<std::uint16_t>(offset), 10, 0, 0, mask, name};
}
constexpr FieldRef memo_field(FileId file, std::string_view name, int offset, int width) {
  return {file,
          FieldType::kMemo,
          static_cast<std::uint16_t>(offset),
          static_cast<std::uint16_t>(width),
          0,
          0,
          {},
          name};
}

}  // namespace zt
