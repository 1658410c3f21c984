// The search of one file: a pass over its records in record order that reads only the fields
// it searches and shows, each text field looked through for the folded text, folded as it is
// compared; the records found are then told in the file's key order.
#include "search/search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "exchange/record_cells.h"
#include "services/records/record_file.h"
#include "services/records/record_key_encoding.h"
#include "services/text/cp437.h"

namespace zt::search {
namespace {

// The field's text as stored in the buffer, without the blanks that pad it.
std::string_view field_text(const FieldRef& field, const RecordBuffer& record) {
  std::string_view text;
  if (field.type == FieldType::kMemo) {
    const std::string& memo = record.memo();
    if (field.offset < memo.size()) text = std::string_view(memo).substr(field.offset, field.width);
  } else {
    text = std::string_view(reinterpret_cast<const char*>(record.bytes().data()) + field.offset,
                            field.width);
  }
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string shown(std::string_view cp437_text) {
  const std::size_t start = cp437_text.find_first_not_of(' ');
  return cp437::to_utf8(start == std::string_view::npos ? "" : cp437_text.substr(start));
}

// Finds a folded text in texts that are not folded, folding each byte as it compares it: the
// bytes that fold to the text's first byte are looked for first, one table look-up each.
class FoldedMatcher {
 public:
  explicit FoldedMatcher(std::string_view folded) : folded_(folded) {
    for (int b = 0; b < 256; ++b) fold_[b] = fold_case(static_cast<std::uint8_t>(b));
    for (int b = 0; b < 256; ++b)
      starts_[b] = !folded_.empty() && fold_[b] == static_cast<std::uint8_t>(folded_[0]);
  }

  bool found_in(std::string_view text) const {
    const std::size_t length = folded_.size();
    if (length == 0 || text.size() < length) return length == 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* wanted = reinterpret_cast<const std::uint8_t*>(folded_.data());
    for (std::size_t at = 0, last = text.size() - length; at <= last; ++at) {
      if (!starts_[bytes[at]]) continue;
      std::size_t i = 1;
      while (i < length && fold_[bytes[at + i]] == wanted[i]) ++i;
      if (i == length) return true;
    }
    return false;
  }

 private:
  std::string_view folded_;
  std::array<std::uint8_t, 256> fold_{};
  std::array<bool, 256> starts_{};
};

struct Found {
  std::string key;
  std::int32_t record_number;
  std::string line;
};

// "phone: Zoë Ångström, +46 8 123 (City: Zürich)"; the matched field's value is left out when
// it is among the fields that name the record.
std::string line_of(const SearchedFile& file, const RecordBuffer& record,
                    const std::vector<const Item*>& naming, const Item& matched,
                    const FieldRef& field) {
  std::string name = file.kind ? file.kind(record) : "";
  bool named = false;
  for (const Item* item : naming) {
    named = named || item == &matched;
    std::string value = exchange::cell_of(*item, record);
    if (value.empty()) continue;
    name += (name.empty() ? "" : ", ") + value;
  }
  std::string line = std::string(file.area) + ": " + name + (name.empty() ? "(" : " (");
  line += matched.name;
  if (!named) line += ": " + shown(field_text(field, record));
  return exchange::printable(line + ")") + "\n";
}

}  // namespace

std::optional<std::string> folded_text(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {  // ASCII, control characters and the house included
      bytes += static_cast<char>(lead);
      ++i;
      continue;
    }
    const std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 1;
    const cp437::ExactText character = cp437::from_utf8_exact(utf8.substr(i, length));
    if (!character.complete) return std::nullopt;
    bytes += character.text;
    i += length;
  }
  std::string folded;
  fold_text(bytes, folded);
  return folded;
}

FileSearch search_file(const SearchedFile& file, std::string_view folded,
                       const std::filesystem::path& directory,
                       const std::function<bool(std::string_view)>& line) {
  FileSearch search;
  RecordFile& data = data_file(file.file);
  search.code = data.open(directory);
  if (search.code != record_error::kNone) return search;
  search.searched = true;

  std::vector<const Item*> items;
  if (file.exchanged)
    for (const Item& item : file.exchanged->items) items.push_back(&item);
  for (const Item& item : file.items) items.push_back(&item);
  std::vector<const Item*> naming;
  for (const std::string_view name : file.naming)
    for (const Item* item : items)
      if (item->name == name) naming.push_back(item);
  std::vector<FieldRef> read;
  for (const Item* item : items) read.insert(read.end(), item->fields.begin(), item->fields.end());
  read.insert(read.end(), file.order.parts.begin(), file.order.parts.end());

  data.set_record_order();
  data.scan_fields(read);
  const RecordBuffer& record = data.buffer();
  std::vector<Found> found;
  const FoldedMatcher matcher(folded);
  int code;
  while ((code = data.next()) == record_error::kNone) {
    const Item* matched = nullptr;
    const FieldRef* matched_field = nullptr;
    for (const Item* item : items) {
      for (const FieldRef& field : item->fields) {
        if (field.is_numeric()) continue;
        if (matcher.found_in(field_text(field, record))) {
          matched = item;
          matched_field = &field;
          break;
        }
      }
      if (matched) break;
    }
    if (!matched) continue;
    found.push_back({file.order.is_set() ? key_value(file.order, record) : std::string(),
                     data.pointer(), line_of(file, record, naming, *matched, *matched_field)});
  }
  if (code != record_error::kRecordNotAvailable) search.code = code;
  data.close();
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.key != b.key ? a.key < b.key : a.record_number < b.record_number;
  });
  for (const Found& each : found) {
    if (!line(each.line)) {
      search.written = false;
      break;
    }
    ++search.found;
  }
  return search;
}

}  // namespace zt::search
