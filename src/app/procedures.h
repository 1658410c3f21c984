// The registry of every procedure that a menu can run, by its system name.
#pragma once

#include <string_view>

namespace zt {

using Procedure = void (*)();

// The procedure registered under `name`; a name that is not registered gives nullptr.
Procedure find_procedure(std::string_view name);

// True when `name` is registered but its screen is not part of this build yet: it returns at once.
bool is_placeholder(std::string_view name);

}  // namespace zt
