// The procedures of the memberships and the travel log by their system names, with the screen
// each opens: the app joins this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "members/member_reports.h"
#include "members/members.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kMemberProcedures[] = {
    // name           procedure      screen
    {"MEMBER_INQ",    MEMBER_INQ,    kMemberInq},
    {"MEM_INQ",       MEM_INQ,       kMembershipView},
    {"MEMBER_MAINT",  MEMBER_MAINT,  kMemberMaint},
    {"FF_MEM",        FF_MEM,        kMembershipForm},
    {"TRAVLOG",       TRAVLOG,       kTravelLog},
    {"LOGMAINT",      LOGMAINT,      kLogForm},
    {"FF_RPT",        FF_RPT},
    {"LOG_RPT",       LOG_RPT},
};
// clang-format on

}  // namespace zt
