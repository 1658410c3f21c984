// The utilities' procedures by their system names, with the screen each opens: the app joins
// this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "utilities/abbrev.h"
#include "utilities/distances.h"
#include "utilities/metric_card.h"
#include "utilities/system_info.h"
#include "utilities/upd_specfile.h"
#include "utilities/world_clock.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kUtilityProcedures[] = {
    // name           procedure      screen
    {"TIME_ZONE",     TIME_ZONE,     kClock},
    {"DS_TIME_ZONE",  DS_TIME_ZONE,  kDaylightClock},
    {"METRIC_SCRN",   METRIC_SCRN,   kMetricCard},
    {"ABBREV",        ABBREV,        kAirportAbbreviations},
    {"SYSTEM_INFO",   SYSTEM_INFO,   kSystemInfo},
    {"CITY_DIS",      CITY_DIS,      kCityDistances},
    {"ABBREV_DIS",    ABBREV_DIS,    kAbbrDistances},
    {"UPD_SPECFILE",  UPD_SPECFILE,  kSettingsForm},
};
// clang-format on

}  // namespace zt
