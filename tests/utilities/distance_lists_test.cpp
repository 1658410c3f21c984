// The distance lists and the airport look-up on a headless screen: the computed columns, the
// From:/To: entries that reposition the list, the unique abbreviation pair, and airports only.
#include <gtest/gtest.h>

#include "data/city_record_types.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tests/members/member_records.h"
#include "tests/support/scenario.h"
#include "utilities/abbrev.h"
#include "utilities/distances.h"

namespace zt {
namespace {

using test::add_pair;
using test::add_place;
using test::Scenario;

// The distance window is 16 x 80; a pair's first line is row 8 + 2 x (its place - 1).
std::string on_pair_line(const Scenario& s, int pair, int line, int col, int width) {
  // Each pair takes two lines, so line is 0 or 1. The first pair starts on row 8 and the fourth on
  // row 14, which puts the fourth pair's second line on row 15 of the 16-row window.
  const auto at = test::in_window(16, 80, 8 + 2 * (pair - 1) + line, col);
  return s.text(at.row, at.col, width);
}
// Both entries share row 5. The tests read From: at column 9 and To: at column 35.
std::string entry(const Scenario& s, int col, int width) {
  const auto at = test::in_window(16, 80, 5, col);
  return s.text(at.row, at.col, width);
}

TEST(CityDistances, EachLineShowsMilesKilometresAndFlightTime) {
  Scenario s;
  ASSERT_EQ(add_pair({"ATLANTA", "ATL", "BOSTON", "BOS", 1000, "GA", "MA"}), 0);
  ASSERT_EQ(add_pair({"ATLANTA", "ATL", "CHICAGO", "ORD", 250, "GA", "IL"}), 0);
  ASSERT_EQ(add_pair({"ATLANTA", "ATL", "DECATUR", "DCU", 0, "GA", "GA"}), 0);
  // No keys are scripted, so the run stops with the list still open and gives false. It gives true
  // once the procedure itself has returned, as after Esc or a pick.
  EXPECT_FALSE(s.run(CITY_DIS));
  const struct {
    int pair;
    std::string_view miles, kilometres, time;
  } lines[] = {
      {1, " 1,000", " 1,609", " 2:43"},
      {2, "   250", "   402", " 1:03"},
      {3, "     0", "     0", " 0:30"},
  };
  // Time is 30 minutes plus 0.133 a mile, the fraction dropped: 250 miles make 63.25 minutes,
  // shown as 1:03. Kilometres are miles x 1.609 rounded to the nearest, so 402.25 shows as 402.
  for (const auto& l : lines) {
    EXPECT_EQ(on_pair_line(s, l.pair, 0, 58, 6), l.miles) << l.pair;
    EXPECT_EQ(on_pair_line(s, l.pair, 0, 66, 6), l.kilometres) << l.pair;
    EXPECT_EQ(on_pair_line(s, l.pair, 0, 74, 5), l.time) << l.pair;
  }
  // The 26 columns are the city padded to 19, a blank, the state in two, a blank and the country
  // in three.
  EXPECT_EQ(on_pair_line(s, 1, 0, 3, 26), "ATLANTA             GA USA");
  EXPECT_EQ(on_pair_line(s, 1, 0, 31, 26), "BOSTON              MA USA");
  EXPECT_EQ(on_pair_line(s, 1, 1, 3, 3), "ATL");
  EXPECT_EQ(on_pair_line(s, 1, 1, 31, 3), "BOS");
  // Only three pairs are on file, so the fourth place on the page must stay blank.
  EXPECT_EQ(on_pair_line(s, 4, 0, 3, 19), std::string(19, ' '));
}

// More pairs than a page on either side of CHICAGO, so that a found pair starts the page.
void add_pairs_around_chicago() {
  // The pairs are added in the order the city list shows them, and the tests count on their
  // places: CHICAGO holds the third and fourth, DALLAS the fifth. Six pairs run from the first
  // CHICAGO to the end, enough to fill a page of four from there.
  add_pair({"ATLANTA", "ATL", "DENVER", "DEN", 1199});
  add_pair({"BOSTON", "BOS", "DENVER", "DEN", 1754});
  add_pair({"CHICAGO", "ORD", "DENVER", "DEN", 888});
  add_pair({"CHICAGO", "ORD", "MIAMI", "MIA", 1197});
  add_pair({"DALLAS", "DFW", "MIAMI", "MIA", 1121});
  add_pair({"DENVER", "DEN", "MIAMI", "MIA", 1709});
  add_pair({"EL PASO", "ELP", "MIAMI", "MIA", 1673});
  add_pair({"FRESNO", "FAT", "MIAMI", "MIA", 2311});
}

TEST(CityDistances, SmallLettersInFromFindTheCityAndTheCursorGoesToTo) {
  Scenario s;
  add_pairs_around_chicago();
  s.type("chicago").keys({key::kEnter});
  EXPECT_FALSE(s.run(CITY_DIS));
  EXPECT_EQ(entry(s, 9, 19), "CHICAGO            ");
  EXPECT_EQ(on_pair_line(s, 1, 0, 3, 7), "CHICAGO");
  EXPECT_EQ(on_pair_line(s, 1, 0, 31, 6), "DENVER");
  EXPECT_EQ(on_pair_line(s, 3, 0, 3, 6), "DALLAS");  // the rest of the file follows
  const auto to = test::in_window(16, 80, 5, 35);
  EXPECT_EQ(screen_cursor(s.console().shown()),
            "cursor " + std::to_string(to.row) + "," + std::to_string(to.col) + " on\n");
}

TEST(CityDistances, ToRepositionsWithinTheCityAndBothEntriesShowThePair) {
  Scenario s;
  add_pairs_around_chicago();
  s.type("chicago").keys({key::kEnter});
  // Within CHICAGO the first To: city at or after "m" is MIAMI, so DENVER is passed over. The
  // entry then shows the full name in place of the letter typed.
  s.type("m").keys({key::kEnter});
  EXPECT_FALSE(s.run(CITY_DIS));
  EXPECT_EQ(on_pair_line(s, 1, 0, 31, 5), "MIAMI");
  EXPECT_EQ(entry(s, 9, 7), "CHICAGO");
  EXPECT_EQ(entry(s, 35, 19), "MIAMI              ");
}

TEST(CityDistances, AnUnchangedFromGoesStraightToTheList) {
  Scenario s;
  add_pairs_around_chicago();
  // Enter on the untouched From: goes to the list, and PgDn turns a page of four pairs, so the
  // fifth pair, DALLAS, comes to the top.
  s.keys({key::kEnter, key::kPgDn});
  EXPECT_FALSE(s.run(CITY_DIS));
  EXPECT_EQ(on_pair_line(s, 1, 0, 3, 6), "DALLAS");
}

// Down on the fourth pair scrolls by one pair, both of its lines, with the figures computed for
// the pair that comes into view.
TEST(CityDistances, DownOnTheLastPairScrollsByOnePair) {
  Scenario s;
  add_pairs_around_chicago();
  // Three Downs reach the fourth pair, and the next one scrolls. The page then runs from the
  // second pair, BOSTON, to the fifth, DALLAS.
  s.keys({key::kEnter, key::kDown, key::kDown, key::kDown, key::kDown});
  EXPECT_FALSE(s.run(CITY_DIS));
  EXPECT_EQ(on_pair_line(s, 1, 0, 3, 7), "BOSTON ");
  EXPECT_EQ(on_pair_line(s, 1, 1, 3, 3), "BOS");
  EXPECT_EQ(on_pair_line(s, 4, 0, 3, 7), "DALLAS ");
  EXPECT_EQ(on_pair_line(s, 4, 1, 3, 3), "DFW");
  // One read spans all three figures. 1,121 x 1.609 is 1,803.7, shown as 1,804, and 30 + 149.1
  // minutes drop to 179, or 2:59.
  EXPECT_EQ(on_pair_line(s, 4, 0, 58, 21), " 1,121   1,804   2:59");
}

TEST(CityDistances, AnEmptyFileKeepsTheCursorOnToUntilEsc) {
  {
    // The inner block ends this scenario before the next is set up, so the two are never alive
    // together.
    Scenario s;
    s.keys({key::kEnter, key::kEnter});
    EXPECT_FALSE(s.run(CITY_DIS));
    const auto to = test::in_window(16, 80, 5, 35);
    EXPECT_EQ(screen_cursor(s.console().shown()),
              "cursor " + std::to_string(to.row) + "," + std::to_string(to.col) + " on\n");
    EXPECT_EQ(s.beeps(), 0);
  }
  Scenario leaving;
  leaving.keys({key::kEnter, key::kEsc, key::kEsc});
  EXPECT_TRUE(leaving.run(CITY_DIS));
}

TEST(CityDistances, LookUpModeReturnsThePickedPair) {
  Scenario s;
  add_pairs_around_chicago();
  // Adding pairs works through the same file's record, so the buffer is blanked before the
  // caller's city is set. The mixed case checks that the starting city is found whatever its
  // letters.
  rec::clear(FileId::MILEAGE, rec::Fill::kBlanks);
  rec::set_text(MIL::FROM_CITY, "Chicago");
  rec::no_current(FileId::MILEAGE);
  ACTION = 4;
  s.keys({key::kEnter, key::kDown, key::kEnter});  // From: unchanged, the second pair
  ASSERT_TRUE(s.run(CITY_DIS));
  EXPECT_EQ(ACTION, 0);
  // The buffer now holds the picked record's own spelling, padded to the field, and no longer the
  // caller's "Chicago".
  EXPECT_EQ(rec::text(MIL::FROM_CITY), "CHICAGO            ");
  EXPECT_EQ(rec::text(MIL::TO_CITY), "MIAMI              ");
  EXPECT_EQ(std::llround(rec::number(MIL::MILES)), 1197);
}

TEST(AbbreviationDistances, ListByAbbreviationsAndNoDuplicatePairInAnyCase) {
  Scenario s;
  add_pairs_around_chicago();
  // Direction counts: ORD to BOS and BOS to ORD are two different pairs, and both are accepted.
  // The third is refused although its city names differ, because only the abbreviations are
  // compared and case is ignored.
  ASSERT_EQ(add_pair({"CHICAGO", "ORD", "BOSTON", "BOS", 867}), 0);
  ASSERT_EQ(add_pair({"BOSTON", "BOS", "CHICAGO", "ORD", 867}), 0);
  EXPECT_EQ(add_pair({"BOSTON LOGAN", "bos", "CHICAGO O'HARE", "ord", 867}),
            record_error::kDuplicateKey);
  s.type("bo").type("s").type("ord");  // each entry completes on its third character
  EXPECT_FALSE(s.run(ABBREV_DIS));
  // This list swaps the two lines of a pair: abbreviations come first, and the names and figures
  // stand on the second line.
  EXPECT_EQ(on_pair_line(s, 1, 0, 3, 3), "BOS");
  EXPECT_EQ(on_pair_line(s, 1, 0, 31, 3), "ORD");
  EXPECT_EQ(on_pair_line(s, 1, 1, 3, 7), "BOSTON ");
  EXPECT_EQ(on_pair_line(s, 1, 1, 31, 7), "CHICAGO");
  EXPECT_EQ(on_pair_line(s, 1, 1, 59, 6), "   867");
  // DEN to MIA follows BOS to ORD in abbreviation order, so the rest of the file runs on below the
  // pair found.
  EXPECT_EQ(on_pair_line(s, 2, 0, 3, 3), "DEN");
  EXPECT_EQ(entry(s, 9, 3), "BOS");
  EXPECT_EQ(entry(s, 35, 3), "ORD");
}

// --- ABBREV ---

std::string airport_row(const Scenario& s, int row, int col, int width) {
  const auto at = test::in_window(12, 66, row, col);
  return s.text(at.row, at.col, width);
}

void add_airports_hotels_and_a_restaurant() {
  // Hotels and restaurants keep a rating where airports keep their abbreviation, so all of them
  // sort together: "***", ATL, "B", BOS, YYZ. The look-up has to step over the ratings.
  add_place(CIT::kHotel, "ATLANTA", "PEACHTREE INN", "***");
  add_place(CIT::kAirport, "ATLANTA", "HARTSFIELD", "ATL", "USA", "Domestic and international");
  add_place(CIT::kRestaurant, "BOSTON", "LEGAL SEAFOOD", "B  ");
  add_place(CIT::kAirport, "BOSTON", "LOGAN", "BOS");
  add_place(CIT::kAirport, "TORONTO", "PEARSON", "YYZ", "CANADA");
}

TEST(AirportAbbreviations, OnlyAirportsShowOneAPageInAbbreviationOrder) {
  Scenario s;
  add_airports_hotels_and_a_restaurant();
  s.keys({key::kDown});  // past the restaurant rated "B"
  EXPECT_FALSE(s.run(ABBREV));
  EXPECT_EQ(airport_row(s, 7, 4, 19), "BOSTON             ");
  EXPECT_EQ(airport_row(s, 7, 24, 5), "LOGAN");
  EXPECT_EQ(airport_row(s, 7, 53, 3), "BOS");
}

TEST(AirportAbbreviations, AHotelRatingTypedFindsTheFirstAirportAfterIt) {
  Scenario s;
  add_airports_hotels_and_a_restaurant();
  // The locator searches without Enter. "***" matches the hotel exactly, so a search that did not
  // skip other kinds of place would stop at PEACHTREE INN.
  s.type("***").pause(60);
  EXPECT_FALSE(s.run(ABBREV));
  EXPECT_EQ(airport_row(s, 7, 24, 10), "HARTSFIELD");
  EXPECT_EQ(airport_row(s, 8, 4, 26), "Domestic and international");
  EXPECT_FALSE(s.shows("PEACHTREE"));
}

TEST(AirportAbbreviations, TheAbbreviationCoversTheSixthLetterOfTheCountry) {
  Scenario s;
  add_airports_hotels_and_a_restaurant();
  s.type("yyz").pause(60);
  EXPECT_FALSE(s.run(ABBREV));
  // The country starts at column 48 and the abbreviation at 53, so the final A of CANADA is
  // overwritten by the first Y of YYZ.
  EXPECT_EQ(airport_row(s, 7, 48, 8), "CANADYYZ");
}

TEST(AirportAbbreviations, AnAbbreviationPastTheLastShowsTheLastAirport) {
  Scenario s;
  add_airports_hotels_and_a_restaurant();
  // This hotel sorts after YYZ and matches "zz", so the search has to turn back from it to the
  // last real airport.
  add_place(CIT::kHotel, "ZURICH", "ZUM STORCHEN", "ZZZ");
  s.type("zz").pause(60);
  EXPECT_FALSE(s.run(ABBREV));
  EXPECT_EQ(airport_row(s, 7, 53, 3), "YYZ");
}

// After Down the buffer holds the airport that scrolled in; a typed abbreviation still finds
// the first airport with it, whatever that airport's name.
TEST(AirportAbbreviations, TypingAfterMovingFindsTheAbbreviationWhateverTheName) {
  Scenario s;
  add_airports_hotels_and_a_restaurant();
  // Down leaves LOGAN in the buffer. HARTSFIELD sorts before it, so a search that kept the old
  // name beside "atl" would start beyond the airport wanted.
  s.keys({key::kDown}).type("atl").pause(60);
  EXPECT_FALSE(s.run(ABBREV));
  EXPECT_EQ(airport_row(s, 7, 24, 10), "HARTSFIELD") << s.screen_text();
}

TEST(AirportAbbreviations, PromptAndLocatorInLightGrey) {
  Scenario s;
  add_airports_hotels_and_a_restaurant();
  s.type("bo").pause(60);
  EXPECT_FALSE(s.run(ABBREV));
  const auto prompt = test::in_window(12, 66, 5, 4);
  const auto locator = test::in_window(12, 66, 5, 26);
  // The locator shows the letters as typed, in small letters, though the abbreviation it looks for
  // is BOS.
  EXPECT_EQ(s.text(locator.row, locator.col, 3), "bo ");
  EXPECT_EQ(s.attr(prompt.row, prompt.col), 0x07);
  EXPECT_EQ(s.attr(locator.row, locator.col), 0x07);
}

TEST(AirportAbbreviations, NoAirportsEndsAtOnce) {
  Scenario s;
  add_place(CIT::kHotel, "ATLANTA", "PEACHTREE INN", "***");
  // With no airport to show, the procedure returns without waiting for a key, hence true with
  // nothing scripted.
  EXPECT_TRUE(s.run(ABBREV));
}

// F1 anywhere in the three look-ups shows the screen's topic; none of their fields has its own.
TEST(DistanceHelp, F1ShowsTheTopicOfEachLookUp) {
  const struct {
    void (*procedure)();
    std::initializer_list<int> keys;
    std::string_view heading;
  } cases[] = {
      {CITY_DIS, {key::f(1)}, "Help: DISTANCE"},               // in From:
      {CITY_DIS, {key::kEnter, key::f(1)}, "Help: DISTANCE"},  // in the list
      {ABBREV_DIS, {key::kEnter, key::kEnter, key::f(1)}, "Help: DISTANCE"},
      {ABBREV, {key::f(1)}, "Help: AIR_ABR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    Scenario s;
    add_pairs_around_chicago();
    // Airports are needed as well as pairs, since ABBREV would otherwise end before F1 could be
    // read.
    add_airports_hotels_and_a_restaurant();
    s.keys(c.keys);
    // The script ends at F1, so the help is still open and on the screen when the heading is
    // looked for.
    EXPECT_FALSE(s.run(c.procedure));
    EXPECT_TRUE(s.shows(c.heading)) << s.screen_text();
  }
}

}  // namespace
}  // namespace zt
