// The city listing from its prompt to the printed file: every record of the chosen city but the
// state and country records, in key order with its category label, byte for byte against
// listings laid out by hand from the band table (tests/golden/listings); and the prompt's
// ways out, which print nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engines/work_variables.h"
#include "guide/guide.h"
#include "services/terminal/keys.h"
#include "support/file_contents.h"
#include "tests/guide/guide_records.h"

namespace zt::test {
namespace {

using namespace key;
namespace fs = std::filesystem;

constexpr Corner kPrompt = centred(6, 33);

// Reports print to the ports of the working directory: the scenario's, while it runs.
class InScenarioDirectory {
 public:
  explicit InScenarioDirectory(const Scenario& s) : previous_(fs::current_path()) {
    fs::current_path(s.dir());
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
  }
  ~InScenarioDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

// Boston in most categories, in the order the records were added; a state and a country of
// the same name, the name in capitals, and other cities, none of which the listing prints.
const CityFile& boston() {
  static const CityFile file({
      {"C ", "Boston", "MA", "USA", "Massachusetts", "", 180, "Population 675,647",
       "Capital of Massachusetts", "Time zone America/New_York (EST)"},
      {"H ", "Boston", "MA", "USA", "Harbor Hotels", "4*", 250, "Rowes Wharf, on the water"},
      {"H ", "Boston", "MA", "USA", "Back Bay Inns", "3*", 99, "Near Copley Square"},
      {"B ", "Boston", "MA", "USA", "WBUR", "", 0, "WBUR 90.9 FM, news", "WGBH 89.7 FM, classical",
       "WEEI 93.7 FM, sports"},
      {"SR", "Boston", "BO", "USA", "Boston City", "EST", 0, "A state of the same name"},
      {"A ", "Boston", "MA", "USA", "Logan Intl Airport", "BOS", 0, "Logan International Airport",
       "ICAO KBOS"},
      {.type = "R ",
       .city = "Boston",
       .state = "MA",
       .country = "USA",
       .base_desc = "Seafood",
       .rating = "***",
       .price = 45,
       .desc1 = "Oysters and chowder",
       .rating_date = 10'000},
      {"CR", "Boston", "MA", "USA", "", "", 0, "Fidelity Investments", "General Electric",
       "State Street"},
      {"TD", "Boston", "MA", "USA", "Fenway Park", "", 0, "Baseball from April to October"},
      {"E ", "Boston", "MA", "USA", "", "", 0, "Boston University", "Northeastern University",
       "Suffolk University"},
      {"C ", "BOSTON", "MA", "USA", "In capitals", "", 0, "Never printed"},
      {"C ", "Boston", "GA", "USA", "Georgia", "", 0, "A small town in Thomas County"},
      {"NR", "Boston", "", "BOS", "Boston City", "", 0, "A country of the same name"},
      {"C ", "Bostonia", "CA", "USA", "California", "", 0, "Never printed"},
      {"A ", "Chicago", "IL", "USA", "O'Hare Intl", "ORD", 0, "Never printed"},
  });
  return file;
}

std::string bottom_row(const Scenario& s) {
  std::string row = trimmed(s.text(25, 1, 80));
  return row.erase(0, row.find_first_not_of(' '));
}

struct Case {
  const char* what;
  std::function<void(Scenario&)> keys;
  const char* listing;  // the expected file; null: nothing printed
  std::string bottom_row;
  bool returns = true;  // false: still waiting at the prompt
  int beeps = 0;
};

TEST(CityListing, PrintsTheChosenCityOrNothing) {
  const Case cases[] = {
      {"the city typed and Enter", [](Scenario& s) { s.type("Boston").keys({kEnter}); },
       "city_listing_boston.txt", "Printed to LPT1 (LPT1.PRN)"},
      {"Ctrl-Enter at the prompt", [](Scenario& s) { s.type(" Boston").keys({kCtrlEnter}); },
       "city_listing_boston.txt", "Printed to LPT1 (LPT1.PRN)"},
      {"Ctrl-Esc while printing",
       [](Scenario& s) {
         s.type("Boston").keys({kEnter, kCtrlEsc});
       },
       "city_listing_stopped.txt", "Stopped printing to LPT1 (LPT1.PRN)"},
      {"Esc at the prompt", [](Scenario& s) { s.type("Boston").keys({kEsc}); }, nullptr, ""},
      {"Ctrl-Esc at the prompt", [](Scenario& s) { s.type("Boston").keys({kCtrlEsc}); }, nullptr,
       ""},
      {"the city in small letters", [](Scenario& s) { s.type("boston").keys({kEnter}); }, nullptr,
       "No records of boston to print"},
      {"a blank city",
       [](Scenario& s) {
         s.keys({kEnter, kCtrlEnter});
       },
       nullptr, "", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(boston().in_folder());
    InScenarioDirectory here(s);
    rec::clear(FileId::CITY, rec::Fill::kBlanks);
    rec::set_text(CIT::CITY, "left by a look-up");
    c.keys(s);
    EXPECT_EQ(s.run(CITY_RPT), c.returns);
    EXPECT_EQ(s.beeps(), c.beeps);
    if (c.listing) {
      EXPECT_EQ(read_all("LPT1.PRN"), read_all(fs::path(ZT_LISTINGS_DIR) / c.listing));
    } else {
      EXPECT_FALSE(fs::exists("LPT1.PRN"));
    }
    s.screen().present();  // as the menu's next wait does: the bottom row's note shows
    EXPECT_EQ(bottom_row(s), c.bottom_row);
    EXPECT_EQ(rec::text(CIT::CITY), "left by a look-up  ") << "the buffer as it was";
  }
}

// The city typed is offered again the next time; leaving with Esc keeps the one before.
TEST(CityListing, ThePromptOffersTheLastCityChosen) {
  Scenario s(boston().in_folder());
  InScenarioDirectory here(s);
  s.type("Boston").keys({kEnter});
  ASSERT_TRUE(s.run(CITY_RPT));
  s.keys({kEnd}).type(" GA").keys({kEsc});
  ASSERT_TRUE(s.run(CITY_RPT));
  EXPECT_EQ(CHOSEN_CITY, "Boston             ");
  EXPECT_FALSE(s.run(CITY_RPT));
  EXPECT_EQ(text_at(s, kPrompt, 2, 7, 20), "CHOOSE CITY TO PRINT");
  EXPECT_EQ(text_at(s, kPrompt, 4, 8, 19), "Boston             ");
}

}  // namespace
}  // namespace zt::test
