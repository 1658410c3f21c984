// The registry of every procedure by its system name: the menus of the app and the tables that
// each area exports of its own procedures, joined.
#pragma once

#include <span>
#include <string_view>

#include "engines/procedure_entry.h"

namespace zt {

// The procedure registered under `name`; a name that is not registered gives nullptr.
Procedure find_procedure(std::string_view name);

// Every registered procedure with the screen it opens, menus first, then area by area.
std::span<const ProcedureEntry> all_procedures();

}  // namespace zt
