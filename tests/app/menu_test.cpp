// The menu tree on a headless screen: windows and texts where the tables put them, the
// highlight's wrap-around and return, the keys that leave, the hidden master-data key, help.
#include <gtest/gtest.h>

#include "app/menu_engine.h"
#include "app/menus.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using test::Scenario;

// Screen position (from 1) of a position inside a centred menu window.
struct Placed {
  int row, col;
};
// Halves the space left over on the 25 x 80 screen and adds the window position. Integer division
// puts an odd spare row below the window: 6 rows and 20 columns give offsets 9 and 30, so window
// position (3, 3) is screen position (12, 33).
Placed place(const Menu& menu, int row, int col) {
  return {(25 - menu.rows) / 2 + row, (80 - menu.cols) / 2 + col};
}

// The result of find_menu is dereferenced unchecked, so `name` must be a menu it knows.
const Menu& menu(std::string_view name) {
  return *find_menu(name);
}

// Reads the colour of the item's first cell, which is enough to tell a highlighted item from a
// plain one. `index` counts from 0, unlike the screen positions.
std::uint8_t item_attr(const Scenario& s, const Menu& m, std::size_t index) {
  const auto at = place(m, m.items[index].row, m.items[index].col);
  return s.attr(at.row, at.col);
}

TEST(Menus, EveryMenuShowsItsTitlesAndItemsWhereTheTableSaysInItsColours) {
  for (const Menu& m : all_menus()) {
    SCOPED_TRACE(std::string(m.name));
    Scenario s;
    // No keys are queued, so the run ends with the menu still open and gives false. Tests in which
    // the menu is really left expect true.
    EXPECT_FALSE(s.run([&] { run_menu(m); }));  // waits for a key
    for (const MenuText& title : m.titles) {
      const auto at = place(m, title.row, title.col);
      EXPECT_EQ(s.text(at.row, at.col, static_cast<int>(title.text.size())), title.text);
      EXPECT_EQ(s.attr(at.row, at.col), m.attr);
    }
    for (std::size_t i = 0; i < m.items.size(); ++i) {
      const auto at = place(m, m.items[i].row, m.items[i].col);
      EXPECT_EQ(s.text(at.row, at.col, static_cast<int>(m.items[i].text.size())), m.items[i].text);
      // A newly opened menu has its highlight on the first item, so index 0 is expected in the
      // highlight colour and the others in the menu's own.
      EXPECT_EQ(item_attr(s, m, i), i == 0 ? kMenuHighlight : m.attr) << m.items[i].text;
    }
    const auto corner = place(m, 1, 1);
    // The length given to text() counts screen cells: the corner is one cell, though its character
    // takes several bytes in UTF-8.
    EXPECT_EQ(s.text(corner.row, corner.col, 1), "╔");
    EXPECT_EQ(s.attr(corner.row, corner.col), m.box_attr);
  }
}

TEST(Menus, MainMenuGoldenScreen) {
  Scenario s;
  EXPECT_FALSE(s.run("MAIN_MENU"));
  EXPECT_TRUE(test::matches_golden(s.console(), "main_menu"));
}

TEST(Menus, HighlightWrapsAroundAndHomeEndJump) {
  const Menu& main = menu("MAIN_MENU");
  const std::size_t last = main.items.size() - 1;
  struct Case {
    std::initializer_list<int> keys;
    std::size_t highlighted;
  };
  // Up from item 0 lands on the last item, and Down from the last lands on 0. Two Downs without a
  // wrap give 2.
  const Case cases[] = {
      {{key::kUp}, last},           {{key::kUp, key::kDown}, 0},
      {{key::kEnd, key::kDown}, 0}, {{key::kDown, key::kDown, key::kHome}, 0},
      {{key::kEnd}, last},          {{key::kDown, key::kDown}, 2},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.keys(c.keys);
    EXPECT_FALSE(s.run("MAIN_MENU"));
    for (std::size_t i = 0; i < main.items.size(); ++i) {
      // Comparing the two truth values checks both sides at once: the expected item is
      // highlighted, and no other item is.
      EXPECT_EQ(item_attr(s, main, i) == kMenuHighlight, i == c.highlighted) << i;
    }
  }
}

TEST(Menus, EscCtrlEscAndExitLeaveTheMainMenu) {
  // The last two cases reach Exit, the last item, by different ways: End jumps to it and Up wraps
  // to it from the first item. Enter and Ctrl-Enter must both run it.
  for (auto keys : {std::initializer_list<int>{key::kEsc},
                    {key::kCtrlEsc},
                    {key::kEnd, key::kEnter},
                    {key::kUp, key::kCtrlEnter}}) {
    Scenario s;
    s.keys(keys);
    EXPECT_TRUE(s.run("MAIN_MENU"));
  }
}

TEST(Menus, AfterAnItemReturnsTheHighlightStaysOnIt) {
  const Menu& main = menu("MAIN_MENU");
  Scenario s;
  // "File Maintenance" (reached by wrapping up from the first item), then back out of it.
  s.keys({key::kUp, key::kUp, key::kEnter, key::kEsc});
  EXPECT_FALSE(s.run("MAIN_MENU"));
  EXPECT_FALSE(s.shows("FILE MAINTENANCE MENU"));
  // Up twice from item 0 goes to 10 and then to 9, the item that was run. After Esc the highlight
  // must be there and not back on item 0.
  EXPECT_EQ(item_attr(s, main, 9), kMenuHighlight);
  EXPECT_EQ(item_attr(s, main, 0), main.attr);
}

// An item whose procedure is not registered (a misspelt name) does nothing but beep: the menu
// stays open on it, and Exit still leaves.
constexpr MenuItem kMisspeltItems[] = {{3, 3, "Phone Book", "PHONE_INK"}, {4, 3, "Exit", ""}};
constexpr Menu kMisspeltMenu = {.name = "MISSPELT",
                                .rows = 6,
                                .cols = 20,
                                .attr = 0x1E,
                                .box_attr = 0x1B,
                                .titles = {},
                                .help = "MENU",
                                .menu_line = std::nullopt,
                                .items = kMisspeltItems};

TEST(Menus, AnItemNamingNoProcedureBeepsAndTheMenuStays) {
  Scenario s;
  s.keys({key::kEnter, key::kCtrlEnter});
  EXPECT_FALSE(s.run([] { run_menu(kMisspeltMenu); }));
  // One beep for Enter and one for Ctrl-Enter, so neither key may fail silently or close the menu.
  EXPECT_EQ(s.beeps(), 2);
  EXPECT_EQ(item_attr(s, kMisspeltMenu, 0), kMenuHighlight);
  // Both earlier keys are used up and run_menu starts afresh on the first item, so one Down
  // reaches Exit.
  s.keys({key::kDown, key::kEnter});
  EXPECT_TRUE(s.run([] { run_menu(kMisspeltMenu); }));
}

TEST(Menus, CtrlEnterRunsTheHighlightedItem) {
  Scenario s;
  s.keys({key::kCtrlEnter});
  EXPECT_FALSE(s.run("MAIN_MENU"));
  EXPECT_TRUE(s.shows("TRAVEL  GUIDE"));
}

TEST(Menus, SubmenusSetTheMainMenuLine) {
  Scenario s;
  s.keys({key::kUp, key::kUp, key::kEnter, key::kEsc});  // File Maintenance and back
  EXPECT_FALSE(s.run("MAIN_MENU"));
  // The line is read from the main menu after the submenu has closed, since the text set by the
  // submenu has to show there. The row check covers 30 cells, while MENU_LINE itself holds 32
  // characters.
  const auto at = place(menu("MAIN_MENU"), 17, 2);
  EXPECT_EQ(s.text(at.row, at.col, 30), "       (Press F1 for Help)    ");
  EXPECT_EQ(MENU_LINE.size(), 32u);
}

TEST(Menus, AltFOpensTheMasterMenuFromTheTravelGuideOnlyAndKeepsAction) {
  {
    Scenario s;
    s.keys({key::alt('F')});
    EXPECT_FALSE(s.run("MAIN_MENU"));
    EXPECT_FALSE(s.shows("Factory Menu"));
  }
  {
    Scenario s;
    // Enter runs the first item, the Travel Guide, so Alt-F arrives there and not in the main menu
    // as in the case above.
    s.keys({key::kEnter, key::alt('F')});
    EXPECT_FALSE(s.run("MAIN_MENU"));
    EXPECT_TRUE(s.shows("Factory Menu"));
    EXPECT_TRUE(s.shows("Mileage File"));
  }
  Scenario back;
  // ACTION is a global, so it is given a known value before the run. Opening and leaving the
  // master menu must not change it.
  ACTION = 2;
  back.keys({key::kEnter, key::kDown, key::alt('F'), key::kEsc});
  EXPECT_FALSE(back.run("MAIN_MENU"));
  EXPECT_FALSE(back.shows("Factory Menu"));
  EXPECT_TRUE(back.shows("TRAVEL  GUIDE"));
  // The single Down moved the highlight to index 1 before Alt-F, and it must still be there once
  // Esc has closed the master menu.
  EXPECT_EQ(item_attr(back, menu("REF_MENU"), 1), kMenuHighlight) << "highlight kept";
  EXPECT_EQ(ACTION, 2);
}

TEST(Menus, HelpKeyShowsTheMenuTopicOrSaysThereIsNone) {
  {
    Scenario s;
    s.keys({key::kF1});
    EXPECT_FALSE(s.run("MAIN_MENU"));
    EXPECT_TRUE(s.shows("USING THE MENUS"));
  }
  Scenario s;
  s.keys({key::kF1});
  // FACT_MENU is run directly by name, so F1 is pressed there without first passing through the
  // Travel Guide.
  EXPECT_FALSE(s.run("FACT_MENU"));
  EXPECT_TRUE(s.shows("No help is available"));
}

}  // namespace
}  // namespace zt
