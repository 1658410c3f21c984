// The searched files as tables: the exchanged files with their own items, the guide, the
// notes on cities, the distance table and the settings with theirs.
#include <array>

#include "data/layouts.h"
#include "search/search.h"

namespace zt::search {
namespace {

// Builds the table that says which text fields of a file are searched and how a found record is
// named. Small item tables give fields their spoken names, the naming lists pick some of those
// names by spelling, and the file table at the end ties both to an area word and a key order. The
// entries refer to static data by address, so the views and pointers handed out stay valid for the
// whole run.
constexpr Item one(std::string_view name, const FieldRef& field) {
  // The span points at the caller's field itself, so `field` must be a constant that outlives the
  // table; a temporary would leave it dangling.
  return {name, std::span<const FieldRef>(&field, 1)};
}

// The names of the rows the user gives an expense sheet, which its amounts' rows carry out.
constexpr FieldRef kExpenseRowNames[] = {EXP::MISC1_D, EXP::MISC2_D, EXP::MISC3_D, EXP::MISC4_D};
// Searched beside the exchanged file's own items, so one item name covers all four row fields.
constexpr Item kExpenseItems[] = {{"Row names", kExpenseRowNames}};

// Three fields under one item name: a text found in any of them is told as "Description".
constexpr FieldRef kGuideDescription[] = {CIT::DESC1, CIT::DESC2, CIT::DESC3};
constexpr Item kGuideItems[] = {
    one("City", CIT::CITY),      one("State", CIT::STATE),   one("Country", CIT::COUNTRY),
    one("Name", CIT::BASE_DESC), one("Rating", CIT::RATING), {"Description", kGuideDescription},
};

// City, State and Country are spelled as in the guide's items, since kNamedByCity picks them by
// these names.
constexpr Item kNoteItems[] = {
    one("City", USR::CITY),
    one("State", USR::STATE),
    one("Country", USR::COUNTRY),
    {"Notes", USR::NOTE_LINE},
};

// Both ends of a pair have the same four parts, so the names carry "From" or "To" to keep them
// apart. Only the plain "From" and "To" name the record in a line.
constexpr Item kMileageItems[] = {
    one("From", MIL::FROM_CITY),
    one("From state", MIL::FROM_STATE),
    one("From country", MIL::FROM_COUNTRY),
    one("From airport", MIL::FROM_ABBR),
    one("To", MIL::TO_CITY),
    one("To state", MIL::TO_STATE),
    one("To country", MIL::TO_COUNTRY),
    one("To airport", MIL::TO_ABBR),
};

constexpr Item kSettingsItems[] = {
    one("Printer", SPC::PRINTER),
    one("History date", SPC::HIST_DATE),
};

// The words in these lists must match item names of the file that uses them, letter for letter;
// renaming an item means changing its list too.
constexpr std::string_view kNamedByName[] = {"Name", "Phone"};
constexpr std::string_view kNamedByDateAndAirline[] = {"Date", "Airline"};
constexpr std::string_view kNamedByWeek[] = {"Week of", "Description"};
constexpr std::string_view kNamedByDescription[] = {"Description"};
constexpr std::string_view kNamedByProgram[] = {"Program"};
constexpr std::string_view kNamedByAirlineAndPartner[] = {"Airline", "Partner"};
// The guide adds "Name" to the place, as one city can have many records.
constexpr std::string_view kNamedByPlace[] = {"City", "State", "Country", "Name"};
constexpr std::string_view kNamedByCity[] = {"City", "State", "Country"};
constexpr std::string_view kNamedByPair[] = {"From", "To"};

// "Airport", "Hotel" ...: what a record of the guide is.
std::string guide_kind(const RecordBuffer& record) {
  constexpr struct {
    std::string_view type, kind;
  } kKinds[] = {
      {CIT::kCityGeneral, "City"},        {CIT::kHotel, "Hotel"},
      {CIT::kRestaurant, "Restaurant"},   {CIT::kAirport, "Airport"},
      {CIT::kThingsToDo, "Things to do"}, {CIT::kRadioStation, "Radio station"},
      {CIT::kEducation, "School"},        {CIT::kCorporation, "Corporation"},
      {CIT::kStateRecord, "State"},       {CIT::kNationRecord, "Country"},
  };
  const std::string type = record.text(CIT::TYPE);
  // The first row whose type equals the field's text gives the word; the texts are compared whole,
  // with no folding.
  for (const auto& kind : kKinds)
    if (kind.type == type) return std::string(kind.kind);
  // A type outside the table still gets a label, made of "Type " and the trimmed field, so the
  // record can be told.
  return "Type " + record.trimmed(CIT::TYPE);
}

// The order of the entries is the order in which the lines come. An entry takes its fields from
// `exchanged`, from `items` or, as the expense sheets do, from both. The settings have neither
// naming items nor a key, so they go in record order.
constexpr SearchedFile kFiles[] = {
    {.file = FileId::PHONE,
     .area = "phone",
     .what = "the phone book",
     .exchanged = &exchange::kPhoneBook,
     .naming = kNamedByName,
     .order = PHO::NAME_KEY},
    {.file = FileId::LOG,
     .area = "log",
     .what = "the travel log",
     .exchanged = &exchange::kTravelLog,
     .naming = kNamedByDateAndAirline,
     .order = LOG::DATE_KEY},
    {.file = FileId::EXPENSE,
     .area = "expenses",
     .what = "the expense sheets",
     .exchanged = &exchange::kExpenseSheets,
     .items = kExpenseItems,
     .naming = kNamedByWeek,
     .order = EXP::WEEK_KEY},
    {.file = FileId::TSKFILE,
     .area = "tasks",
     .what = "the task list",
     .exchanged = &exchange::kTasks,
     .naming = kNamedByDescription,
     .order = TSK::STATUS_KEY},
    {.file = FileId::FFCLUBS,
     .area = "memberships",
     .what = "the programme memberships",
     .exchanged = &exchange::kMemberships,
     .naming = kNamedByProgram,
     .order = FFC::DESC_KEY},
    {.file = FileId::X_REF,
     .area = "partners",
     .what = "the vendor partnerships",
     .exchanged = &exchange::kPartnerships,
     .naming = kNamedByAirlineAndPartner,
     .order = X_R::AIR_KEY},
    {.file = FileId::USR_CITY,
     .area = "notes",
     .what = "your notes on cities",
     .items = kNoteItems,
     .naming = kNamedByCity,
     .order = USR::CITY_KEY},
    {.file = FileId::CITY,
     .area = "guide",
     .what = "the travel guide",
     .items = kGuideItems,
     .naming = kNamedByPlace,
     .order = CIT::CITY_KEY,
     .kind = guide_kind},
    {.file = FileId::MILEAGE,
     .area = "mileage",
     .what = "the distance table",
     .items = kMileageItems,
     .naming = kNamedByPair,
     .order = MIL::CITY_KEY},
    {.file = FileId::SPECFILE, .area = "settings", .what = "the settings", .items = kSettingsItems},
};

}  // namespace

std::span<const SearchedFile> searched_files() {
  return kFiles;
}

// Matches the area exactly, case included: "guide" gives the eighth entry, "Guide" gives null. The
// pointer leads into the static table and must not be freed.
const SearchedFile* searched_file(std::string_view area) {
  for (const SearchedFile& file : kFiles)
    if (file.area == area) return &file;
  return nullptr;
}

}  // namespace zt::search
