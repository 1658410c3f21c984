// The ten menus of the program as data: window, colours, titles, help topic, the text each
// puts into MENU_LINE, and its items with the procedure each runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zt {

struct MenuText {
  int row;  // inside the window, counting from 1 at the border
  int col;
  std::string_view text;
};

struct MenuItem {
  int row;
  int col;
  std::string_view text;
  std::string_view procedure;  // empty: the "Exit" item, which returns to the caller
};

enum MenuExtra : unsigned {
  kShowsMenuLine = 1,    // the main menu shows MENU_LINE on row 17
  kEnsuresSettings = 2,  // the main menu makes sure the settings record exists
  kOpensMasterMenu = 4,  // Alt-F opens the hidden master-data menu
};

struct Menu {
  std::string_view name;
  int rows;
  int cols;
  std::uint8_t attr;      // window and item text
  std::uint8_t box_attr;  // the double-line frame
  std::span<const MenuText> titles;
  std::string_view help;                      // empty: the menu has no help topic
  std::optional<std::string_view> menu_line;  // set into MENU_LINE when the menu opens
  std::span<const MenuItem> items;
  unsigned extras = 0;  // MenuExtra flags: what this menu does besides the shared loop
};

// The menu of the given procedure name, or nullptr when `name` is no menu.
const Menu* find_menu(std::string_view name);

// Every menu, in the order of the menu tree.
std::span<const Menu> all_menus();

}  // namespace zt
