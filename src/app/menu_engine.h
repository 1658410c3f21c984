// The loop that every menu runs: its window, the highlight, the keys, and the call of the
// chosen item's procedure.
#pragma once

#include <string_view>

#include "app/menus.h"

namespace zt {

// Runs the menu of that name until the user leaves it (Exit, Esc or Ctrl-Esc).
void run_menu(std::string_view name);
void run_menu(const Menu& menu);

// Colours of the highlighted item.
inline constexpr std::uint8_t kMenuHighlight = 0x71;

}  // namespace zt
