// The cross-reference list and form on a headless screen: adding a link with its type choice,
// the first choice for a new link, a type letter the choice does not know kept through a
// change, the order of the list (airlines of any case together, then type letter, then
// partner, duplicates each on its line), and a change of type moving a link between look-ups.
#include <gtest/gtest.h>

#include "partners/partners.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tests/partners/partner_links.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using namespace key;
using test::add_link;
using test::on_list;
using test::Scenario;

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Line `line` of a list: its first and second column.
std::string list_line(const Scenario& s, int line) {
  const auto first = on_list(4 + line, 3);
  const auto second = on_list(4 + line, 24);
  return trimmed(s.text(first.row, first.col, 20)) + "|" +
         trimmed(s.text(second.row, second.col, 20));
}

// The link of record `pointer` as it is stored.
test::Link stored_link(std::uint32_t pointer) {
  EXPECT_TRUE(rec::get_by_pointer(FileId::X_REF, pointer));
  return {trimmed(rec::text(X_R::AIRLINE)), trimmed(rec::text(X_R::PARTNER)), rec::text(X_R::TYPE),
          trimmed(rec::text(X_R::NOTES1)), trimmed(rec::text(X_R::NOTES2))};
}

TEST(PartnershipMaintenance, AnEmptyListOpensTheFormAndTheNewLinkIsListed) {
  Scenario s;
  s.type("Delta").keys({kEnter}).type("Hertz").keys({kEnter});
  s.type("h");  // H)otel is the only item with that letter: chosen, and the field completes
  s.type("Weekly rentals earn double").keys({kEnter}).type("Code 77").keys({kEnter});
  EXPECT_FALSE(s.run(FF_X_MAIN));
  EXPECT_EQ(list_line(s, 1), "Delta|Hertz") << s.screen_text();
  EXPECT_EQ(list_line(s, 2), "|");
  const test::Link link = stored_link(1);
  EXPECT_EQ(link.airline, "Delta");
  EXPECT_EQ(link.partner, "Hertz");
  EXPECT_EQ(link.type, "H");
  EXPECT_EQ(link.notes1, "Weekly rentals earn double");
  EXPECT_EQ(link.notes2, "Code 77");
}

TEST(PartnershipMaintenance, TheTypeOfANewLinkStartsOnTheFirstChoice) {
  Scenario s;
  rec::clear(FileId::X_REF, rec::Fill::kBlanks);
  rec::no_current(FileId::X_REF);
  ACTION = 1;
  s.type("Delta").keys({kCtrlEnter});
  ASSERT_TRUE(s.run(FF_X)) << s.screen_text();
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(stored_link(rec::pointer(FileId::X_REF)).type, "C");
}

// A link written with a letter the choice does not offer (a small "c", an "X") keeps it
// through a change that leaves the choice alone; picking a type replaces it.
TEST(PartnershipMaintenance, ATypeLetterTheChoiceDoesNotKnowIsKeptUnlessChanged) {
  const struct {
    const char* name;
    const char* stored;
    std::initializer_list<int> keys;
    const char* after;
  } cases[] = {
      {"saved at once", "c", {kEnter, kCtrlEnter}, "c"},
      {"through every field", "X", {kEnter, kEnter, kEnter, kEnter, kEnter, kEnter}, "X"},
      {"notes changed", "X", {kEnter, kEnter, kEnter, kEnter, 'N', kCtrlEnter}, "X"},
      {"a type picked", "c", {kEnter, kEnter, kEnter, 'a', kCtrlEnter}, "A"},
      {"moved onto a type", "X", {kEnter, kEnter, kEnter, kDown, kCtrlEnter}, "C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    const std::uint32_t link = add_link({"Delta", "Hertz", c.stored});
    s.keys(c.keys);
    EXPECT_FALSE(s.run(FF_X_MAIN));
    EXPECT_EQ(stored_link(link).type, c.after);
    EXPECT_EQ(rec::file(FileId::X_REF).count(), 1);
  }
}

TEST(PartnershipMaintenance, TheListGoesByAirlineOfAnyCaseThenTypeThenPartner) {
  Scenario s;
  add_link({"United", "Hilton", "H"});
  add_link({"delta", "Zed Club", "O"});
  add_link({"Delta", "Hertz", "C"});
  add_link({"Delta", "Air France", "A"});
  add_link({"DELTA", "Hertz", "C"});  // the same link again: a line of its own
  add_link({"", "Avis", "C"});        // a blank airline may be kept, and sorts first
  EXPECT_FALSE(s.run(FF_X_MAIN));
  const char* expected[] = {"|Avis",       "Delta|Air France", "Delta|Hertz",
                            "DELTA|Hertz", "delta|Zed Club",   "United|Hilton"};
  for (int line = 1; line <= 6; ++line) EXPECT_EQ(list_line(s, line), expected[line - 1]) << line;

  // The locator goes by airline, capitals or not.
  Scenario typed;
  add_link({"United", "Hilton", "H"});
  add_link({"Delta", "Hertz", "C"});
  typed.type("uni").pause(60);
  EXPECT_FALSE(typed.run(FF_X_MAIN));
  EXPECT_EQ(list_line(typed, 1), "Delta|Hertz");
  const auto bar = on_list(6, 3);
  EXPECT_NE(typed.attr(bar.row, bar.col), 0x0E) << "the bar is on United";
}

TEST(PartnershipMaintenance, ChangingTheTypeMovesTheLinkFromOneLookUpToAnother) {
  Scenario s;
  const std::uint32_t link = add_link({"Delta", "Hertz", "C"});
  s.keys({kEnter, kEnter, kEnter}).type("h").keys({kEnter, kEnter});
  EXPECT_FALSE(s.run(FF_X_MAIN));
  EXPECT_EQ(stored_link(link).type, "H");

  Scenario after;
  add_link({"Delta", "Hertz", "H"});
  EXPECT_TRUE(after.run(CARX)) << "no car partner left: back at once";
  EXPECT_FALSE(after.run(HOTELX));
  EXPECT_EQ(list_line(after, 1), "Hertz|Delta");
}

TEST(PartnershipScreens, F1ShowsEachScreensTopic) {
  const struct {
    void (*procedure)();
    std::initializer_list<int> keys;
    std::string_view heading;
  } cases[] = {
      {FF_X_MAIN, {f(1)}, "Help: TABLE"},
      {FF_X_MAIN, {kEnter, f(1)}, "Help: FORM"},                  // the airline
      {FF_X_MAIN, {kEnter, kEnter, kEnter, f(1)}, "Help: FORM"},  // the type choice
      {FF_X_MAIN, {kEnter, kEnter, kEnter, kEnter, f(1)}, "Help: NOTE"},
      {FF_X_MAIN, {kEnter, kEnter, kEnter, kEnter, kEnter, f(1)}, "Help: NOTE"},
      {CARX, {f(1)}, "Help: TABLE"},
      {CARX, {kEnter, f(1)}, "Help: XREF"},
      {AIRX, {kEnter, f(1)}, "Help: XREF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    Scenario s;
    add_link({"Delta", "Hertz", "C"});
    s.keys(c.keys);
    EXPECT_FALSE(s.run(c.procedure));
    EXPECT_TRUE(s.shows(c.heading)) << s.screen_text();
  }
}

}  // namespace
}  // namespace zt
