// Every procedure the menu tree reaches, by system name. An area that builds a screen
// replaces its row here; a name whose screen is not built yet returns to its menu at once.
#include "app/procedures.h"

#include "app/menu_engine.h"
#include "expenses/expenses.h"
#include "guide/guide.h"
#include "master/master.h"
#include "members/member_reports.h"
#include "members/members.h"
#include "partners/partners.h"
#include "phone/phone.h"
#include "phone/phone_reports.h"
#include "tasks/task_reports.h"
#include "tasks/tasks.h"
#include "utilities/abbrev.h"
#include "utilities/distances.h"
#include "utilities/metric_card.h"
#include "utilities/system_info.h"
#include "utilities/upd_specfile.h"
#include "utilities/world_clock.h"

namespace zt {
namespace {

// Maps the names used in the menu tables to functions, so those tables stay plain data. A menu's
// row holds a small lambda that calls run_menu with its name, which is how choosing an item such
// as TASKS nests a second menu loop; the other rows point straight at a screen or report. This
// empty function is a marker as well: is_placeholder recognises an unbuilt screen by its address.
void not_built_yet() {}

// One row of the registry. The name is a view, so it must refer to text that outlives the table,
// as string literals do.
struct ProcedureEntry {
  std::string_view name;
  // A plain function pointer without arguments: a lambda fits only if it captures nothing, which
  // is why each menu row spells its name again inside the body.
  Procedure run;
};

// clang-format off
constexpr ProcedureEntry kProcedures[] = {
    // menus
    {"MAIN_MENU",    [] { run_menu("MAIN_MENU"); }},
    {"REF_MENU",     [] { run_menu("REF_MENU"); }},
    {"MAINT",        [] { run_menu("MAINT"); }},
    {"FF_XREF",      [] { run_menu("FF_XREF"); }},
    {"UTIL_MENU",    [] { run_menu("UTIL_MENU"); }},
    {"REPORT_MENU",  [] { run_menu("REPORT_MENU"); }},
    {"TASKS",        [] { run_menu("TASKS"); }},
    {"LABELS",       [] { run_menu("LABELS"); }},
    {"DIST_MENU",    [] { run_menu("DIST_MENU"); }},
    {"FACT_MENU",    [] { run_menu("FACT_MENU"); }},
    // travel guide
    {"CITY_GENERAL", CITY_GENERAL},  {"CITY_HOTEL",   CITY_HOTEL},    {"CITY_REST",    CITY_REST},
    {"CITY_AIRPORT", CITY_AIRPORT},  {"CITY_SPORTS",  CITY_SPORTS},   {"CITY_RADIO",   CITY_RADIO},
    {"CITY_EDUC",    CITY_EDUC},     {"CITY_CORP",    CITY_CORP},     {"USER_TAB",     USER_TAB},
    {"STATE",        STATE},         {"COUNTRY",      COUNTRY},       {"USR_CITY_TAB", USR_CITY_TAB},
    {"CITY_RPT",     CITY_RPT},
    // memberships and travel log
    {"MEMBER_INQ",   MEMBER_INQ},    {"MEMBER_MAINT", MEMBER_MAINT},  {"TRAVLOG",      TRAVLOG},
    {"FF_RPT",       FF_RPT},        {"LOG_RPT",      LOG_RPT},
    // partnerships
    {"FF_X_MAIN",    FF_X_MAIN},     {"AIRX",         AIRX},          {"CARX",         CARX},
    {"HOTELX",       HOTELX},        {"CARDX",        CARDX},         {"OAIR_INQ",     OAIR_INQ},
    {"PART_INQ",     PART_INQ},      {"FF_X_RPT",     FF_X_RPT},
    // expenses
    {"EXPENSE_MAIN", EXPENSE_MAIN},  {"EXP_RPT",      EXP_RPT},
    // phone book
    {"PHONE_INQ",    PHONE_INQ},     {"PHONE_MAINT",  PHONE_MAINT}, {"PHONE_RPT",    PHONE_RPT},
    {"LABELS_ZIP",   LABELS_ZIP},    {"LABEL_NAME",   LABEL_NAME},
    // tasks
    {"TM00",         TM00},          {"TL03",         TL03},          {"TLR02",        TLR02},
    {"TLR03",        TLR03},         {"TLR_04",       TLR_04},
    // utilities
    {"TIME_ZONE",    TIME_ZONE},     {"METRIC_SCRN",  METRIC_SCRN},   {"ABBREV",       ABBREV},
    {"SYSTEM_INFO",  SYSTEM_INFO},   {"CITY_DIS",     CITY_DIS},      {"ABBREV_DIS",   ABBREV_DIS},
    {"UPD_SPECFILE", UPD_SPECFILE},
    // master data
    {"FACT_NIX",     FACT_NIX},      {"MILEAGE_TAB",  MILEAGE_TAB},
};
// clang-format on

}  // namespace

// Searches from the top for an exact match, so of two rows with one name the later would never
// run. The empty name of an Exit item matches no row. ZORVANTE calls the result for MAIN_MENU
// without testing it, so that row must stay.
Procedure find_procedure(std::string_view name) {
  for (const ProcedureEntry& entry : kProcedures) {
    if (entry.name == name) return entry.run;
  }
  return nullptr;
}

// An unregistered name gives false: its nullptr differs from the address of not_built_yet.
bool is_placeholder(std::string_view name) {
  return find_procedure(name) == not_built_yet;
}

}  // namespace zt
