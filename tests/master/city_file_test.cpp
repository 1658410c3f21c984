// The city master file in a fresh run: every record type in city order, five lines an entry
// that scroll by an entry, the form's record type, price and date, and a record added here
// found at once by the travel guide's look-ups and the airport abbreviations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/form_engine.h"
#include "engines/work_variables.h"
#include "guide/guide.h"
#include "master/master.h"
#include "services/terminal/keys.h"
#include "tests/master/master_records.h"
#include "utilities/abbrev.h"

namespace zt::test {
namespace {

using namespace key;

// Entry e (from 1) of the list starts at window row 3 + 5 (e - 1); its second line holds the
// city from column 3.
int entry_row(int entry) {
  return 3 + 5 * (entry - 1);
}
std::string type_of_entry(const Scenario& s, int entry) {
  return text_at(s, kCityList, entry_row(entry), 3, 2);
}
std::string city_of_entry(const Scenario& s, int entry) {
  return trimmed(text_at(s, kCityList, entry_row(entry) + 1, 3, 19));
}
// The entry under the bar, read from the colours of its five lines; 0 when none.
int bar_entry(const Scenario& s) {
  int found = 0;
  for (int entry = 1; entry <= 4; ++entry) {
    bool lit = true;
    for (int line = 0; line < 5; ++line)
      lit = lit && attr_at(s, kCityList, entry_row(entry) + line, 2) != 0x0E &&
            attr_at(s, kCityList, entry_row(entry) + line, 63) != 0x0E;
    if (lit) found = entry;
  }
  return found;
}

std::string form_message(const Scenario& s) {
  return text_at(s, kCityForm, 3, 24, kMessageWidth);
}

// A record typed into the form from RECORD TYPE to DESC 3, Enter after each field that does
// not complete by itself; the price completes at its third digit only.
struct Typed {
  std::string type, city, state, country, base_desc, rating, price, date, desc1;
};
void type_record(Scenario& s, const Typed& t) {
  s.type(t.type);
  if (t.type.size() < 2) s.keys({kEnter});
  s.type(t.city).keys({kEnter});
  s.type(t.state);
  if (t.state.size() < 2) s.keys({kEnter});
  s.type(t.country);
  if (t.country.size() < 6) s.keys({kEnter});
  s.type(t.base_desc).keys({kEnter});
  s.type(t.rating).keys({kEnter});
  s.type(t.price);
  if (t.price.size() < 3) s.keys({kEnter});
  s.type(t.date).keys({kEnter});
  s.type(t.desc1).keys({kEnter, kEnter, kEnter});
}

const CityFile& small_guide() {
  static const CityFile file({
      {"C ", "Boston", "MA", "USA", "Massachusetts", "", 180, "Population 675,647"},
      {"H ", "Chicago", "IL", "USA", "Lakeside Inns", "3*", 99, "On the Magnificent Mile"},
      {"A ", "Chicago", "IL", "USA", "O'Hare Intl", "ORD", 0, "O'Hare International"},
  });
  return file;
}

// What the guide reads is what this file holds: each record added here is listed at once by
// the look-up of its type, in the same run.
TEST(CityFile, ARecordAddedHereIsFoundByTheGuideInTheSameRun) {
  struct Case {
    const char* what;
    Typed typed;
    void (*look_up)();
    std::vector<int> look_up_keys;
    std::string shown;  // somewhere on the look-up's screen
  };
  const Case cases[] = {
      {"a hotel in Boston",
       {"H", "Boston", "MA", "USA", "Harbor Hotels", "4*", "250", "7/04/95", "Rowes Wharf"},
       CITY_HOTEL,
       {kEnter},
       "Rowes Wharf"},
      {"its line in the hotel list",
       {"H", "Boston", "MA", "USA", "Harbor Hotels", "4*", "250", "7/04/95", "Rowes Wharf"},
       CITY_HOTEL,
       {},
       "Boston              MA USA    Harbor Hotels       4*   250"},
      {"an airport, by its city",
       {"A", "Boston", "MA", "USA", "Logan Intl", "BOS", "0", "", "Logan International"},
       CITY_AIRPORT,
       {kEnter},
       "Logan International"},
      {"an airport, by its abbreviation",
       {"A", "Boston", "MA", "USA", "Logan Intl", "BOS", "0", "", "Logan International"},
       ABBREV,
       {},
       "Logan International"},
      {"a restaurant with its rating date",
       {"R", "Boston", "MA", "USA", "Seafood", "***", "45", "2/28/95", "Oysters"},
       CITY_REST,
       {kEnter},
       " 2/28/95"},
      {"a state",
       {"SR", "Massachusetts", "MA", "USA", "Boston", "EST", "0", "", "The Bay State"},
       STATE,
       {kEnter},
       "The Bay State"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(small_guide().in_folder());
    ACTION = 0;
    s.keys({kIns});
    type_record(s, c.typed);
    s.keys({kEsc});
    EXPECT_TRUE(s.run(FACT_NIX)) << s.screen_text();
    EXPECT_EQ(rec::file(FileId::CITY).count(), 4);
    ACTION = 0;
    for (int k : c.look_up_keys) s.keys({k});
    EXPECT_FALSE(s.run(c.look_up));
    EXPECT_TRUE(s.shows(c.shown)) << s.screen_text();
  }
}

// After the add the list is rebuilt on the new record, under the bar, among the city's others.
TEST(CityFile, TheAddedRecordStandsUnderTheBarAmongItsCitysRecords) {
  Scenario s(small_guide().in_folder());
  ACTION = 0;
  s.keys({kIns});
  type_record(s, {"H", "Boston", "MA", "USA", "Harbor Hotels", "4*", "250", "7/04/95", "Rowes"});
  EXPECT_FALSE(s.run(FACT_NIX));
  // The page starts with the new record unless fewer than four follow it: it ends with the
  // file's last record then.
  EXPECT_EQ(type_of_entry(s, 1), "C ");
  EXPECT_EQ(type_of_entry(s, 2), "H ");
  EXPECT_EQ(city_of_entry(s, 2), "Boston");
  EXPECT_EQ(bar_entry(s), 2);
  EXPECT_EQ(text_at(s, kCityList, entry_row(2) + 1, 23, 39),
            "Harbor Hotels       MA USA 4*   7/04/95");
  EXPECT_EQ(trimmed(text_at(s, kCityList, entry_row(2) + 2, 3, 60)), "Rowes");
}

// New York's general record, its hotels, its airport and the state of the same name stand one
// after the other, by type within the city; the locator ignores case.
TEST(CityFile, TheRecordsOfOneCityStandTogether) {
  const CityFile file({
      {"C ", "Newark", "NJ", "USA"},
      {"H ", "New York", "NY", "USA", "Midtown Suites"},
      {"SR", "New York", "NY", "USA", "Albany"},
      {"C ", "Boston", "MA", "USA"},
      {"C ", "New York", "NY", "USA"},
      {"A ", "New York", "NY", "USA", "Kennedy Intl", "JFK"},
      {"H ", "New York", "NY", "USA", "Battery Inn"},
  });
  Scenario s(file.in_folder());
  ACTION = 0;
  s.type("new york").pause(60);
  EXPECT_FALSE(s.run(FACT_NIX));
  std::vector<std::string> seen;
  for (int e = 1; e <= 4; ++e) seen.push_back(type_of_entry(s, e) + " " + city_of_entry(s, e));
  EXPECT_EQ(seen,
            (std::vector<std::string>{"A  New York", "C  New York", "H  New York", "H  New York"}));
  EXPECT_EQ(bar_entry(s), 1);
  ACTION = 0;
  s.type("new york").pause(60).keys({kEnd, kDown, kDown});
  EXPECT_FALSE(s.run(FACT_NIX));
  EXPECT_EQ(type_of_entry(s, 3) + " " + city_of_entry(s, 3), "SR New York");
  EXPECT_EQ(type_of_entry(s, 4) + " " + city_of_entry(s, 4), "C  Newark");
}

// An entry is five lines: a move past the page's edge scrolls the list by one entry.
TEST(CityFile, FiveLineEntriesScrollByAnEntry) {
  std::vector<Place> places;
  for (const char* city : {"Austin", "Boston", "Chicago", "Denver", "El Paso", "Fresno"})
    places.push_back({.type = "C ", .city = city, .desc3 = std::string("Last line of ") + city});
  const CityFile file(places);
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::vector<std::string> cities;  // the four entries
    int bar;
  };
  const Case cases[] = {
      {"opening", {}, {"Austin", "Boston", "Chicago", "Denver"}, 1},
      {"Down within the page", {kDown, kDown, kDown}, {"Austin", "Boston", "Chicago", "Denver"}, 4},
      {"Down past the page", {kEnd, kDown}, {"Boston", "Chicago", "Denver", "El Paso"}, 4},
      {"twice past", {kEnd, kDown, kDown}, {"Chicago", "Denver", "El Paso", "Fresno"}, 4},
      {"Down on the last record",
       {kCtrlPgDn, kDown},
       {"Chicago", "Denver", "El Paso", "Fresno"},
       4},
      {"Up past the top", {kCtrlPgDn, kHome, kUp}, {"Boston", "Chicago", "Denver", "El Paso"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(file.in_folder());
    ACTION = 0;
    for (int k : c.keys) s.keys({k});
    EXPECT_FALSE(s.run(FACT_NIX));
    std::vector<std::string> cities;
    for (int e = 1; e <= 4; ++e) cities.push_back(city_of_entry(s, e));
    EXPECT_EQ(cities, c.cities);
    EXPECT_EQ(bar_entry(s), c.bar);
    // Each entry's last line belongs to its own record.
    for (int e = 1; e <= 4; ++e)
      EXPECT_EQ(trimmed(text_at(s, kCityList, entry_row(e) + 4, 3, 60)),
                "Last line of " + c.cities[static_cast<std::size_t>(e - 1)]);
  }
}

// Any two characters are a record type; one no list of the guide reads is saved as well, and
// the message line says so before it is. A Ctrl-Enter pass stops in CITY to show it; the next
// Ctrl-Enter saves.
TEST(CityForm, ATypeTheGuideDoesNotReadIsSavedAfterAWarning) {
  constexpr std::string_view kWarning = "TYPE NOT IN THE TRAVEL GUIDE";
  struct Case {
    const char* what;
    std::function<void(Scenario&)> keys;
    std::string_view message;
    int records;
  };
  // clang-format off
  const Case cases[] = {
      {"a code of the guide",          [](Scenario& s) { s.type("H"); s.keys({kEnter}); },    kMessageAdd, 3},
      {"a code of no list",            [](Scenario& s) { s.type("X"); s.keys({kEnter}); },    kWarning,    3},
      {"two letters of no list",       [](Scenario& s) { s.type("hx"); },                     kWarning,    3},
      {"a blank code",                 [](Scenario& s) { s.keys({kEnter}); },                 kWarning,    3},
      {"the warning lasts one field",  [](Scenario& s) { s.type("X"); s.keys({kEnter}); s.type("Boston"); s.keys({kEnter}); },
                                                                                              kMessageAdd, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(small_guide().in_folder());
    ACTION = 0;
    s.keys({kIns});
    c.keys(s);
    EXPECT_FALSE(s.run(FACT_NIX));
    EXPECT_EQ(rec::file(FileId::CITY).count(), c.records);
    if (c.records == 3) {
      EXPECT_EQ(form_message(s), zt::centred(c.message, kMessageWidth));
    }
    EXPECT_EQ(s.beeps(), 0);
  }
  // The record of no list is in the file with its type as typed.
  Scenario s(small_guide().in_folder());
  ACTION = 0;
  s.keys({kIns});
  type_record(s, {"zz", "Boston", "", "", "", "", "", "", "Kept"});
  EXPECT_FALSE(s.run(FACT_NIX));
  EXPECT_EQ(type_of_entry(s, bar_entry(s)), "ZZ");
  ACTION = 0;
  EXPECT_FALSE(s.run(CITY_GENERAL));
  EXPECT_FALSE(s.shows("Kept"));
}

// Ctrl-Enter saves at once, but not past the warning: the pass stops in CITY to show it, and the
// next Ctrl-Enter saves.
TEST(CityForm, CtrlEnterStopsOnceToShowTheWarning) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string stored_type;
  };
  const Case cases[] = {
      {"a code of the guide", {kEnter, 'H', kCtrlEnter}, "H "},
      {"a code of no list: the pass stops", {kEnter, 'Q', kCtrlEnter}, "C "},
      {"Ctrl-Enter again saves", {kEnter, 'Q', kCtrlEnter, kCtrlEnter}, "Q "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(small_guide().in_folder());
    ACTION = 0;
    for (int k : c.keys) s.keys({k});
    EXPECT_FALSE(s.run(FACT_NIX));
    ASSERT_TRUE(rec::get_by_pointer(FileId::CITY, 1));
    EXPECT_EQ(rec::text(CIT::TYPE), c.stored_type);
    EXPECT_EQ(rec::text(CIT::CITY), rec::padded(CIT::CITY, "Boston"));
  }
}

// The price lies between 0 and 999; the rating date is a real date or none.
TEST(CityForm, PriceAndRatingDate) {
  struct Case {
    std::string price, date;
    bool saved;
  };
  const Case cases[] = {
      {"0", "", true},         {"999", "12/31/99", true}, {"-1", "", false},
      {"45", "2/29/96", true}, {"45", "2/29/95", false},  {"45", "13/01/95", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price + " " + c.date);
    Scenario s(small_guide().in_folder());
    ACTION = 0;
    s.keys({kIns});
    type_record(s, {"R", "Boston", "MA", "USA", "Seafood", "***", c.price, c.date, "Oysters"});
    EXPECT_FALSE(s.run(FACT_NIX));
    EXPECT_EQ(rec::file(FileId::CITY).count(), c.saved ? 4 : 3);
    EXPECT_EQ(s.beeps() > 0, !c.saved);
  }
}

// F1 shows the topic of the field or of the screen; the Mileage File's list has none.
TEST(MasterHelp, EachScreenAndFieldShowsItsTopic) {
  const MileageFile pairs(1, [](int) {
    return Pair{"BOSTON", "MA", "USA", "BOS", "NEW YORK", "NY", "USA", "JFK", 187};
  });
  struct Case {
    const char* what;
    void (*procedure)();
    std::vector<int> keys;  // up to F1 and what is pressed in the help window
    std::string_view shown;
  };
  // clang-format off
  const Case cases[] = {
      {"the city file",         FACT_NIX,    {kF1},                                                         "Help: TABLE"},
      {"its types, at the end", FACT_NIX,    {kF1, kEnd},                                                   "SR state or province, NR country."},
      {"a field without topic", FACT_NIX,    {kIns, 'H', kEnter, 'B', kEnter, 'M', 'A', kEnter, kF1, kEnd}, "TYPE NOT IN THE TRAVEL GUIDE"},
      {"the city",              FACT_NIX,    {kIns, 'H', kEnter, kF1},                                      "the guide finds a name only with"},
      {"the country",           FACT_NIX,    {kIns, 'H', kEnter, 'B', kEnter, kEnter, kF1},                 "the country takes up to six characters"},
      {"the mileage file",      MILEAGE_TAB, {kF1},                                                         "No help is available"},
      {"a mileage state",       MILEAGE_TAB, {kIns, 'B', kEnter, kF1},                                      "Help: STATE"},
      {"a mileage country",     MILEAGE_TAB, {kIns, 'B', kEnter, 'M', 'A', kF1},                            "Help: COUNTRY"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(pairs.in_folder(&small_guide()));
    ACTION = 0;
    for (int k : c.keys) s.keys({k});
    EXPECT_FALSE(s.run(c.procedure));
    EXPECT_TRUE(s.shows(c.shown)) << s.screen_text();
  }
}

}  // namespace
}  // namespace zt::test
