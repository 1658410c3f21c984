// The phone book's procedures by their system names, with the screen each opens: the app joins
// this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "phone/phone.h"
#include "phone/phone_reports.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kPhoneProcedures[] = {
    // name          procedure     screen
    {"PHONE_INQ",    PHONE_INQ,    kPhoneInq},
    {"PHONE_MAINT",  PHONE_MAINT,  kPhoneMaint},
    {"PHONE",        PHONE,        kPhoneForm},
    {"PHONE_RPT",    PHONE_RPT},
    {"LABELS_ZIP",   LABELS_ZIP},
    {"LABEL_NAME",   LABEL_NAME},
};
// clang-format on

}  // namespace zt
