// The look-ups of CITY.DAT as one family: the eight category lists, states and countries, each
// run on a file that holds fifteen records of every record type, so that a list that strays
// out of its type shows another type's records. Searches, paging, the views behind Enter, Ins
// and Del, and the panels of the hotel, restaurant and airport lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/city_record_types.h"
#include "guide/guide.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tests/guide/guide_records.h"

namespace zt::test {
namespace {

using namespace key;

// In key order; record n of a category is kCities[n - 1].
constexpr std::string_view kCities[] = {"Amsterdam", "Berlin", "Boston", "Cairo",  "Chicago",
                                        "Denver",    "Dublin", "Lima",   "London", "Madrid",
                                        "Miami",     "Oslo",   "Paris",  "Rome",   "Tokyo"};
constexpr int kPerType = static_cast<int>(std::size(kCities));

// Every record of every type, its country the type code, so a line tells which type it is.
const CityFile& every_type() {
  static const CityFile file([] {
    std::vector<Place> places;
    for (std::string_view type : CIT::kRecordTypes)
      for (std::string_view city : kCities)
        places.push_back({.type = std::string(type),
                          .city = std::string(city),
                          .country = std::string(type),
                          .base_desc = "Place in " + std::string(city),
                          .rating = "***",
                          .price = static_cast<int>(city.size()),
                          .desc1 = "About " + std::string(city)});
    return places;
  }());
  return file;
}

// The family table as the screens are specified: window corner, the columns read back.
struct List {
  const char* name;
  void (*procedure)();
  std::string_view category;
  Corner window;
  int locator_col;
  int city_col;
  int country_col;
  int lines;
  void (*view)() = nullptr;
  Corner view_window = {};  // where the view opens, and the city's column in it
  int view_city_col = 0;
};
constexpr Corner kCityView = centred(11, 68), kStateView = centred(12, 67);
// clang-format off
const List kLists[] = {
    // name           procedure     type   window   loc city ctry lines view
    {"CITY_GENERAL", CITY_GENERAL, "C ",  {2, 20}, 17,  5, 29, 11, CTY_GENERAL, kCityView, 10},
    {"CITY_SPORTS",  CITY_SPORTS,  "TD",  {2, 19}, 17,  3, 27, 11, CTY_SPORTS,  kCityView, 10},
    {"CITY_RADIO",   CITY_RADIO,   "B ",  {2, 19}, 17,  6, 30, 10, CTY_RADIO,   kCityView, 10},
    {"CITY_EDUC",    CITY_EDUC,    "E ",  {2, 19}, 17,  6, 30,  9, CTY_EDUC,    kCityView, 10},
    {"CITY_CORP",    CITY_CORP,    "CR",  {2, 19}, 17,  6, 30, 10, CTY_CORP,    kCityView, 10},
    {"STATE",        STATE,        "SR",  {2, 14}, 27, 11, 35, 10, STATE_INQ,   kStateView, 10},
    {"COUNTRY",      COUNTRY,      "NR",  {2, 18}, 20, 10, 30,  9, COUNTRY_INQ, kStateView, 18},
    {"CITY_HOTEL",   CITY_HOTEL,   "H ",  {2,  5}, 20,  6, 29,  9},
    {"CITY_REST",    CITY_REST,    "R ",  {2,  5}, 19,  5, 29,  9},
    {"CITY_AIRPORT", CITY_AIRPORT, "A ",  {2,  5}, 20,  7, 31,  9},
};
// clang-format on

std::string padded(std::string_view text, int width) {
  std::string s(text);
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// The page shows records top .. top + lines - 1 of the list's type, the bar on record `bar`.
void expect_page(const Scenario& s, const List& l, int top, int bar) {
  for (int line = 1; line <= l.lines; ++line) {
    const int row = 6 + line;
    SCOPED_TRACE("line " + std::to_string(line));
    EXPECT_EQ(text_at(s, l.window, row, l.city_col, 19), padded(kCities[top + line - 2], 19));
    EXPECT_EQ(text_at(s, l.window, row, l.country_col, 6), padded(l.category, 6));
    EXPECT_EQ(attr_at(s, l.window, row, l.city_col) != 0x0E, top + line - 1 == bar);
  }
}

// Each test runs its cases one after the other in one scenario per list: a look-up writes
// nothing, so every run opens the list afresh on the same files. Returns the beeps so far.
int fresh_run(const Scenario& s) {
  ACTION = 0;
  return s.beeps();
}

// Keys, then a text typed, then keys again and half a second's pause when a text was typed.
struct Move {
  const char* what;
  std::vector<int> before;
  std::string_view typed;
  std::vector<int> after;
  int bar;  // the record (by its place in the type) under the bar; the page starts with it,
            // or is the type's full last page when too few records follow it
};

TEST(CityLookUps, SearchesAndPagesStayWithinTheRecordType) {
  constexpr int kLastPagesTop = -1;
  // clang-format off
  const Move moves[] = {
      {"opening",                                         {},                     "",        {},           1},
      {"a city typed whole",                              {},                     "Chicago", {},           5},
      {"the first letters of a city",                     {},                     "Lo",      {},           9},
      {"a text between two cities",                       {},                     "Co",      {},           6},
      {"a text before the first city",                    {},                     "A",       {},           1},
      {"a text past the type's last city",                {},                     "Zz",      {},           kPerType},
      {"small letters sort after capitals",               {},                     "chicago", {},           kPerType},
      {"Backspace takes a letter back before the search", {},                     "Mi",      {kBackspace}, 10},
      {"a search after a move within the page",           {kDown, kDown},         "Be",      {},           2},
      {"Ctrl-PgDn",                                       {kCtrlPgDn},            "",        {},           kPerType},
      {"Ctrl-PgDn, then Down on the last line",           {kCtrlPgDn, kDown},     "",        {},           kPerType},
      {"Ctrl-PgDn, then Ctrl-PgUp",                       {kCtrlPgDn, kCtrlPgUp}, "",        {},           1},
      {"PgDn twice: the last page, the bar on its top",   {kPgDn, kPgDn},         "",        {},           kLastPagesTop},
      {"Up on the first line of the first page",          {kUp},                  "",        {},           1},
  };
  // clang-format on
  for (const List& l : kLists) {
    const int last_top = kPerType - l.lines + 1;
    Scenario s(every_type().in_folder());
    for (const Move& m : moves) {
      SCOPED_TRACE(std::string(l.name) + ": " + m.what);
      fresh_run(s);
      for (int k : m.before) s.keys({k});
      s.type(m.typed);
      for (int k : m.after) s.keys({k});
      if (!m.typed.empty()) s.pause(60);
      EXPECT_FALSE(s.run(l.procedure));
      const int bar = m.bar == kLastPagesTop ? last_top : m.bar;
      expect_page(s, l, std::min(bar, last_top), bar);
      EXPECT_EQ(rec::text(CIT::TYPE), l.category);
    }
  }
}

// Down and End move the bar within the page, PgDn moves the page: each empties what was typed,
// so the next letter starts a new search.
TEST(CityLookUps, AnArrowKeyEmptiesTheLocatorAlsoWithinThePage) {
  for (const List& l : kLists) {
    Scenario s(every_type().in_folder());
    for (const int move : {kDown, kEnd, kPgDn}) {
      SCOPED_TRACE(std::string(l.name) + " " + std::to_string(move));
      fresh_run(s);
      s.type("Bo").pause(60).keys({move});
      EXPECT_FALSE(s.run(l.procedure));
      EXPECT_EQ(text_at(s, l.window, 5, l.locator_col, 19), std::string(19, ' '));
      s.type("Bo").pause(60).keys({move}).type("D").pause(60);
      EXPECT_FALSE(s.run(l.procedure));
      EXPECT_EQ(text_at(s, l.window, 5, l.locator_col, 19), padded("D", 19));
      expect_page(s, l, std::min(6, kPerType - l.lines + 1), 6);  // Denver
    }
  }
}

struct ViewCase {
  const char* what;
  std::vector<int> keys;
  bool view_open;
  int top, bar;  // of the list, when the view is closed
  int beeps;
};

// Enter on the third line opens the view of Boston; the view closes back into the list.
TEST(CityLookUps, ViewsShowTheRecordRefuseInsAndDelAndWriteNothing) {
  const ViewCase cases[] = {
      {"Ins", {kIns}, false, 1, 1, 3},
      {"Del", {kDown, kDel}, false, 1, 2, 3},
      {"Enter opens the view", {kDown, kDown, kEnter}, true, 0, 0, 0},
      {"other keys in the view beep", {kDown, kDown, kEnter, 'x', kPgDn, kIns}, true, 0, 0, 3},
      {"Esc in the view: the list as it was", {kDown, kDown, kEnter, kEsc}, false, 1, 3, 0},
      {"Ctrl-Esc in the view: the list as it was",
       {kDown, kDown, kEnter, kCtrlEsc},
       false,
       1,
       3,
       0},
      {"Enter in the view: the page starts with the record",
       {kDown, kDown, kEnter, kEnter},
       false,
       3,
       3,
       0},
      {"Ctrl-Enter on the line and in the view",
       {kDown, kDown, kCtrlEnter, kCtrlEnter},
       false,
       3,
       3,
       0},
  };
  for (const List& l : kLists) {
    if (!l.view) continue;
    Scenario s(every_type().in_folder());
    const auto before = file_bytes(s.dir());
    for (const ViewCase& c : cases) {
      SCOPED_TRACE(std::string(l.name) + ": " + c.what);
      const int beeps = fresh_run(s);
      for (int k : c.keys) s.keys({k});
      EXPECT_FALSE(s.run(l.procedure));
      EXPECT_EQ(s.beeps() - beeps, c.beeps);
      EXPECT_EQ(attr_at(s, l.view_window, 5, l.view_city_col) == 0x30, c.view_open);
      if (c.view_open) {
        EXPECT_EQ(text_at(s, l.view_window, 5, l.view_city_col, 19), padded("Boston", 19));
      } else {
        expect_page(s, l, c.top, c.bar);
      }
      EXPECT_EQ(file_bytes(s.dir()), before) << "looking writes nothing";
    }
  }
}

// Called as a list's form would be: a view refuses to add or delete with three beeps, waiting
// for no key; a change shows the record and leaves with ACTION 0 or as it was.
TEST(CityLookUps, ViewsCalledWithEachAction) {
  const struct {
    std::int16_t action;
    std::vector<int> keys;
    std::int16_t after;
    int beeps;
  } cases[] = {
      {1, {}, 1, 3}, {3, {}, 3, 3}, {2, {kEnter}, 0, 0}, {2, {kEsc}, 2, 0}, {2, {'q', kEsc}, 2, 1},
  };
  for (const List& l : kLists) {
    if (!l.view) continue;
    Scenario s(every_type().in_folder());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(l.name) + " ACTION " + std::to_string(c.action));
      const int beeps = fresh_run(s);
      for (int k : c.keys) s.keys({k});
      ACTION = c.action;
      EXPECT_TRUE(s.run(l.view));
      EXPECT_EQ(ACTION, c.after);
      EXPECT_EQ(s.beeps() - beeps, c.beeps);
    }
  }
}

// What the panel of the hotel, restaurant and airport lists shows: the record read last by
// Enter, Del or a line scrolling into view; nothing after a page is built afresh.
struct PanelCase {
  const char* what;
  std::function<void(Scenario&)> script;
  int shown;  // the record in the panel (its place in the type); 0: none, the price at 0
};
struct Panel {
  std::string_view list;
  int city_col, desc_col, price_col;  // rows 17, 18 and 20 of the window; price 0: none
};
constexpr Panel kPanels[] = {
    {"CITY_HOTEL", 16, 5, 43},
    {"CITY_REST", 14, 5, 41},
    {"CITY_AIRPORT", 9, 5, 0},
};

TEST(CityLookUps, PanelsShowTheRecordReadLast) {
  const PanelCase cases[] = {
      {"the window opens", [](Scenario&) {}, 0},
      {"Enter on a line",
       [](Scenario& s) {
         s.keys({kDown, kDown, kEnter});
       },
       3},
      {"Ctrl-Enter on a line",
       [](Scenario& s) {
         s.keys({kDown, kCtrlEnter});
       },
       2},
      {"a move within the page",
       [](Scenario& s) {
         s.keys({kDown, kDown, kEnter, kDown, kHome});
       },
       3},
      {"PgDn",
       [](Scenario& s) {
         s.keys({kEnter, kPgDn});
       },
       0},
      {"a search", [](Scenario& s) { s.keys({kEnter}).type("Mi").pause(60); }, 0},
      {"Down on the last line",
       [](Scenario& s) {
         s.keys({kEnd, kDown});
       },
       10},
      {"Up on the first line",
       [](Scenario& s) {
         s.keys({kPgDn, kUp});
       },
       6},
      {"Ins",
       [](Scenario& s) {
         s.keys({kEnter, kIns});
       },
       0},
      {"Del on a line",
       [](Scenario& s) {
         s.keys({kDown, kDel});
       },
       2},
  };
  for (const Panel& p : kPanels) {
    const List& l = *std::find_if(std::begin(kLists), std::end(kLists),
                                  [&](const List& x) { return x.name == p.list; });
    Scenario s(every_type().in_folder());
    const auto before = file_bytes(s.dir());
    for (const PanelCase& c : cases) {
      SCOPED_TRACE(std::string(l.name) + ": " + c.what);
      const int beeps = fresh_run(s);
      c.script(s);
      EXPECT_FALSE(s.run(l.procedure));
      const std::string_view city = c.shown > 0 ? kCities[c.shown - 1] : "";
      EXPECT_EQ(text_at(s, l.window, 17, p.city_col, 19), padded(city, 19));
      EXPECT_EQ(text_at(s, l.window, 18, p.city_col, 19),
                padded(c.shown > 0 ? "Place in " + std::string(city) : "", 19));
      EXPECT_EQ(text_at(s, l.window, 20, p.desc_col, 60),
                padded(c.shown > 0 ? "About " + std::string(city) : "", 60));
      if (p.price_col > 0) {
        EXPECT_EQ(
            text_at(s, l.window, 18, p.price_col, 3),
            c.shown > 0 ? (city.size() < 10 ? "  " : " ") + std::to_string(city.size()) : "  0");
      }
      EXPECT_EQ(s.beeps(), beeps);
      EXPECT_EQ(file_bytes(s.dir()), before);
    }
  }
}

// A category without records (six of the eight in the shipped data) closes its list at once,
// without a beep or a message: also when the file holds records of every other type.
TEST(CityLookUps, AnEmptyCategoryReturnsAtOnceAndSilently) {
  static const CityFile all_but_hotels([] {
    std::vector<Place> places;
    for (std::string_view type : CIT::kRecordTypes)
      if (type != CIT::kHotel) places.push_back({.type = std::string(type), .city = "Oslo"});
    return places;
  }());
  Scenario empty;
  for (const List& l : kLists) {
    SCOPED_TRACE(l.name);
    EXPECT_TRUE(empty.run(l.procedure));
  }
  EXPECT_EQ(empty.beeps(), 0);
  Scenario s(all_but_hotels.in_folder());
  EXPECT_TRUE(s.run(CITY_HOTEL));
  EXPECT_EQ(s.beeps(), 0);
  EXPECT_TRUE(s.run(USER_TAB)) << "no notes yet";
}

}  // namespace
}  // namespace zt::test
