// The travel log on a headless screen: logging flights through LOGMAINT with and without the
// F2 look-ups, the balance question and its credit, and what saving writes when a write fails.
#include <gtest/gtest.h>

#include "members/members.h"
#include "members/program_credit.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tests/members/member_records.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using test::add_pair;
using test::add_program;
using test::balance_of;
using test::Program;
using test::Scenario;

constexpr int kF2 = key::f(2);
// A pause longer than the lists' half-second wait for more typing.
constexpr int kTypingPause = 60;

// The form's window, 13 x 73: its row 8 holds the flight.
test::Place log_form(int row, int col) {
  return test::in_window(13, 73, row, col);
}

struct Flight {
  std::string_view airline;
  std::string_view flight_class;
  std::string_view miles;
  std::string_view answer;  // typed at the balance question; "" keeps the offered answer
};

// Types a flight into the form from its first field, completing every field with Enter.
void type_flight(Scenario& s, const Flight& f) {
  s.type("12/01/26").keys({key::kEnter});
  s.type(f.airline).keys({key::kEnter});
  s.type("221").keys({key::kEnter});
  s.type(f.flight_class).keys({key::kEnter});
  s.type("BOSTON").keys({key::kEnter});
  s.type(f.miles).keys({key::kEnter});
  s.type("CHICAGO").keys({key::kEnter});
  if (f.answer.empty())
    s.keys({key::kEnter});
  else
    s.type(f.answer);
}

// Runs LOGMAINT to add a flight; true when the form returned.
bool log_new_flight(Scenario& s) {
  rec::clear(FileId::LOG, rec::Fill::kBlanks);
  rec::no_current(FileId::LOG);
  ACTION = 1;
  return s.run(LOGMAINT);
}

// Each scenario starts as the program does: no answer given yet.
class TravelLog : public ::testing::Test {
 protected:
  void SetUp() override { UPD_BALANCE.assign(1, 'N'); }
};

struct CreditCase {
  Flight flight;
  std::int64_t balance_after;
  const char* why;
};

TEST(TravelLogCredit, TheAnswerAndTheClassDecideTheCredit) {
  const CreditCase cases[] = {
      {{"Delta", "B", "300", "Y"}, 10'750, "minimum 500 first, then business x1.50"},
      {{"Delta", "F", "1000", "Y"}, 12'000, "first class x2.00"},
      {{"Delta", "Y", "300", "Y"}, 10'500, "coach below the minimum earns the minimum"},
      {{"delta", "b", "1000", "Y"}, 11'500, "airline and class in small letters"},
      {{"Delta", "F", "1000", "N"}, 10'000, "N leaves the balance as it is"},
  };
  for (const CreditCase& c : cases) {
    SCOPED_TRACE(c.why);
    Scenario fresh;
    UPD_BALANCE = "N";
    const std::uint32_t delta = add_program(
        {.name = "Delta", .balance = 10'000, .min_flight = 500, .business = 1.5, .first = 2.0});
    type_flight(fresh, c.flight);
    ASSERT_TRUE(log_new_flight(fresh)) << fresh.screen_text();
    EXPECT_EQ(ACTION, 0);
    EXPECT_EQ(balance_of(delta), c.balance_after);
    // The flight keeps the programme's balance as it stood after this flight.
    ASSERT_TRUE(rec::get_by_pointer(FileId::LOG, rec::pointer(FileId::LOG)));
    EXPECT_EQ(std::llround(rec::number(LOG::POINTS)), c.balance_after);
    EXPECT_EQ(rec::text(LOG::TO_CITY), "CHICAGO            ");
  }
}

TEST_F(TravelLog, BothLookUpsFillTheFlightAndCreditThePickedProgramme) {
  Scenario s;
  const std::uint32_t delta = add_program(
      {.name = "Delta", .balance = 1'000, .min_flight = 500, .business = 1.5, .first = 2.0});
  add_program({.name = "American", .balance = 100});  // the record the file read last
  ASSERT_EQ(add_pair({"BOSTON", "BOS", "CHICAGO", "ORD", 867}), 0);
  ASSERT_EQ(add_pair({"BOSTON", "BOS", "DENVER", "DEN", 1754}), 0);

  s.type("12/01/26").keys({key::kEnter});
  s.type("Del").keys({kF2}).pause(kTypingPause);  // the list opens at Delta
  s.keys({key::kEnter}).pause(kTypingPause);      // picks it; the cursor goes to Flight
  s.type("221").keys({key::kEnter});
  s.type("F").keys({key::kEnter});
  s.type("boston").keys({kF2});
  s.keys({key::kEnter, key::kDown, key::kEnter});  // From: as it is, the second pair
  s.keys({key::kEnter, key::kEnter});              // miles and arrival city as filled in
  s.type("Y");
  ASSERT_TRUE(log_new_flight(s)) << s.screen_text();

  ASSERT_TRUE(rec::get_by_pointer(FileId::LOG, rec::pointer(FileId::LOG)));
  EXPECT_EQ(rec::text(LOG::AIRLINE), "Delta               ");
  EXPECT_EQ(rec::text(LOG::FROM_CITY), "BOSTON             ");
  EXPECT_EQ(rec::text(LOG::TO_CITY), "DENVER             ");
  EXPECT_EQ(std::llround(rec::number(LOG::MILES)), 1754);
  EXPECT_EQ(balance_of(delta), 1'000 + 3'508);
  EXPECT_EQ(UPD_BALANCE, "Y");
}

TEST_F(TravelLog, EscInTheProgrammeListKeepsTheTypedAirlineAndTheCursorOnIt) {
  Scenario s;
  add_program({.name = "Delta"});
  s.type("12/01/26").keys({key::kEnter});
  s.type("Delt").keys({kF2, key::kEsc});
  EXPECT_FALSE(log_new_flight(s));  // the form waits in the airline field
  const auto airline = log_form(8, 13);
  EXPECT_EQ(s.text(airline.row, airline.col, 20), "Delt                ");
  EXPECT_EQ(screen_cursor(s.console().shown()),
            "cursor " + std::to_string(airline.row) + "," + std::to_string(airline.col) + " on\n");
  EXPECT_EQ(ACTION, 1);
}

// The programme read last is of another type (a hotel): F2 on the typed name still opens the
// list on that name's programme, and Enter picks it rather than the one after it.
TEST_F(TravelLog, TheProgrammeListOpensOnTheTypedNameWhateverTypeWasReadLast) {
  const auto airline = log_form(8, 13);
  for (const std::string_view typed : {"Delta", "Del"}) {
    SCOPED_TRACE(typed);
    Scenario s;
    add_program({.name = "Delta", .type = "A"});
    add_program({.name = "Hilton", .type = "H"});  // the record the file read last
    s.type("12/01/26").keys({key::kEnter});
    s.type(typed).keys({kF2}).pause(kTypingPause);
    s.keys({key::kEnter}).pause(kTypingPause);
    EXPECT_FALSE(log_new_flight(s));  // the form waits in the flight number
    EXPECT_EQ(s.text(airline.row, airline.col, 20), "Delta               ");
  }
}

// Leaving the departure city without F2 takes nothing from the pair the mileage buffer holds;
// F2 there followed by Esc keeps the typed city and the cursor on it.
TEST_F(TravelLog, OnlyAPickedPairFillsTheArrivalCityAndTheMiles) {
  const auto miles = log_form(8, 66);
  const auto to_city = log_form(9, 46);
  const auto from_city = log_form(8, 46);
  {
    Scenario s;
    ASSERT_EQ(add_pair({"BOSTON", "BOS", "DENVER", "DEN", 1754}), 0);
    rec::set_text(MIL::FROM_CITY, "BOSTON");
    rec::set_text(MIL::TO_CITY, "DENVER");
    ASSERT_TRUE(rec::get_by_key(MIL::CITY_KEY));  // read last by someone else
    s.keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
    s.type("BOSTON").keys({key::kEnter});
    EXPECT_FALSE(log_new_flight(s));
    EXPECT_EQ(s.text(miles.row, miles.col, 6), "0     ");  // being edited
    EXPECT_EQ(s.text(to_city.row, to_city.col, 19), std::string(19, ' '));
    EXPECT_FALSE(s.shows("DENVER"));
  }
  Scenario s;
  ASSERT_EQ(add_pair({"BOSTON", "BOS", "DENVER", "DEN", 1754}), 0);
  s.keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  s.type("Bost").keys({kF2, key::kEsc});  // Esc in From: of the list leaves it
  EXPECT_FALSE(log_new_flight(s));
  EXPECT_EQ(s.text(from_city.row, from_city.col, 19), "Bost               ");
  EXPECT_EQ(s.text(to_city.row, to_city.col, 19), std::string(19, ' '));
  EXPECT_EQ(screen_cursor(s.console().shown()), "cursor " + std::to_string(from_city.row) + "," +
                                                    std::to_string(from_city.col) + " on\n");
}

TEST_F(TravelLog, TheAnswerIsOfferedAgainForTheNextFlight) {
  Scenario s;
  const std::uint32_t delta = add_program({.name = "Delta", .balance = 0});
  EXPECT_EQ(UPD_BALANCE, "N");
  type_flight(s, {"Delta", "", "1000", "Y"});
  ASSERT_TRUE(log_new_flight(s));
  type_flight(s, {"Delta", "", "400", ""});  // Enter at the question keeps "Y"
  ASSERT_TRUE(log_new_flight(s));
  EXPECT_EQ(balance_of(delta), 1'400);
}

TEST_F(TravelLog, AnUnrelatedProgrammeInTheBufferIsNeverCredited) {
  Scenario s;
  const std::uint32_t united = add_program({.name = "United", .balance = 5'000});
  ASSERT_TRUE(rec::get_by_pointer(FileId::FFCLUBS, united));  // last read by someone else
  type_flight(s, {"Nowhere Air", "", "1000", "Y"});
  s.keys({key::kEnter});  // closes the message that says so
  EXPECT_TRUE(log_new_flight(s));
  EXPECT_EQ(balance_of(united), 5'000);
  EXPECT_EQ(rec::file(FileId::LOG).count(), 1);
}

TEST_F(TravelLog, NothingCreditedIsSaidInAMessageThatEscClosesWithoutEndingTheProgram) {
  {
    Scenario s;
    type_flight(s, {"Nowhere Air", "", "1000", "Y"});
    EXPECT_FALSE(log_new_flight(s));
    EXPECT_TRUE(s.shows("Saved; no program named Nowhere Air")) << s.screen_text();
    EXPECT_TRUE(s.shows("Press Enter or Esc to continue")) << s.screen_text();
    EXPECT_FALSE(s.shows("Press Esc to quit program")) << s.screen_text();
  }
  Scenario again;
  type_flight(again, {"Nowhere Air", "", "1000", "Y"});
  again.keys({key::kEsc});  // a reflexive Esc closes the message, and the form returns
  EXPECT_TRUE(log_new_flight(again));
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(rec::file(FileId::LOG).count(), 1);
}

TEST_F(TravelLog, ABalanceThatWouldPassTheLimitIsRefusedUntilTheAnswerIsN) {
  {
    Scenario s;
    add_program({.name = "Delta", .balance = 9'999'500});
    type_flight(s, {"Delta", "", "1000", "Y"});
    EXPECT_FALSE(log_new_flight(s));
    EXPECT_TRUE(s.shows("Balance would pass 9,999,999")) << s.screen_text();
    EXPECT_EQ(s.beeps(), 1);
    EXPECT_EQ(rec::file(FileId::LOG).count(), 0);
  }
  Scenario s;
  const std::uint32_t full = add_program({.name = "Delta", .balance = 9'999'500});
  type_flight(s, {"Delta", "", "1000", "Y"});
  s.type("N");
  ASSERT_TRUE(log_new_flight(s));
  EXPECT_EQ(balance_of(full), 9'999'500);
  ASSERT_TRUE(rec::get_by_pointer(FileId::LOG, rec::pointer(FileId::LOG)));
  EXPECT_EQ(std::llround(rec::number(LOG::POINTS)), 9'999'500);
}

// The form stays open after the error; leaving it then saves neither the flight nor a credit.
TEST_F(TravelLog, AFailedFlightWriteCreditsNothing) {
  Scenario s;
  const std::uint32_t delta = add_program({.name = "Delta", .balance = 1'000});
  rec::file(FileId::LOG).close();  // the add of the flight fails
  type_flight(s, {"Delta", "", "1000", "Y"});
  s.keys({key::kEnter, key::kCtrlEsc});  // acknowledges the error, then gives up
  ASSERT_TRUE(log_new_flight(s)) << s.screen_text();
  EXPECT_EQ(ACTION, 1);
  EXPECT_EQ(balance_of(delta), 1'000);
}

TEST_F(TravelLog, DeletingAFlightTakesNoPointsBack) {
  Scenario s;
  const std::uint32_t delta = add_program({.name = "Delta", .balance = 0});
  type_flight(s, {"Delta", "", "1000", "Y"});
  ASSERT_TRUE(log_new_flight(s));
  ASSERT_EQ(balance_of(delta), 1'000);

  ASSERT_TRUE(rec::get_by_pointer(FileId::LOG, rec::pointer(FileId::LOG)));
  ACTION = 3;
  s.keys({key::kEnter});
  ASSERT_TRUE(s.run(LOGMAINT));
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(rec::file(FileId::LOG).count(), 0);
  EXPECT_EQ(balance_of(delta), 1'000);
}

TEST_F(TravelLog, ListShowsFlightsOldestFirstAndOpensTheFormOnIns) {
  Scenario s;
  add_program({.name = "Delta"});
  type_flight(s, {"Delta", "", "1000", "N"});
  ASSERT_TRUE(log_new_flight(s));
  s.keys({key::kIns});
  EXPECT_FALSE(s.run(TRAVLOG));
  const auto first_line = test::in_window(22, 53, 5, 3);
  EXPECT_EQ(s.text(first_line.row, first_line.col, 8), "12/01/26");
  EXPECT_EQ(s.text(first_line.row, first_line.col + 10, 19), "BOSTON             ");
  EXPECT_EQ(s.text(first_line.row, first_line.col + 30, 19), "CHICAGO            ");
  EXPECT_TRUE(s.shows("Record will be Added")) << s.screen_text();
  EXPECT_EQ(MENU_LINE, "       (Press F1 for Help)      ");
}

TEST_F(TravelLog, ChangingAFlightAndAnsweringYCreditsItAgain) {
  Scenario s;
  const std::uint32_t delta = add_program({.name = "Delta", .balance = 0});
  type_flight(s, {"Delta", "", "1000", "Y"});
  ASSERT_TRUE(log_new_flight(s));
  ASSERT_EQ(balance_of(delta), 1'000);

  ASSERT_TRUE(rec::get_by_pointer(FileId::LOG, rec::pointer(FileId::LOG)));
  ACTION = 2;
  s.keys({key::kCtrlEnter});  // every stop as it is, "Y" offered again
  ASSERT_TRUE(s.run(LOGMAINT)) << s.screen_text();
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(balance_of(delta), 2'000);
  EXPECT_EQ(rec::file(FileId::LOG).count(), 1);
}

// F1 in each stop: the field's own topic, or the form's "LOG". The balance question's topic
// is named "UPDATE" with two blanks after it; the help file names it without them.
TEST_F(TravelLog, F1ShowsTheTopicOfEachStop) {
  const struct {
    int enters;
    std::string_view heading;
  } cases[] = {
      {0, "Help: DATE"}, {1, "Help: LOG"}, {2, "Help: LOG"},  {3, "Help: LOG"},
      {4, "Help: LOG"},  {5, "Help: LOG"}, {6, "Help: CITY"}, {7, "Help: UPDATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enters);
    Scenario s;
    for (int i = 0; i < c.enters; ++i) s.keys({key::kEnter});
    s.keys({key::f(1)});
    EXPECT_FALSE(log_new_flight(s));
    EXPECT_TRUE(s.shows(c.heading)) << s.screen_text();
    EXPECT_FALSE(s.shows("not found")) << s.screen_text();
  }
}

TEST_F(TravelLog, TheFormShowsItsHeadingsAndTheHintAsOneLine) {
  Scenario s;
  EXPECT_FALSE(log_new_flight(s));
  const struct {
    int row, col;
    std::string_view text;
  } texts[] = {
      {6, 3, "Date      Airline             Flight Class From/To Cities      Miles"},
      {7, 3, "--------  -------             ------ ----- ---------------     -----"},
      {10, 3, "Do you wish to automatically update you program balance?    Y N"},
      {12, 9, "(Press F1 for help, Press F2 for Airline & Citieslookup)"},
  };
  for (const auto& t : texts) {
    const auto at = log_form(t.row, t.col);
    EXPECT_EQ(s.text(at.row, at.col, static_cast<int>(t.text.size())), t.text) << t.row;
  }
  const auto message = log_form(4, 23);
  EXPECT_EQ(s.text(message.row, message.col, 30), "     Record will be Added     ");
}

// --- the credit on its own, against the record files ---

class ProgrammeCredit : public TravelLog {
 protected:
  Scenario s;
  void flight(std::string_view airline, int miles) {
    rec::clear(FileId::LOG, rec::Fill::kBlanks);
    rec::set_text(LOG::AIRLINE, airline);
    test::set_number(LOG::MILES, miles);
  }
  // The save as the form makes it: the flight and its programme in one change when a credit
  // is due, else the flight alone after the programme's read error, if any.
  int save() {
    if (!credit.prepare_save())
      return credit.read_error() != 0 ? credit.read_error() : rec::add(FileId::LOG);
    return rec::add_with(FileId::LOG, FileId::FFCLUBS);
  }
  ProgramCredit credit;
};

TEST_F(ProgrammeCredit, PassingTheQuestionTwiceCreditsOnce) {
  const std::uint32_t delta = add_program({.name = "Delta", .balance = 100});
  flight("Delta", 1000);
  EXPECT_EQ(credit.answer(true), ProgramCredit::Outcome::kCredited);
  EXPECT_EQ(credit.answer(true), ProgramCredit::Outcome::kCredited);
  EXPECT_EQ(save(), 0);
  EXPECT_EQ(balance_of(delta), 1'100);
  EXPECT_EQ(save(), 0);  // the same balance once more, never a second credit
  EXPECT_EQ(balance_of(delta), 1'100);
}

TEST_F(ProgrammeCredit, ThePickedProgrammeWinsOverTheAirlineOfTheSameName) {
  const std::uint32_t airline = add_program({.name = "Delta", .type = "A", .balance = 0});
  const std::uint32_t card = add_program({.name = "Delta", .type = "B", .balance = 0});
  flight("Delta", 1000);
  credit.picked(card);
  ASSERT_EQ(credit.answer(true), ProgramCredit::Outcome::kCredited);
  ASSERT_EQ(save(), 0);
  EXPECT_EQ(balance_of(card), 1'000);
  EXPECT_EQ(balance_of(airline), 0);
}

TEST_F(ProgrammeCredit, ByNameTheAirlineProgrammeComesFirstThenAnyType) {
  const std::uint32_t hotel = add_program({.name = "Marriott", .type = "H"});
  const std::uint32_t card = add_program({.name = "Delta", .type = "B"});
  const std::uint32_t airline = add_program({.name = "Delta", .type = "A"});
  flight("DELTA", 500);
  ASSERT_EQ(credit.answer(true), ProgramCredit::Outcome::kCredited);
  ASSERT_EQ(save(), 0);
  EXPECT_EQ(balance_of(airline), 500);
  EXPECT_EQ(balance_of(card), 0);

  flight("marriott", 300);
  ASSERT_EQ(credit.answer(true), ProgramCredit::Outcome::kCredited);
  ASSERT_EQ(save(), 0);
  EXPECT_EQ(balance_of(hotel), 300);
}

TEST_F(ProgrammeCredit, AProgrammeGoneBeforeTheSaveGivesTheErrorAndWritesNothing) {
  const std::uint32_t delta = add_program({.name = "Delta", .balance = 100});
  flight("Delta", 1000);
  ASSERT_EQ(credit.answer(true), ProgramCredit::Outcome::kCredited);
  ASSERT_TRUE(rec::get_by_pointer(FileId::FFCLUBS, delta));
  ASSERT_EQ(rec::file(FileId::FFCLUBS).remove(), 0);
  EXPECT_EQ(save(), record_error::kRecordNotFound);
  EXPECT_EQ(rec::file(FileId::FFCLUBS).count(), 0);
}

TEST_F(ProgrammeCredit, APickedProgrammeNoLongerNamedIsNotCredited) {
  const std::uint32_t delta = add_program({.name = "Delta"});
  flight("Delta Shuttle", 500);  // typed over after the pick
  credit.picked(delta);
  EXPECT_EQ(credit.answer(true), ProgramCredit::Outcome::kNoProgram);
  EXPECT_TRUE(credit.nothing_to_credit());
  EXPECT_EQ(save(), 0);
  EXPECT_EQ(balance_of(delta), 0);
}

TEST_F(ProgrammeCredit, AnswerNStoresTheBalanceAndChangesNothing) {
  const std::uint32_t delta = add_program({.name = "Delta", .balance = 4'321});
  flight("Delta", 500);
  EXPECT_EQ(credit.answer(false), ProgramCredit::Outcome::kNotCredited);
  EXPECT_EQ(std::llround(rec::number(LOG::POINTS)), 4'321);
  EXPECT_FALSE(credit.credit_due());
  EXPECT_EQ(balance_of(delta), 4'321);
}

}  // namespace
}  // namespace zt
