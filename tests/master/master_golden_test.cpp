// Golden screens of the four master windows, as text and colours: the city file with its
// five-line entries, its form, the mileage file with its count of pairs, and its form.
#include <gtest/gtest.h>

#include "engines/work_variables.h"
#include "master/master.h"
#include "services/terminal/keys.h"
#include "tests/master/master_records.h"
#include "tests/support/golden.h"

namespace zt::test {
namespace {

using namespace key;

// Draws each master window from the same small pair of files and compares the console with a
// stored golden screen of that name. Each round gets its own folder and its own queue of keys, and
// the comparison comes after the run, while the window is still open.
TEST(MasterGolden, EveryWindow) {
  const CityFile guide({
      {"C ", "Boston", "MA", "USA", "Massachusetts", "", 180, "Population 675,647",
       "Capital of Massachusetts", "Time zone America/New_York (EST)"},
      {"H ", "Boston", "MA", "USA", "Harbor Hotels", "4*", 250, "Rowes Wharf, on the water",
       "Valet parking", "Ten minutes from the airport"},
      {.type = "R ",
       .city = "Boston",
       .state = "MA",
       .country = "USA",
       .base_desc = "Seafood",
       .rating = "***",
       .price = 45,
       .desc1 = "Oysters and chowder",
       .rating_date = 10'000},
      {"SR", "Massachusetts", "MA", "USA", "Boston", "EST", 0,
       "Massachusetts; time zone America/New_York (EST, UTC-5)"},
      {"A ", "Zürich", "", "CHE", "Zürich Airport", "ZRH", 0, "Zürich Airport"},
  });
  // The count must match the array below: the builder asks for pairs 0, 1 and 2, which keeps the
  // index in range.
  const MileageFile pairs(3, [](int i) {
    const Pair all[] = {
        {"BOSTON", "MA", "USA", "BOS", "NEW YORK", "NY", "USA", "JFK", 187},
        {"CHICAGO", "IL", "USA", "ORD", "LOS ANGELES", "CA", "USA", "LAX", 1745},
        {"LONDON", "", "GBR", "LHR", "SYDNEY", "NS", "AUS", "SYD", 10573},
    };
    // Returned by value, so the pair outlives the local array.
    return all[i];
  });
  struct Golden {
    const char* name;
    void (*procedure)();
    std::vector<int> keys;
  };
  // Down moves the bar off the first record, so the lists show it on their second entry; in the
  // city file that is the Boston hotel, as types sort within a city: C, H, R. Enter then opens the
  // form on that record.
  const Golden screens[] = {
      {"master_fact_nix", FACT_NIX, {kDown}},
      {"master_nix_maint", FACT_NIX, {kDown, kEnter}},
      {"master_mileage_tab", MILEAGE_TAB, {kDown}},
      {"master_mileage_form", MILEAGE_TAB, {kDown, kEnter}},
  };
  for (const Golden& g : screens) {
    SCOPED_TRACE(g.name);
    // Passing the guide puts CITY.DAT in the folder beside MILEAGE.DAT, so either procedure finds
    // its file.
    Scenario s(pairs.in_folder(&guide));
    // ACTION is shared by all runs in the process, so it is reset before each.
    ACTION = 0;
    for (int k : g.keys) s.keys({k});
    // False means the keys ran out before the procedure was left; an Esc at the end would close
    // the window and give true.
    EXPECT_FALSE(s.run(g.procedure));
    EXPECT_TRUE(matches_golden(s.console(), g.name));
  }
}

}  // namespace
}  // namespace zt::test
