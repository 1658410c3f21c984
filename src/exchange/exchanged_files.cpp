// The items of the six exchanged files, as tables.
#include "exchange/exchanged_files.h"

#include <cctype>

#include "data/layouts.h"
#include "exchange/csv.h"
#include "expenses/expenses.h"
#include "members/members.h"
#include "partners/partners.h"
#include "phone/phone.h"
#include "tasks/tasks.h"

namespace zt::exchange {
namespace {

// Describes the exchanged data files as constant tables and looks up files and items by name. An
// ExchangedFile ties a data file to its area name, the key that gives the export order, its items
// and the form whose rules apply. Item order sets the column order of an export and which items
// label a record in reports, while import columns are found by name through item_named.
constexpr Item one(std::string_view name, const FieldRef& field, std::string_view filled_by = {}) {
  // The span points at the caller's own field, not at a copy, so the field must outlive the item;
  // a temporary would leave the span dangling.
  return {name, std::span<const FieldRef>(&field, 1), filled_by};
}

// The order of the fields in such an array is the order of the lines in the item's text.
constexpr FieldRef kPhoneAddress[] = {PHO::ADDRESS1, PHO::ADDRESS2};
// PHO:SPARE and PHO:TYPE are set by no procedure: an import leaves them blank as a new entry.
constexpr Item kPhoneItems[] = {
    one("Name", PHO::NAME),        one("Phone", PHO::PHONE),      one("Label 2", PHO::PHONE_D1),
    one("Phone 2", PHO::PHONE1),   one("Label 3", PHO::PHONE_D2), one("Phone 3", PHO::PHONE2),
    one("Label 4", PHO::PHONE_D3), one("Phone 4", PHO::PHONE3),   {"Address", kPhoneAddress},
    one("City", PHO::CITY),        one("State", PHO::STATE),      one("Zip", PHO::ZIP),
    one("Country", PHO::COUNTRY),  one("Note", PHO::NOTE),
};

constexpr Item kLogItems[] = {
    one("Date", LOG::DATE),   one("Airline", LOG::AIRLINE), one("Flight", LOG::FLIGHT),
    one("Class", LOG::CLASS), one("From", LOG::FROM_CITY),  one("To", LOG::TO_CITY),
    one("Miles", LOG::MILES), one("Points", LOG::POINTS),
};

constexpr FieldRef kExpenseNotes[] = {EXP::NOTE, EXP::NOTE2};
// The expense reader labels a sheet from the first two cells by position, so these two must stay
// in front. All the items here together tell one week's rows from another's, so an added item
// would also split sheets.
constexpr Item kExpenseItems[] = {
    one("Week of", EXP::WEEK_OF),
    one("Description", EXP::DESC),
    {"Notes", kExpenseNotes},
};

constexpr FieldRef kTaskComments[] = {TSK::COMMENT1, TSK::COMMENT2, TSK::COMMENT3};
constexpr FieldRef kTaskTechnicalNotes[] = {TSK::TECH_NOTE1, TSK::TECH_NOTE2, TSK::TECH_NOTE3,
                                            TSK::TECH_NOTE4, TSK::TECH_NOTE5, TSK::TECH_NOTE6};
constexpr FieldRef kTaskWaitingOn[] = {TSK::WAITING_ON, TSK::WAITING_ON2};
// Priority alone names an import option that supplies its value when the file has none.
constexpr Item kTaskItems[] = {
    one("Description", TSK::DESC),
    one("Priority", TSK::PRIORITY, "--priority"),
    one("Estimated hours", TSK::EST_TIME),
    one("Hours spent", TSK::TIME_SPENT),
    one("Completed", TSK::COMPLETED),
    {"Comments", kTaskComments},
    {"Technical notes", kTaskTechnicalNotes},
    {"Waiting on", kTaskWaitingOn},
    one("Assigned to", TSK::ASSIGNED_TO),
    one("Closed", TSK::DONE),
};

constexpr FieldRef kMemberAddress[] = {FFC::ADDRESS1, FFC::ADDRESS2};
constexpr FieldRef kMemberNotes[] = {FFC::NOTE1, FFC::NOTE2};
constexpr Item kMemberItems[] = {
    one("Program", FFC::DESC),
    one("Type", FFC::TYPE),
    one("Member number", FFC::MEMBER_NO),
    {"Address", kMemberAddress},
    one("City", FFC::CITY),
    one("State", FFC::STATE),
    one("Zip", FFC::ZIP),
    one("Reservations", FFC::RES_PHONE),
    one("Account info", FFC::ACCT_PHONE),
    {"Notes", kMemberNotes},
    one("Balance", FFC::BALANCE),
    one("Minimum per flight", FFC::MIN_FLIGHT),
    one("Business multiplier", FFC::BUS_MULT),
    one("First multiplier", FFC::FIRST_MULT),
};

constexpr FieldRef kPartnerNotes[] = {X_R::NOTES1, X_R::NOTES2};
constexpr Item kPartnerItems[] = {
    one("Airline", X_R::AIRLINE),
    one("Partner", X_R::PARTNER),
    one("Type", X_R::TYPE),
    {"Notes", kPartnerNotes},
};

}  // namespace

// A const at namespace scope is normally private to its file; the extern declarations in the
// header are what let other files use these.
const ExchangedFile kPhoneBook{FileId::PHONE, "phone", PHO::NAME_KEY, kPhoneItems,
                               phone_form_fields};
// The 2 labels a record by its first two items, Date and Airline; the other files keep the default
// of one.
const ExchangedFile kTravelLog{FileId::LOG,          "log", LOG::DATE_KEY, kLogItems,
                               logmaint_form_fields, 2};
const ExchangedFile kExpenseSheets{FileId::EXPENSE, "expenses", EXP::WEEK_KEY, kExpenseItems,
                                   expense_form_fields};
const ExchangedFile kTasks{FileId::TSKFILE, "tasks", TSK::STATUS_KEY, kTaskItems, tm01_form_fields};
const ExchangedFile kMemberships{FileId::FFCLUBS, "memberships", FFC::DESC_KEY, kMemberItems,
                                 ff_mem_form_fields};
const ExchangedFile kPartnerships{FileId::X_REF, "partners", X_R::AIR_KEY, kPartnerItems,
                                  ff_x_form_fields};

namespace {
// Both the lookup by area and the list of areas come from here, so a new file is not found until
// it is added. The order is the one callers see.
const ExchangedFile* const kAll[] = {&kPhoneBook, &kTravelLog,   &kExpenseSheets,
                                     &kTasks,     &kMemberships, &kPartnerships};
}

// The match is exact, unlike that of item names: "phone" is found, "Phone" gives nullptr.
const ExchangedFile* exchanged_file(std::string_view area) {
  for (const ExchangedFile* file : kAll)
    if (file->area == area) return file;
  return nullptr;
}

std::span<const ExchangedFile* const> exchanged_files() {
  return kAll;
}

// The result points into file.items, and callers subtract items.data() from it to get an index, so
// it must not become a pointer to a copy. If two items shared a name, the first would win.
const Item* item_named(const ExchangedFile& file, std::string_view name) {
  for (const Item& item : file.items)
    if (csv::same_column_name(name, item.name)) return &item;
  return nullptr;
}

// In the phone book "City" gives 9. A name that matches nothing gives the number of items, 14
// there, which is one past the last and must not be used as an index.
std::size_t item_index(const ExchangedFile& file, std::string_view name) {
  const Item* item = item_named(file, name);
  return item ? static_cast<std::size_t>(item - file.items.data()) : file.items.size();
}

}  // namespace zt::exchange
