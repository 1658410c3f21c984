// The shared menu loop: wrap-around highlight, Enter and Ctrl-Enter run the item, Esc and
// Ctrl-Esc leave, F1 shows the menu's help; the main menu's and the travel guide's extras.
#include "app/menu_engine.h"

#include "app/procedures.h"
#include "app/settings_check.h"
#include "engines/work_variables.h"
#include "services/screen/help.h"
#include "services/screen/screen.h"
#include "services/terminal/keys.h"

namespace zt {
namespace {

// Sized for MAIN_MENU's window of 18 rows by 32 columns: row 17 is the last above the bottom
// border, and columns 2 to 31 are the 30 between the side borders. In REF_MENU, 17 rows high, this
// row would be the border itself.
constexpr int kMenuLineRow = 17;
constexpr int kMenuLineCol = 2;
constexpr std::size_t kMenuLineWidth = 32;
constexpr std::size_t kMenuLineShown = 30;

void draw_menu(Screen& s, const Menu& menu) {
  for (const MenuText& title : menu.titles) s.show(title.row, title.col, title.text, menu.attr);
  for (const MenuItem& item : menu.items) s.show(item.row, item.col, item.text, menu.attr);
}

// Repaints the item in place, so a move takes two calls: off for the old item, on for the new.
// `index` must be below items.size().
void highlight(Screen& s, const Menu& menu, std::size_t index, bool on) {
  const MenuItem& item = menu.items[index];
  s.show(item.row, item.col, item.text, on ? kMenuHighlight : menu.attr);
}

// An item whose name the registry lacks is a fault of the menu table: the user hears it and
// the menu goes on.
void run_item(Screen& s, const MenuItem& item) {
  if (Procedure procedure = find_procedure(item.procedure))
    procedure();
  else
    s.beep();
}

}  // namespace

void run_menu(std::string_view name) {
  if (const Menu* menu = find_menu(name)) run_menu(*menu);
}

void run_menu(const Menu& menu) {
  Screen& s = screen();
  s.open_window({.rows = menu.rows,
                 .cols = menu.cols,
                 .attr = menu.attr,
                 .frame = Frame::kDouble,
                 .frame_attr = menu.box_attr});
  s.cursor_off();
  draw_menu(s, menu);
  std::size_t selected = 0;

  // A menu without a text of its own leaves MENU_LINE alone, which is how the main menu comes to
  // show what a submenu put there.
  if (menu.menu_line) assign_fixed(MENU_LINE, *menu.menu_line, kMenuLineWidth);
  if (menu.extras & kEnsuresSettings) ensure_settings_record();

  const std::size_t count = menu.items.size();
  for (;;) {
    if (menu.extras & kShowsMenuLine) {
      std::string line = MENU_LINE.substr(0, kMenuLineShown);
      line.resize(kMenuLineShown, ' ');
      s.show(kMenuLineRow, kMenuLineCol, line, menu.attr);
    }
    highlight(s, menu, selected, true);
    int key = s.wait_key();
    if (key == key::kCtrlEsc || key == key::kEsc) break;
    if (key == key::kUp || key == key::kDown || key == key::kHome || key == key::kEnd) {
      highlight(s, menu, selected, false);
      // Adding count first keeps the unsigned index from passing below zero: from item 0 of 11, (0
      // + 11 - 1) % 11 gives 10. A menu therefore needs at least one item.
      if (key == key::kUp) selected = (selected + count - 1) % count;
      if (key == key::kDown) selected = (selected + 1) % count;
      if (key == key::kHome) selected = 0;
      if (key == key::kEnd) selected = count - 1;
      continue;
    }
    if (key == key::kF1 || key == key::kShiftF1) {
      show_help(s, menu.help);
      continue;
    }
    if ((menu.extras & kOpensMasterMenu) && key == key::alt('F')) {
      // ACTION is put back after the nested loop, so the outer menu goes on with the value it had.
      const auto saved_action = ACTION;
      run_menu("FACT_MENU");
      ACTION = saved_action;
      continue;
    }
    if (key != key::kEnter && key != key::kCtrlEnter) continue;
    const MenuItem& item = menu.items[selected];
    // Exit takes the same way out as Esc, so close_window still pairs with open_window.
    if (item.procedure.empty()) break;
    run_item(s, item);
  }
  s.close_window();
}

}  // namespace zt
