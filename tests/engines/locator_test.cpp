// The locator of the lists on small instances: a search starts from the lowest values of the
// key fields after the typed one, whatever record a move left in the buffer (with a fixed
// prefix, hidden key fields, a negative amount in the key), and the lists whose locator every
// other key empties, also the bar's own moves.
#include "engines/browse_engine.h"
#include "tests/support/files_on_screen.h"

namespace zt::test {
namespace {

using namespace key;

constexpr Origin kTopLeft{1, 1};
constexpr WindowSpec kWindow{.rows = 14, .cols = 60, .row = 1, .col = 1, .attr = 0x07};

// --- cities of one record type, state and country kept in the page table but not shown ---

constexpr BrowseColumn kCityColumns[] = {{.col = 3, .field = CIT::CITY}};
constexpr FieldRef kCityHiddenKeys[] = {CIT::STATE, CIT::COUNTRY};
constexpr BrowseSpec kCityList = {
    .file = FileId::CITY,
    .key = CIT::TYPE_KEY,
    .layout = {.window = kWindow},
    .locator = {.row = 2, .col = 3, .width = 19, .fills = CIT::CITY},
    .page = {.row = 3, .col = 2, .entries = 3, .bar_width = 30},
    .columns = kCityColumns,
    .hidden_keys = kCityHiddenKeys,
    .prefix = "A ",
};
void CITY_LIST() {
  run_browse(kCityList);
}
// The same list whose locator every key but typing empties.
constexpr BrowseSpec kEmptiedCityList = [] {
  BrowseSpec spec = kCityList;
  spec.locator.any_key_empties = true;
  return spec;
}();
void EMPTIED_CITY_LIST() {
  run_browse(kEmptiedCityList);
}

class CityLocator : public FilesOnScreenTest {
 protected:
  CityLocator() : FilesOnScreenTest({FileId::CITY}) {}
  void SetUp() override {
    FilesOnScreenTest::SetUp();
    const struct {
      const char *type, *city, *state, *country;
    } records[] = {
        {"A ", "Boston", "MA", "US"},  {"A ", "Boston", "GA", "US"},  {"A ", "Boston", "", ""},
        {"A ", "Bozeman", "MT", "US"}, {"A ", "Chicago", "IL", "US"}, {"A ", "Dallas", "TX", "US"},
        {"C ", "Boston", "", ""},      {"C ", "Zurich", "", "CH"},
    };
    for (const auto& r : records) {
      rec::clear(FileId::CITY, rec::Fill::kBlanks);
      rec::set_text(CIT::TYPE, r.type);
      rec::set_text(CIT::CITY, r.city);
      rec::set_text(CIT::STATE, r.state);
      rec::set_text(CIT::COUNTRY, r.country);
      ASSERT_EQ(data_file(FileId::CITY).add(), 0);
    }
  }
  // The city under the bar.
  std::string under_bar() {
    for (int r = 3; r <= 5; ++r)
      if (attr(kTopLeft, r, 3) != 0x07) return trim(text(kTopLeft, r, 3, 19));
    return "";
  }
  std::string locator() const { return trim(text(kTopLeft, 2, 3, 19)); }
  std::string first_line() const { return trim(text(kTopLeft, 3, 3, 19)); }
};

// Each case moves the list first, so the buffer holds another record's key fields when the
// search comes; the search still finds the first record of the typed name, the one with the
// blank state, and Enter (no form to call) leaves the record under the bar in the buffer.
TEST_F(CityLocator, ASearchFindsTheFirstRecordOfTheTypedNameWhateverTheLastMoveRead) {
  const struct {
    const char* what;
    std::vector<int> moves;
    std::string typed;
    std::string city, state;  // under the bar after the search
  } cases[] = {
      {"after nothing", {}, "Boston", "Boston", "  "},
      {"after a record scrolled in at the bottom", {kEnd, kDown, kDown}, "Boston", "Boston", "  "},
      {"after the last page", {kCtrlPgDn}, "Bos", "Boston", "  "},
      {"after a record scrolled in at the top", {kCtrlPgDn, kHome, kUp}, "Bost", "Boston", "  "},
      {"past the type's last name", {kDown}, "Zurich", "Dallas", "TX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.moves) keys({k});
    type(c.typed);
    pause(60);
    keys({kEnter});
    run(CITY_LIST);
    EXPECT_EQ(under_bar(), c.city);
    EXPECT_EQ(rec::text(CIT::TYPE), "A ");
    EXPECT_EQ(rec::text(CIT::CITY).substr(0, c.city.size()), c.city);
    EXPECT_EQ(rec::text(CIT::STATE), c.state);
  }
}

// Down within the page, Home, End and a refused key: the lists that ask for it empty the
// locator, so what is typed next starts a new text; the others keep it.
TEST_F(CityLocator, TheBarsOwnMovesEmptyTheLocatorOnlyWhereTheListAsksForIt) {
  const struct {
    int move;
    bool any_key_empties;
    std::string locator;  // after the move
    std::string found;    // after typing "z" and a pause
  } cases[] = {
      {kDown, true, "", "Dallas"}, {kDown, false, "Bo", "Bozeman"},
      {kEnd, true, "", "Dallas"},  {kEnd, false, "Bo", "Bozeman"},
      {kLeft, true, "", "Dallas"}, {kLeft, false, "Bo", "Bozeman"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.move) + (c.any_key_empties ? " empties" : " keeps"));
    const auto list = c.any_key_empties ? EMPTIED_CITY_LIST : CITY_LIST;
    type("Bo");
    pause(60);
    keys({c.move});
    run(list);
    EXPECT_EQ(locator(), c.locator);

    type("Bo");
    pause(60);
    keys({c.move});
    type("z");
    pause(60);
    run(list);
    EXPECT_EQ(under_bar(), c.found);
    EXPECT_EQ(locator(), c.any_key_empties ? "z" : "Boz");
  }
}

// --- airports by abbreviation, a price in the key after the abbreviation and description ---

constexpr BrowseColumn kAirportColumns[] = {
    {.col = 3, .field = CIT::RATING},
    {.col = 8, .width = 3, .field = CIT::PRICE, .picture = number_picture("ZZ0")},
};
constexpr FieldRef kAirportHiddenKeys[] = {CIT::BASE_DESC};
constexpr BrowseSpec kAirportList = {
    .file = FileId::CITY,
    .key = CIT::RATING_KEY,
    .layout = {.window = kWindow},
    .locator = {.row = 2, .col = 3, .width = 3, .fills = CIT::RATING},
    .page = {.row = 3, .col = 2, .entries = 3, .bar_width = 30},
    .columns = kAirportColumns,
    .hidden_keys = kAirportHiddenKeys,
};
void AIRPORT_LIST() {
  run_browse(kAirportList);
}

class AirportLocator : public FilesOnScreenTest {
 protected:
  AirportLocator() : FilesOnScreenTest({FileId::CITY}) {}
};

TEST_F(AirportLocator, ARecordWithANegativeAmountInTheKeyIsFoundFirst) {
  for (const auto& [rating, price] :
       {std::pair{"ATL", 0}, {"BOS", 10}, {"BOS", -5}, {"DEN", 0}, {"JFK", 0}, {"LAX", 0}}) {
    rec::clear(FileId::CITY, rec::Fill::kBlanks);
    rec::set_text(CIT::RATING, rating);
    rec::set_exact(CIT::PRICE, {price, 0});
    ASSERT_EQ(data_file(FileId::CITY).add(), 0);
  }
  type("BOS");
  pause(60);
  run(AIRPORT_LIST);
  EXPECT_EQ(text(kTopLeft, 3, 3, 8), "BOS   -5");
  EXPECT_EQ(text(kTopLeft, 4, 3, 8), "BOS   10");
}

}  // namespace
}  // namespace zt::test
