// Golden screens of the membership form, the travel-log form over its list, the city distance
// list and the airport look-up, as text and colours.
#include <gtest/gtest.h>

#include "data/city_record_types.h"
#include "members/members.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tests/members/member_records.h"
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "utilities/abbrev.h"
#include "utilities/distances.h"

namespace zt {
namespace {

using test::Scenario;

// The keys run out while the form is still open, so run gives false and the golden screen shows
// the form as it stands at that moment. The other tests here end in the same way.
TEST(MembersGolden, MembershipFormChangingAProgramme) {
  Scenario s;
  test::add_program({.name = "Delta",
                     .type = "A",
                     .balance = 48'250,
                     .min_flight = 500,
                     .business = 1.5,
                     .first = 2.0,
                     .member_no = "2207 118 455"});
  // With a single programme in the list, Enter can only open that one.
  s.keys({key::kEnter});
  EXPECT_FALSE(s.run(MEMBER_MAINT));
  EXPECT_TRUE(test::matches_golden(s.console(), "members_ff_mem"));
}

// The records are written before the run because the typed text refers to them: "Delta" names the
// programme and "BOSTON" the start of the one mileage pair. That pair is the only one F2 could
// offer, so the Enter after it needs no cursor movement.
TEST(MembersGolden, TravelLogFormAfterTheCityPairLookUp) {
  Scenario s;
  UPD_BALANCE = "N";
  test::add_program({.name = "Delta", .min_flight = 500, .business = 1.5, .first = 2.0});
  test::add_pair({"BOSTON", "BOS", "DENVER", "DEN", 1754, "MA", "CO"});
  // The empty list opens the form for a new flight at once.
  s.type("12/01/26").keys({key::kEnter});
  s.type("Delta").keys({key::kEnter});
  s.type("221").keys({key::kEnter});
  s.type("F").keys({key::kEnter});
  s.type("BOSTON").keys({key::f(2), key::kEnter, key::kEnter});
  EXPECT_FALSE(s.run(TRAVLOG));
  EXPECT_TRUE(test::matches_golden(s.console(), "members_logmaint"));
}

TEST(DistancesGolden, CityDistanceList) {
  Scenario s;
  test::add_pair({"ATLANTA", "ATL", "BOSTON", "BOS", 946, "GA", "MA"});
  test::add_pair({"ATLANTA", "ATL", "CHICAGO", "ORD", 606, "GA", "IL"});
  test::add_pair({"BOSTON", "BOS", "DENVER", "DEN", 1754, "MA", "CO"});
  // Places abroad have a blank state, but add_pair stores USA as the country of both ends whatever
  // the city.
  test::add_pair({"BOSTON", "BOS", "LONDON", "LHR", 3255, "MA", ""});
  test::add_pair({"CHICAGO", "ORD", "TOKYO", "NRT", 6296, "IL", ""});
  s.keys({key::kEnter, key::kDown});
  EXPECT_FALSE(s.run(CITY_DIS));
  EXPECT_TRUE(test::matches_golden(s.console(), "distances_city_dis"));
}

// The code is typed in lower case while the record holds "YYZ". A second airport is present so
// that the look-up has to tell the two apart.
TEST(DistancesGolden, AirportLookUp) {
  Scenario s;
  test::add_place(CIT::kAirport, "TORONTO", "PEARSON INTL", "YYZ", "CANADA",
                  "Terminals 1 and 3; UP Express to Union Station");
  test::add_place(CIT::kAirport, "BOSTON", "LOGAN INTL", "BOS", "USA",
                  "Silver Line to South Station");
  s.type("yyz").pause(60);
  EXPECT_FALSE(s.run(ABBREV));
  EXPECT_TRUE(test::matches_golden(s.console(), "distances_abbrev"));
}

}  // namespace
}  // namespace zt
