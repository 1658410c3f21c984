// The registry: the menus, which the app keeps, and the procedures that each area exports in
// its own table, joined once into one table searched by name.
#include "app/procedures.h"

#include "app/menu_engine.h"
#include "engines/screen_kit.h"
#include "expenses/procedures.h"
#include "guide/procedures.h"
#include "master/procedures.h"
#include "members/procedures.h"
#include "partners/procedures.h"
#include "phone/procedures.h"
#include "tasks/procedures.h"
#include "utilities/procedures.h"

namespace zt {
namespace {

// clang-format off
constexpr ProcedureEntry kMenuProcedures[] = {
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
};
// clang-format on

constexpr auto kProcedures = concat(kMenuProcedures, kGuideProcedures, kMemberProcedures,
                                    kPartnerProcedures, kExpenseProcedures, kPhoneProcedures,
                                    kTaskProcedures, kUtilityProcedures, kMasterProcedures);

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

std::span<const ProcedureEntry> all_procedures() {
  return kProcedures;
}

}  // namespace zt
