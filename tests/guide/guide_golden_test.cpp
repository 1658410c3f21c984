// Golden screens of the travel guide's windows, as text and colours: a list of each kind, the
// three panels, the views, the notes look-up, list and form, and the city prompt.
#include <gtest/gtest.h>

#include "guide/guide.h"
#include "services/terminal/keys.h"
#include "tests/guide/guide_records.h"
#include "tests/support/golden.h"

namespace zt::test {
namespace {

using namespace key;

// Built on the first call and kept until the program ends, so the twelve screens share one
// CITY.DAT. Each scenario gets its own copy of it, and nothing a window writes can reach the next
// screen.
const CityFile& guide() {
  // The braces follow the member order of Place. The restaurant names its members because
  // rating_date comes after desc2 and desc3, which it leaves blank.
  static const CityFile file({
      {"C ", "Boston", "MA", "USA", "Massachusetts", "", 180, "Population 675,647",
       "Capital of Massachusetts", "Time zone America/New_York (EST)"},
      {"C ", "Zürich", "", "CHE", "Zurich", "", 250, "Population 436,332"},
      {"H ", "Boston", "MA", "USA", "Harbor Hotels", "4*", 250, "Rowes Wharf, on the water",
       "Valet parking", "Ten minutes from the airport"},
      {"H ", "Chicago", "IL", "USA", "Lakeside Inns", "3*", 99, "On the Magnificent Mile"},
      {.type = "R ",
       .city = "Boston",
       .state = "MA",
       .country = "USA",
       .base_desc = "Seafood",
       .rating = "***",
       .price = 45,
       .desc1 = "Oysters and chowder",
       .rating_date = 10'000},
      {"A ", "Boston", "MA", "USA", "Logan Intl Airport", "BOS", 0, "Logan International Airport",
       "ICAO KBOS; 42.3643 N, 71.0052 W; elevation 20 ft",
       "Large airport in Boston, Massachusetts"},
      {"A ", "Zürich", "", "CHE", "Zürich Airport", "ZRH", 0, "Zürich Airport"},
      {"SR", "Massachusetts", "MA", "USA", "Boston", "EST", 0,
       "Massachusetts; time zone America/New_York (EST, UTC-5)"},
      {"SR", "Ontario", "ON", "CAN", "Toronto", "EST", 0, "Ontario"},
      {"NR", "Switzerland", "CH", "CHE", "Bern", "", 0, "Switzerland; Europe; calling code +41",
       "Currency Swiss Franc (CHF)", "Languages German, French, Italian"},
  });
  return file;
}

struct Golden {
  const char* name;
  void (*procedure)();
  // Queued before the procedure starts; an empty list captures the window as it opens.
  std::vector<int> keys;
};

TEST(GuideGolden, EveryKindOfWindow) {
  // In guide_usr_from the first Enter picks the notes record and the next three pass over city,
  // state and country, so Down is pressed in the notes.
  const Golden screens[] = {
      {"guide_city_general", CITY_GENERAL, {kDown}},
      {"guide_cty_general", CITY_GENERAL, {kEnter}},
      {"guide_city_hotel", CITY_HOTEL, {kEnter}},
      {"guide_city_rest", CITY_REST, {kEnter}},
      {"guide_city_airport", CITY_AIRPORT, {kDown, kEnter}},
      {"guide_state_inq", STATE, {kEnter}},
      {"guide_country", COUNTRY, {}},
      {"guide_country_inq", COUNTRY, {kEnter}},
      {"guide_user_tab", USER_TAB, {kEnter}},
      {"guide_usr_city_tab", USR_CITY_TAB, {}},
      {"guide_usr_from", USR_CITY_TAB, {kEnter, kEnter, kEnter, kEnter, kDown}},
      {"guide_choose_city", CHOOSE_CITY, {}},
  };
  for (const Golden& g : screens) {
    SCOPED_TRACE(g.name);
    // The argument is evaluated before the Scenario is constructed, so guide() has finished
    // building its file when the scenario starts.
    Scenario s(guide().in_folder());
    // memo_of pads each line to 60 characters, so "Last line" is the eighth and starts at offset
    // 420.
    add_notes("BOSTON", "MA", "USA",
              memo_of({"Logan is 20 minutes by taxi", "", "   Ask for a harbour view", "", "", "",
                       "", "Last line"}));
    add_notes("ZURICH", "", "CHE");
    for (int k : g.keys) s.keys({k});
    // No case presses Esc, so the keys run out with the window still open and its screen is there
    // to compare.
    EXPECT_FALSE(s.run(g.procedure));
    EXPECT_TRUE(matches_golden(s.console(), g.name));
  }
}

}  // namespace
}  // namespace zt::test
