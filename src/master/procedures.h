// The master-data procedures by their system names, with the screen each opens: the app joins
// this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "master/master.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kMasterProcedures[] = {
    // name           procedure      screen
    {"FACT_NIX",      FACT_NIX,      kCityFile},
    {"NIX_MAINT",     NIX_MAINT,     kCityForm},
    {"MILEAGE_TAB",   MILEAGE_TAB,   kMileageFile},
    {"MILEAGE_FORM",  MILEAGE_FORM,  kMileageForm},
};
// clang-format on

}  // namespace zt
