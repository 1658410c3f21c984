// The search area (src/search/): every record of the ten files that holds a text in any of its
// text fields, compared without regard to case or accents as the keys compare names ("zurich"
// finds "Zürich"). Each file is searched in one pass in record order; what it finds is told in
// the file's key order, a line a record: its area, the fields that name it and the field that
// holds the text. It reaches the data files only through the record-file service.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/field_ref.h"
#include "data/record_buffer.h"
#include "exchange/exchanged_files.h"

namespace zt::search {

using exchange::Item;

// One searched file: its items (named as the lines name them), the items that name a record
// in a line, the order its lines come in, and what the help calls it. An exchanged file's own
// items are searched, with `items` beside them.
struct SearchedFile {
  FileId file;
  std::string_view area;  // as the command line names it: "phone", "guide" ...
  std::string_view what;  // "the phone book"
  const exchange::ExchangedFile* exchanged = nullptr;
  std::span<const Item> items = {};
  std::span<const std::string_view> naming = {};  // names of items
  KeyRef order = {};                              // none: record order
  // What goes before the naming items, when the record's kind is part of its name.
  std::string (*kind)(const RecordBuffer& record) = nullptr;
};

// Every searched file, the user's own first, in the order their lines come.
std::span<const SearchedFile> searched_files();
const SearchedFile* searched_file(std::string_view area);

// TEXT as the text fields hold it (code page 437), folded as the keys fold; nothing when it has
// a character no field can hold, which no record can then match. Control characters stand for
// the bytes of the same value, shown in a field as their glyphs.
std::optional<std::string> folded_text(std::string_view utf8);

struct FileSearch {
  std::int64_t found = 0;
  // 0 when the file was searched whole; otherwise the record-file error that stopped it (a
  // missing file, kFileNotFound, holds nothing to find). Lines found before it are told.
  int code = 0;
  bool searched = false;  // the file could be opened: it was searched, whole or in part
  bool written = true;    // false when a line could not be written (the search then stops)
};

// Searches `file` in `directory` for `folded` (from folded_text()), giving each line found,
// UTF-8 with a line end, to `line`, which returns false when it cannot be written.
FileSearch search_file(const SearchedFile& file, std::string_view folded,
                       const std::filesystem::path& directory,
                       const std::function<bool(std::string_view)>& line);

}  // namespace zt::search
