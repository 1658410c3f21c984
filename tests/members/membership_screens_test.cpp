// The membership lists and forms on a headless screen: the multiplier range, the order of the
// list, the inquiry that refuses adding and deleting, and the look-up mode's Esc and Enter.
#include <gtest/gtest.h>

#include "members/members.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tests/members/member_records.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using test::add_program;
using test::Scenario;

struct MultiplierCase {
  std::string_view typed;
  bool accepted;
};

// The business multiplier at stop 16: typed after a completion pass stopped there on the
// blank (0.00) value of a new record; "2.00" then goes into whichever multiplier is due.
TEST(MembershipForm, MultipliersOutsideOneToNineNinetyNineAreRefused) {
  const MultiplierCase cases[] = {{"0.50", false}, {"0.99", false}, {"1.00", true}, {"9.99", true}};
  for (const MultiplierCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario s;
    rec::clear(FileId::FFCLUBS, rec::Fill::kBlanks);
    ACTION = 1;
    s.type("Delta").keys({key::kCtrlEnter});
    s.type(c.typed).type("2.00").keys({key::kEnter});
    const bool saved = s.run(FF_MEM);
    if (c.accepted) {
      ASSERT_TRUE(saved) << s.screen_text();
      EXPECT_EQ(s.beeps(), 1);  // the blank multiplier the pass stopped at
      ASSERT_TRUE(rec::get_by_pointer(FileId::FFCLUBS, rec::pointer(FileId::FFCLUBS)));
      EXPECT_DOUBLE_EQ(rec::number(FFC::BUS_MULT), std::stod(std::string(c.typed)));
      EXPECT_DOUBLE_EQ(rec::number(FFC::FIRST_MULT), 2.0);
      EXPECT_EQ(ACTION, 0);
    } else {
      // Refused: "2.00" lands in the business multiplier and the blank first-class one is
      // refused in turn; nothing is written.
      EXPECT_FALSE(saved);
      EXPECT_EQ(s.beeps(), 3);
      EXPECT_EQ(rec::file(FileId::FFCLUBS).count(), 0);
    }
  }
}

TEST(MembershipForm, TheTypeChoiceStoresTheLetter) {
  Scenario s;
  rec::clear(FileId::FFCLUBS, rec::Fill::kBlanks);
  ACTION = 1;
  s.type("Hilton");
  for (int i = 0; i < 11; ++i) s.keys({key::kEnter});  // to the type choice
  s.type("h");                                         // picks H)otel and completes
  s.keys({key::kEnter, key::kEnter});                  // balance and minimum stay 0
  s.type("1.00").type("1.00").keys({key::kEnter});
  ASSERT_TRUE(s.run(FF_MEM)) << s.screen_text();
  ASSERT_TRUE(rec::get_by_pointer(FileId::FFCLUBS, rec::pointer(FileId::FFCLUBS)));
  EXPECT_EQ(rec::text(FFC::TYPE), "H");
}

// The list of 22 x 51: its lines from row 5, the member number at column 26.
std::string member_no_on_line(const Scenario& s, int line) {
  const auto at = test::in_window(22, 51, 4 + line, 26);
  return s.text(at.row, at.col, 2);
}

TEST(MembershipList, SameNamesListTogetherInTypeLetterOrder) {
  Scenario s;
  add_program({.name = "Hilton", .type = "H", .member_no = "H1"});
  add_program({.name = "Delta", .type = "B", .member_no = "B1"});
  add_program({.name = "Delta", .type = "A", .member_no = "A1"});
  add_program({.name = "delta", .type = "A", .member_no = "A2"});  // case ignored by the key
  EXPECT_FALSE(s.run(MEMBER_MAINT));
  EXPECT_EQ(member_no_on_line(s, 1), "A1");
  EXPECT_EQ(member_no_on_line(s, 2), "A2");
  EXPECT_EQ(member_no_on_line(s, 3), "B1");
  EXPECT_EQ(member_no_on_line(s, 4), "H1");
  EXPECT_EQ(member_no_on_line(s, 5), "  ");
  EXPECT_TRUE(s.shows("MEMBERSHIP MAINTENANCE"));
}

TEST(MembershipList, LookUpModeEnterPicksAndEscPicksNothing) {
  {
    Scenario s;
    add_program({.name = "American"});
    add_program({.name = "Delta", .member_no = "D-77"});
    rec::set_text(FFC::DESC, "Delta");
    ASSERT_TRUE(rec::get_by_key(FFC::DESC_KEY));
    ACTION = 4;
    s.keys({key::kEnter}).pause(60);
    ASSERT_TRUE(s.run(MEMBER_MAINT));
    EXPECT_EQ(ACTION, 0);
    EXPECT_EQ(rec::text(FFC::MEMBER_NO).substr(0, 4), "D-77");
  }
  Scenario s;
  add_program({.name = "Delta"});
  ACTION = 4;
  s.keys({key::kEsc});
  ASSERT_TRUE(s.run(MEMBER_MAINT));
  EXPECT_EQ(ACTION, 4);
}

TEST(MembershipInquiry, InsAndDelBeepThreeTimesAndChangeNothing) {
  Scenario s;
  add_program({.name = "Delta", .member_no = "D-77"});
  s.keys({key::kIns, key::kDel});
  EXPECT_FALSE(s.run(MEMBER_INQ));
  EXPECT_EQ(s.beeps(), 6);
  EXPECT_EQ(rec::file(FileId::FFCLUBS).count(), 1);
  const auto first_line = test::in_window(16, 50, 5, 4);
  EXPECT_EQ(s.text(first_line.row, first_line.col, 5), "Delta");
}

TEST(MembershipInquiry, WithoutProgrammesTheListReturnsAtOnceAndSilently) {
  Scenario s;
  EXPECT_TRUE(s.run(MEMBER_INQ));  // no key read
  EXPECT_EQ(s.beeps(), 0);
}

TEST(MembershipInquiry, EnterShowsEveryFieldAndEnterReturnsToTheList) {
  Scenario s;
  add_program({.name = "Delta",
               .type = "A",
               .balance = 1'234'567,
               .min_flight = 500,
               .business = 1.5,
               .first = 2.0,
               .member_no = "D-77"});
  s.keys({key::kEnter});
  EXPECT_FALSE(s.run(MEMBER_INQ));
  auto at = [](int row, int col) { return test::in_window(20, 78, row, col); };
  EXPECT_TRUE(s.shows("FREQUENT TRAVELER PROGRAM MEMBERSHIPS INQUIRY")) << s.screen_text();
  const auto balance = at(18, 27);
  EXPECT_EQ(s.text(balance.row, balance.col, 9), "1,234,567");
  const auto minimum = at(18, 66);
  EXPECT_EQ(s.text(minimum.row, minimum.col, 5), "  500");
  const auto multipliers = at(19, 37);
  EXPECT_EQ(s.text(multipliers.row, multipliers.col, 4), "1.50");
  const auto type = at(16, 17);
  EXPECT_EQ(s.text(type.row, type.col, 52), "A   A)irline  C)ar Rental  H)otel  B)ankcard  O)ther");
}

TEST(MembershipInquiry, EnterAtThePauseGoesBackToTheList) {
  Scenario s;
  add_program({.name = "Delta"});
  s.keys({key::kEnter, key::kEnter});
  EXPECT_FALSE(s.run(MEMBER_INQ));
  EXPECT_TRUE(s.shows("MEMBERSHIP INQUIRIES"));
  EXPECT_FALSE(s.shows("PROGRAM MEMBERSHIPS"));
}

// F1 in each stop of the form: the field's own topic, or else the form's "MEMBER".
TEST(MembershipForm, F1ShowsTheTopicOfEachField) {
  const struct {
    int enters;
    std::string_view heading;
  } cases[] = {
      {0, "Help: MEMBER"},  {1, "Help: MEMBER"},  {2, "Help: ADDRESS"}, {3, "Help: ADDRESS"},
      {4, "Help: CITY"},    {5, "Help: STATE"},   {6, "Help: ZIP"},     {7, "Help: PHONE"},
      {8, "Help: MEMBER"},  {9, "Help: NOTE"},    {10, "Help: MEMBER"}, {11, "Help: MEMBER"},
      {12, "Help: MEMBER"}, {15, "Help: MEMBER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enters);
    Scenario s;
    rec::clear(FileId::FFCLUBS, rec::Fill::kBlanks);
    ACTION = 1;
    for (int i = 0; i < c.enters; ++i) s.keys({key::kEnter});
    s.keys({key::f(1)});
    EXPECT_FALSE(s.run(FF_MEM));
    EXPECT_TRUE(s.shows(c.heading)) << s.screen_text();
  }
}

TEST(MembershipList, F1ShowsTheListsTopics) {
  const struct {
    void (*procedure)();
    std::initializer_list<int> keys;
    std::string_view heading;
  } cases[] = {
      {MEMBER_MAINT, {key::f(1)}, "Help: TABLE"},
      {MEMBER_INQ, {key::f(1)}, "Help: MEMBER"},
      {MEMBER_INQ, {key::kEnter, key::f(1)}, "Help: MEMBER"},  // at the inquiry's pause
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    Scenario s;
    add_program({.name = "Delta"});
    s.keys(c.keys);
    EXPECT_FALSE(s.run(c.procedure));
    EXPECT_TRUE(s.shows(c.heading)) << s.screen_text();
  }
}

// Picking from the travel log, Ctrl-Enter still opens the highlighted programme for change;
// after it the list goes on picking.
TEST(MembershipList, LookUpModeCtrlEnterChangesAndEnterStillPicks) {
  Scenario s;
  add_program({.name = "Delta", .member_no = "D-77"});
  rec::set_text(FFC::DESC, "Delta");
  ASSERT_TRUE(rec::get_by_key(FFC::DESC_KEY));
  ACTION = 4;
  s.keys({key::kCtrlEnter});
  EXPECT_FALSE(s.run(MEMBER_MAINT));
  EXPECT_TRUE(s.shows("Record will be Changed")) << s.screen_text();

  Scenario again;
  add_program({.name = "Delta", .business = 1.0, .member_no = "D-77"});
  rec::set_text(FFC::DESC, "Delta");
  ASSERT_TRUE(rec::get_by_key(FFC::DESC_KEY));
  ACTION = 4;
  again.keys({key::kCtrlEnter, key::kCtrlEnter});  // the form saved as it is
  again.keys({key::kEnter}).pause(60);
  ASSERT_TRUE(again.run(MEMBER_MAINT)) << again.screen_text();
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(rec::text(FFC::MEMBER_NO).substr(0, 4), "D-77");
}

// The colours of the inquiry list and the inquiry form, cell by cell where they differ.
TEST(MembershipInquiry, ListAndFormColours) {
  Scenario s;
  add_program({.name = "Delta"});
  s.type("D").pause(60);  // the locator shows what was typed
  EXPECT_FALSE(s.run(MEMBER_INQ));
  const struct {
    int row, col;
    std::uint8_t attr;
  } list_cells[] = {
      {1, 1, 0x0F},  {2, 21, 0x0A}, {3, 16, 0x0A},  {4, 4, 0x07},
      {4, 13, 0x07}, {10, 4, 0x0E}, {16, 50, 0x0F},
  };
  for (const auto& c : list_cells) {
    const auto at = test::in_window(16, 50, c.row, c.col);
    EXPECT_EQ(s.attr(at.row, at.col), c.attr) << c.row << "," << c.col;
  }

  Scenario form;
  add_program({.name = "Delta"});
  form.keys({key::kEnter});
  EXPECT_FALSE(form.run(MEMBER_INQ));
  const struct {
    int row, col;
    std::uint8_t attr;
  } form_cells[] = {
      {1, 1, 0x3F}, {2, 35, 0x31}, {3, 18, 0x31}, {3, 56, 0x31}, {5, 4, 0x30}, {20, 78, 0x3F},
  };
  for (const auto& c : form_cells) {
    const auto at = test::in_window(20, 78, c.row, c.col);
    EXPECT_EQ(form.attr(at.row, at.col), c.attr) << c.row << "," << c.col;
  }
  const auto pause = test::in_window(20, 78, 2, 3);
  EXPECT_EQ(form.text(pause.row, pause.col, 1), "_");
}

}  // namespace
}  // namespace zt
