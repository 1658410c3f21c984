// The shared end of every reader, and the format of an import told from its beginning.
#include "exchange/record_reader.h"

#include <cctype>

#include "data/layouts.h"
#include "exchange/ascii_case.h"
#include "exchange/csv_records.h"
#include "exchange/expense_rows.h"
#include "exchange/phone_vcard.h"
#include "exchange/tasks_ical.h"

namespace zt::exchange {
namespace {

bool blank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// What the beginning of an input says it is.
enum class Kind { kText, kUtf16, kVcard, kCalendar, kTodo };

// Only the text is raised to capitals, so `word` must be given in capitals; "begin:vcard" then
// matches too.
bool starts_with_word(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (ascii_upper(text[i]) != word[i]) return false;
  return true;
}

// The input is only peeked at, so the reader chosen afterwards still starts at its first byte.
Kind kind_of(InputText& input) {
  const std::string_view start = input.peek(2);
  if (start == "\xFF\xFE" || start == "\xFE\xFF") return Kind::kUtf16;
  // Blank lines may come first; the look ahead is bounded, and a text that is blank for
  // longer than that is read as CSV.
  constexpr std::size_t kLongestLook = std::size_t{1} << 20;
  // The look grows fourfold from 256 bytes and reaches the limit of 1048576 after six steps; there
  // the tests below stop asking for more, which ends the loop.
  for (std::size_t look = 256;; look *= 4) {
    std::string_view text = input.peek(look);
    // Fewer bytes than asked for mean the input ends here. This is measured before the byte order
    // mark comes off, or three missing bytes would pass for the end.
    const bool whole = text.size() < look;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos && !whole && look < kLongestLook) continue;
    if (first == std::string_view::npos) return Kind::kText;
    text.remove_prefix(first);
    // The longest word looked for, "BEGIN:VCALENDAR", has 15 characters and could be cut off by
    // the end of the look. With 250 blanks first, 256 bytes show only "BEGIN:", so the next look
    // takes 1024.
    if (text.size() < 16 && !whole && look < kLongestLook) continue;
    if (starts_with_word(text, "BEGIN:VCARD")) return Kind::kVcard;
    if (starts_with_word(text, "BEGIN:VCALENDAR")) return Kind::kCalendar;
    if (starts_with_word(text, "BEGIN:VTODO")) return Kind::kTodo;
    return Kind::kText;
  }
}

}  // namespace

RecordReader::RecordReader(const ExchangedFile& file, const ImportOptions& options,
                           std::string ignored_what)
    : file_(file),
      rules_(file),
      cells_(file.items.size()),
      record_(layout_of(file.file)),
      item_reasons_(file.items.size()),
      labels_for_refused_only_(options.summary),
      ignored_what_(std::move(ignored_what)) {
  // Names are turned into places in the item list once, not for every record; a name that is no
  // item of this file is passed over.
  for (const auto& [name, value] : options.fill_in)
    if (const std::size_t index = item_index(file, name); index < file.items.size())
      fill_in_.emplace_back(index, value);
}

// Needed before each record: finish() moves the reasons out but leaves their places set, so
// without this the next record would be refused for the same items.
void RecordReader::clear_cells() {
  for (std::optional<std::string_view>& cell : cells_) cell.reset();
  for (std::optional<std::string>& reason : item_reasons_) reason.reset();
}

void RecordReader::ignore(const std::string& name) {
  // A file of endless different names keeps a bounded list: the rest are counted together.
  constexpr std::size_t kNamesListed = 100;
  // A name already listed goes on being counted under itself when the list is full; only new names
  // go to "others".
  if (ignored_.size() < kNamesListed || ignored_.count(name))
    ++ignored_[name];
  else
    ++ignored_["others"];
}

std::vector<std::string> RecordReader::notes() const {
  std::vector<std::string> all = notes_;
  if (!ignored_.empty()) {
    std::string list;
    for (const auto& [name, count] : ignored_)
      if (name != "others")
        list += (list.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
    // The map sorts "others" in among the names, so it is left out of the loop and put last.
    if (const auto others = ignored_.find("others"); others != ignored_.end())
      list += ", others (" + std::to_string(others->second) + ")";
    all.push_back(ignored_what_ + ", ignored: " + list);
  }
  return all;
}

void RecordReader::finish(Candidate& candidate, std::vector<std::string> reasons) {
  // The options' values go in before the rules and the label, so that both see them. The cell
  // views the string kept in fill_in_, which lasts as long as the reader.
  for (const auto& [index, value] : fill_in_)
    if (!cells_[index] || blank(*cells_[index])) cells_[index] = value;
  // The record buffer is shared by all records of the input, so it starts afresh each time.
  record_.clear();
  // Every item is tried even after a refusal, so that one pass reports all that is wrong with the
  // record. A missing cell goes in as "", which lets the form refuse a required field.
  for (std::size_t i = 0; i < file_.items.size(); ++i) {
    std::optional<std::string> reason =
        item_reasons_[i] ? std::move(item_reasons_[i])
                         : fill_item(rules_, file_.items[i], cells_[i].value_or(""), record_);
    if (reason) reasons.push_back(std::move(*reason));
  }
  candidate.reasons = std::move(reasons);
  if (labels_for_refused_only_ && candidate.reasons.empty())
    candidate.label.clear();
  else
    candidate.label = label_of(file_, cells_);
  // A refused candidate gets no new image, so `image` means something only when `reasons` is
  // empty.
  if (candidate.reasons.empty()) candidate.image = record_.snapshot();
}

// Empty items add no blank: "Smith", "" and "John" give "Smith John". quoted() then limits the
// length.
std::string label_of(const ExchangedFile& file, const ItemCells& cells) {
  std::string label;
  for (int i = 0; i < file.label_items && i < static_cast<int>(file.items.size()); ++i) {
    const std::string_view value = cells[static_cast<std::size_t>(i)].value_or("");
    if (value.empty()) continue;
    if (!label.empty()) label += ' ';
    label += value;
  }
  return exchange::quoted(label);
}

// Returns null exactly where `fault` is set; otherwise `fault` is left as it was.
std::unique_ptr<RecordReader> reader_for(const ExchangedFile& file, InputText& input,
                                         const ImportOptions& options, std::string* fault) {
  const Kind kind = kind_of(input);
  if (kind == Kind::kUtf16) {
    *fault = "the file is UTF-16 text: save it as UTF-8";
    return nullptr;
  }
  const bool calendar = kind == Kind::kCalendar || kind == Kind::kTodo;
  // The files that read these formats come first, so a vCard or calendar that gets past these two
  // lines is meant for another import, and the faults below can name it.
  if (file.file == FileId::PHONE && kind == Kind::kVcard) return vcard_reader(input, options);
  if (file.file == FileId::TSKFILE && calendar) return vtodo_reader(input, options);
  if (kind == Kind::kVcard) {
    *fault = "a vCard file: import phone reads it";
    return nullptr;
  }
  if (calendar) {
    *fault = "an iCalendar file: import tasks reads it";
    return nullptr;
  }
  if (file.file == FileId::EXPENSE) return expense_reader(input, options);
  return csv_reader(file, input, options);
}

}  // namespace zt::exchange
