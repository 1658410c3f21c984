// The partnership procedures by their system names, with the screen each opens: the app joins
// this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "partners/partners.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kPartnerProcedures[] = {
    // name         procedure    screen
    {"FF_X_MAIN",   FF_X_MAIN,   kLinkList},
    {"FF_X",        FF_X,        kLinkForm},
    {"AIRX",        AIRX,        kAirx},
    {"CARX",        CARX,        kCarx},
    {"HOTELX",      HOTELX,      kHotelx},
    {"CARDX",       CARDX,       kCardx},
    {"OAIR_INQ",    OAIR_INQ,    kOairInq},
    {"PART_INQ",    PART_INQ,    kPartInq},
    {"V_XREF",      V_XREF,      kLinkView},
    {"FF_X_RPT",    FF_X_RPT},
};
// clang-format on

}  // namespace zt
