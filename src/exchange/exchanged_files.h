// What each exchanged data file gives and takes: its items (one field, or the lines of several
// fields taken as one text with line breaks), named as the CSV headers and the import reports
// name them, in the order they are written; the key whose order an export follows; and the form
// whose rules an import applies.
#pragma once

#include <span>
#include <string_view>

#include "data/field_ref.h"

namespace zt {

struct FormField;

namespace exchange {

struct Item {
  std::string_view name;  // "Phone 2", "Address"
  std::span<const FieldRef> fields;
  // The option of an import that gives the item a value where the file has none.
  std::string_view filled_by = {};
  bool lines() const { return fields.size() > 1; }
  const FieldRef& field() const { return fields.front(); }
};

struct ExchangedFile {
  FileId file;
  std::string_view area;  // as the command line names it: "phone", "log" ...
  KeyRef order;
  std::span<const Item> items;
  std::span<const FormField> (*form_fields)();
  // How many items, from the first, name a record in the import report.
  int label_items = 1;
};

extern const ExchangedFile kPhoneBook;
extern const ExchangedFile kTravelLog;
extern const ExchangedFile kExpenseSheets;  // the week's own items; the amounts are rows apart
extern const ExchangedFile kTasks;
extern const ExchangedFile kMemberships;
extern const ExchangedFile kPartnerships;

// The file of an area name, or nullptr.
const ExchangedFile* exchanged_file(std::string_view area);
// Every area, in the order the help names them.
std::span<const ExchangedFile* const> exchanged_files();

// The item of that name (compared without regard to case or blanks around), or nullptr.
const Item* item_named(const ExchangedFile& file, std::string_view name);
// The place of the item of that name in the file's list; the name must be one of them.
std::size_t item_index(const ExchangedFile& file, std::string_view name);

}  // namespace exchange
}  // namespace zt
