// The menu tree: each menu is one row of kMenus, its items one table each.
#include "app/menus.h"

#include <array>

#include "engines/colours.h"

namespace zt {
namespace {

// Seven blanks and 19 characters of text end at position 26, inside the 30 that the main menu
// shows. The string is 34 long, more than the 32 given to assign_fixed, but everything after
// position 26 is blank.
constexpr std::string_view kHelpLine = "       (Press F1 for Help)        ";

// clang-format off
constexpr MenuText kMainTitles[] = {{2, 12, "ZORVAN-TELI"}, {3, 13, "MAIN MENU"}};
// Up and Down follow the order of the table, not the row numbers, so the two must agree. Columns
// are centred by hand: "Travel Guide" is 12 characters at column 11, ending at 22, which leaves 9
// blanks on each side within columns 2 to 31. A changed text needs a new column.
constexpr MenuItem kMainItems[] = {
    { 5, 11, "Travel Guide",               "REF_MENU"},
    { 6,  8, "Membership Inquiry",         "MEMBER_INQ"},
    { 7, 12, "Travel Log",                 "TRAVLOG"},
    { 8,  4, "Travel Vendor Partnerships", "FF_XREF"},
    { 9,  9, "Expense Reporting",          "EXPENSE_MAIN"},
    {10, 12, "Phone Book",                 "PHONE_INQ"},
    {11,  5, "Time Management Task List",  "TASKS"},
    {12, 13, "Utilities",                  "UTIL_MENU"},
    {13, 14, "Reports",                    "REPORT_MENU"},
    {14,  9, "File Maintenance",           "MAINT"},
    {15, 15, "Exit",                       ""},
};

constexpr MenuText kRefTitles[] = {{2, 11, "ZORVAN-TELI"}, {3, 10, "TRAVEL  GUIDE"}};
// Exit on row 16 is the last line above the border of this 17-row window, so one more item also
// needs a larger `rows` in kMenus.
constexpr MenuItem kRefItems[] = {
    { 5,  4, "General City Information", "CITY_GENERAL"},
    { 6,  8, "Hotel Information",        "CITY_HOTEL"},
    { 7,  9, "Restaurant Data",          "CITY_REST"},
    { 8,  7, "Airport Information",      "CITY_AIRPORT"},
    { 9, 10, "Things To Do",             "CITY_SPORTS"},
    {10,  9, "Radio Stations",           "CITY_RADIO"},
    {11,  4, "Schools and Universities", "CITY_EDUC"},
    {12,  7, "Corporate Residents",      "CITY_CORP"},
    {13,  6, "User Notes on Cities",     "USER_TAB"},
    {14,  8, "State Information",        "STATE"},
    {15,  7, "Country Information",      "COUNTRY"},
    {16, 14, "Exit",                     ""},
};

constexpr MenuText kMaintTitles[] = {{2, 11, "ZORVAN-TELI"}, {3, 6, "FILE MAINTENANCE MENU"}};
// UPD_SPECFILE is also looked up by name in ensure_settings_record, so renaming it here alone
// would leave the two apart.
constexpr MenuItem kMaintItems[] = {
    { 5,  6, "User City Information",      "USR_CITY_TAB"},
    { 6, 11, "Memberships",                "MEMBER_MAINT"},
    { 7,  3, "Travel Vendor Partnerships", "FF_X_MAIN"},
    { 8, 11, "Phone Book",                 "PHONE_MAINT"},
    { 9,  6, "Spec File Maintenance",      "UPD_SPECFILE"},
    {10, 14, "Exit",                       ""},
};

constexpr MenuText kXrefTitles[] = {{2, 10, "ZORVAN-TELI"}, {3, 3, "TRAVEL VENDOR PARTNERSHIPS"}};
constexpr MenuItem kXrefItems[] = {
    { 5,  9, "Airline Look Up",     "AIRX"},
    { 6,  7, "Rent-A-Car Look Up",  "CARX"},
    { 7,  7, "Hotel/Motel Look Up", "HOTELX"},
    { 8,  7, "Credit Card Look Up", "CARDX"},
    { 9,  8, "Partner Airlines",    "OAIR_INQ"},
    {10,  9, "Other Partners",      "PART_INQ"},
    {11, 14, "Exit",                ""},
};

constexpr MenuText kUtilTitles[] = {{2, 13, "ZORVAN-TELI"}, {3, 12, "UTILITY  MENU"}};
// The 30 characters of the metric item, from column 3 to 32, are why this window is 34 columns
// wide. DIST_MENU is itself a menu: its loop runs nested inside this one, and leaving it returns
// here with the same item selected.
constexpr MenuItem kUtilItems[] = {
    { 5, 11, "Time Zone Clock",                "TIME_ZONE"},
    { 6,  3, "Standard to Metric Conversions", "METRIC_SCRN"},
    { 7,  8, "Airport Abbreviations",          "ABBREV"},
    { 8,  6, "Distances Between Cities",       "DIST_MENU"},
    { 9, 13, "System Info",                    "SYSTEM_INFO"},
    {10, 16, "Exit",                           ""},
};

constexpr MenuText kReportTitles[] = {{2, 11, "ZORVAN-TELI"}, {3, 11, "REPORT MENU"}};
// LABELS opens a nested menu; the other names here are not in kMenus.
constexpr MenuItem kReportItems[] = {
    { 5, 10, "City Listing",               "CITY_RPT"},
    { 6,  7, "Phone Book Listing",         "PHONE_RPT"},
    { 7,  4, "Phone Book Address Labels",  "LABELS"},
    { 8,  3, "Frequent Flier Memberships", "FF_RPT"},
    { 9,  9, "Expense Listing",            "EXP_RPT"},
    {10, 11, "Travel Log",                 "LOG_RPT"},
    {11,  6, "FF Club X-Ref Report",       "FF_X_RPT"},
    {12, 14, "Exit",                       ""},
};

constexpr MenuText kTaskTitles[] = {{2, 7, "ZORVAN-TELI"}, {3, 3, "TASK LIST MAIN MENU"}};
// Names are compared whole by find_procedure, so the underscore in TLR_04 counts; a name it does
// not find only beeps.
constexpr MenuItem kTaskItems[] = {
    { 5,  5, "Task Maintenance",   "TM00"},
    { 6,  4, "Update Task Status", "TL03"},
    { 7,  4, "Management Report",  "TLR02"},
    { 8,  5, "Technical Report",   "TLR03"},
    { 9,  4, "Waiting on Report",  "TLR_04"},
    {10, 11, "Exit",               ""},
};

constexpr MenuText kLabelTitles[] = {{2, 10, "ZORVAN-TELI"}, {3, 3, "PHONE BOOK ADDRESS LABELS"}};
constexpr MenuItem kLabelItems[] = {
    {5, 10, "By Zip Code", "LABELS_ZIP"},
    {6, 12, "By Name",     "LABEL_NAME"},
    {7, 14, "Exit",        ""},
};

// The closing blank of the second title falls on column 27, the last one inside the 28-column
// window, so it does not touch the border.
constexpr MenuText kDistTitles[] = {{2, 10, "ZORVAN-TELI"}, {3, 3, "DISTANCES BETWEEN CITIES "}};
constexpr MenuItem kDistItems[] = {
    {5, 9, "By City Name",            "CITY_DIS"},
    {6, 4, "By Airport Abbreviation", "ABBREV_DIS"},
    {7, 13, "Exit",                   ""},
};

constexpr MenuText kFactTitles[] = {{2, 4, "Factory Menu"}};
// No entry has an empty procedure, so Enter cannot close this menu; Esc and Ctrl-Esc do. No item
// in these tables leads here either: the way in is Alt-F in a menu with kOpensMasterMenu.
constexpr MenuItem kFactItems[] = {
    {4, 6, "City File",    "FACT_NIX"},
    {5, 4, "Mileage File", "MILEAGE_TAB"},
};

// Each name must also stand in kMenuProcedures, because items reach a submenu through the
// registry. If a name is changed only here, the registry entry still runs but run_menu finds no
// row, so the item does nothing, without even a beep. The position of a row does not matter to
// that search. Rows that end at the items have no extras.
constexpr Menu kMenus[] = {
  // name           rows cols attr           box               titles         help        MENU_LINE     items
  {"MAIN_MENU",     18, 32, kYellowOnBlue, kLightCyanOnBlue, kMainTitles,   "MENU",     std::nullopt, kMainItems,
   kShowsMenuLine | kEnsuresSettings},
  {"REF_MENU",      17, 30, kWhiteOnBlue,  kLightCyanOnBlue, kRefTitles,    "MENU",     "      (Press F1 for Help)", kRefItems,
   kOpensMasterMenu},
  {"MAINT",         11, 30, kYellowOnBlue, kLightCyanOnBlue, kMaintTitles,  "FILE_M",   kHelpLine,    kMaintItems},
  {"FF_XREF",       12, 30, kYellowOnBlue, kCyanOnBlue,      kXrefTitles,   "MENU",     "        (Press F1 for Help)        ", kXrefItems},
  {"UTIL_MENU",     11, 34, kYellowOnBlue, kLightCyanOnBlue, kUtilTitles,   "MENU",     kHelpLine,    kUtilItems},
  {"REPORT_MENU",   13, 30, kYellowOnBlue, kLightCyanOnBlue, kReportTitles, "REPORTS",  kHelpLine,    kReportItems},
  {"TASKS",         11, 23, kWhiteOnBlue,  kLightCyanOnBlue, kTaskTitles,   "MENU",     kHelpLine,    kTaskItems},
  {"LABELS",         8, 29, kWhiteOnBlue,  kLightCyanOnBlue, kLabelTitles,  "TABLE",    std::nullopt, kLabelItems},
  {"DIST_MENU",      8, 28, kWhiteOnBlue,  kLightCyanOnBlue, kDistTitles,   "DISTANCE", std::nullopt, kDistItems},
  {"FACT_MENU",      7, 18, kWhiteOnBlue,  kLightCyanOnBlue, kFactTitles,   "",         std::nullopt, kFactItems},
};
// clang-format on

}  // namespace

// The match is exact, including case. The pointer leads into the constant table, so it stays valid
// for the whole run and the caller frees nothing.
const Menu* find_menu(std::string_view name) {
  for (const Menu& menu : kMenus) {
    if (menu.name == name) return &menu;
  }
  return nullptr;
}

// A view of the table itself, not a copy; its size follows when a row is added to kMenus.
std::span<const Menu> all_menus() {
  return kMenus;
}

}  // namespace zt
