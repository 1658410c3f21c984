// Golden screens of the partnership list with its form over it, the view over a look-up, and
// the partner-airline look-up with the colours its screen paints over the list.
#include <gtest/gtest.h>

#include "partners/partners.h"
#include "services/terminal/keys.h"
#include "tests/partners/partner_links.h"
#include "tests/support/golden.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using test::add_link;
using test::Scenario;

void add_three_links() {
  add_link({"Delta", "Hertz", "C", "Double miles on weekly rentals", "Ask for code 77"});
  add_link({"Delta", "Air France", "A", "SkyTeam partner"});
  add_link({"United", "Lufthansa", "A"});
}

TEST(PartnersGolden, FormChangingALinkOverTheList) {
  Scenario s;
  add_three_links();
  s.keys({key::kDown, key::kEnter, key::kEnter, key::kEnter});  // on to the type choice
  EXPECT_FALSE(s.run(FF_X_MAIN));
  EXPECT_TRUE(test::matches_golden(s.console(), "partners_ff_x"));
}

TEST(PartnersGolden, ViewOverTheRentACarLookUp) {
  Scenario s;
  add_three_links();
  s.keys({key::kEnter});
  EXPECT_FALSE(s.run(CARX));
  EXPECT_TRUE(test::matches_golden(s.console(), "partners_v_xref"));
}

TEST(PartnersGolden, PartnerAirlineLookUp) {
  Scenario s;
  add_three_links();
  EXPECT_FALSE(s.run(OAIR_INQ));
  EXPECT_TRUE(test::matches_golden(s.console(), "partners_oair_inq"));
}

}  // namespace
}  // namespace zt
