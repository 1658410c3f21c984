// The user's notes on cities: written through USR_CITY_TAB and USR_FROM line by line and kept
// as typed (leading blanks, blank lines, a full line) across a restart and a key rebuild, a
// full line refusing an inserted character, several records of one city, and the read-only
// look-up USER_TAB that finds a city in any case and shows the eight lines in its panel.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "guide/guide.h"
#include "services/records/record_file.h"
#include "services/terminal/keys.h"
#include "tests/guide/guide_records.h"

namespace zt::test {
namespace {

using namespace key;

constexpr Corner kMaint = centred(22, 37);
constexpr Corner kForm = centred(15, 72);
constexpr Corner kLookUp = {2, 5};

const std::string kFullLine(60, 'x');

// The memo of the one record of BOSTON MA USA, read by key.
std::string boston_notes() {
  rec::clear(FileId::USR_CITY, rec::Fill::kBlanks);
  rec::set_text(USR::CITY, "BOSTON");
  rec::set_text(USR::STATE, "MA");
  rec::set_text(USR::COUNTRY, "USA");
  EXPECT_TRUE(rec::get_by_key(USR::CITY_KEY));
  return rec::buffer(FileId::USR_CITY).memo();
}

TEST(UserNotes, LinesAreKeptAsTypedAcrossARestartAndAKeyRebuild) {
  Scenario s;
  // The list is empty, so the form for a first record opens at once. State and country
  // complete by themselves when full.
  s.type("boston").keys({kEnter}).type("ma").type("usa");
  s.keys({kEnter});                                // line 1 stays blank
  s.type("   three blanks first").keys({kEnter});  // line 2
  s.type(kFullLine);                               // line 3, full: typing goes on in line 4
  s.keys({kEnter, kEnter, kEnter, kEnter});        // lines 4 to 7 blank
  s.type("    the last line").keys({kCtrlEnter});
  EXPECT_FALSE(s.run(USR_CITY_TAB));
  EXPECT_EQ(text_at(s, kMaint, 5, 6, 27), "BOSTON              MA  USA");

  const std::string expected =
      memo_of({"", "   three blanks first", kFullLine, "", "", "", "", "    the last line"});
  EXPECT_EQ(boston_notes(), expected);
  close_data_files();
  G_OPENFILES(s.dir());
  EXPECT_EQ(boston_notes(), expected) << "after a restart";
  ASSERT_EQ(data_file(FileId::USR_CITY).rebuild_keys(), 0);
  EXPECT_EQ(boston_notes(), expected) << "after a key rebuild";

  // The look-up shows them line by line, where they were typed.
  s.keys({kEnter});
  EXPECT_FALSE(s.run(USER_TAB));
  const char* const rows[] = {"", "   three blanks first", kFullLine.c_str(), "", "", "",
                              "", "    the last line"};
  for (int line = 0; line < 8; ++line)
    EXPECT_EQ(trimmed(text_at(s, kLookUp, 16 + line, 4, 60)), rows[line]) << line;
}

// Typing replaces characters; with Ins it inserts, but not into a full line, which stays as it
// was (with a beep) rather than lose its last character.
TEST(UserNotes, AFullLineTakesNoInsertedCharacter) {
  const struct {
    std::vector<int> keys;
    std::string line1;
    int beeps;
  } cases[] = {
      {{'Y'}, "Y" + kFullLine.substr(1), 0},
      {{kIns, 'Y'}, kFullLine, 1},
      {{kIns, kEnd, kBackspace, kHome, 'Y'}, "Y" + kFullLine.substr(1), 0},
  };
  Scenario s;
  add_notes("BOSTON", "MA", "USA", memo_of({kFullLine}));
  for (const auto& c : cases) {
    const int beeps = s.beeps();
    s.keys({kEnter, kEnter, kEnter, kEnter});  // the record; city, state and country as they are
    for (int k : c.keys) s.keys({k});
    s.keys({kCtrlEnter});
    EXPECT_FALSE(s.run(USR_CITY_TAB));
    EXPECT_EQ(s.beeps() - beeps, c.beeps);
    EXPECT_EQ(boston_notes().substr(0, 60), c.line1);
    // Put the full line back for the next case.
    rec::set_text(USR::NOTES, memo_of({kFullLine}));
    ASSERT_EQ(rec::put(FileId::USR_CITY), 0);
  }
}

TEST(UserNotes, OneCityMayHaveSeveralNotesRecords) {
  Scenario s;
  s.type("boston").keys({kEnter}).type("ma").type("usa").type("hotel").keys({kCtrlEnter});
  s.keys({kIns}).type("Boston").keys({kEnter}).type("MA").type("USA").type("taxi");
  s.keys({kCtrlEnter});
  EXPECT_FALSE(s.run(USR_CITY_TAB));
  EXPECT_EQ(data_file(FileId::USR_CITY).count(), 2);
  EXPECT_EQ(text_at(s, kMaint, 5, 6, 27), "BOSTON              MA  USA");
  EXPECT_EQ(text_at(s, kMaint, 6, 6, 27), "BOSTON              MA  USA");
}

TEST(UserNotes, ABlankCityIsRefused) {
  Scenario s;
  s.keys({kEnter});
  EXPECT_FALSE(s.run(USR_CITY_TAB));
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_EQ(text_at(s, kForm, 4, 23, 30), "     Record will be Added     ");
  EXPECT_EQ(data_file(FileId::USR_CITY).count(), 0);
}

// The look-up compares as its key does, ignoring case; the panel shows nothing until Enter,
// then the record with its eight lines one below the other.
TEST(UserNotes, TheLookUpFindsACityInAnyCaseAndShowsItsLines) {
  Scenario s;
  add_notes("AUSTIN", "TX", "USA", memo_of({"Barton Springs"}));
  add_notes("BOSTON", "MA", "USA", memo_of({"first", "", "", "", "", "", "", "eighth"}));
  add_notes("CHICAGO", "IL", "USA");
  s.type("bos").pause(60);
  EXPECT_FALSE(s.run(USER_TAB));
  EXPECT_NE(attr_at(s, kLookUp, 8, 21), 0x0E) << "the bar on BOSTON";
  EXPECT_EQ(text_at(s, kLookUp, 14, 9, 19), std::string(19, ' '));

  s.type("bos").pause(60).keys({kEnter});
  EXPECT_FALSE(s.run(USER_TAB));
  EXPECT_EQ(text_at(s, kLookUp, 14, 3, 53),
            "City: BOSTON                State: MA   Country: USA ");
  const std::string lines[] = {"first", "", "", "", "", "", "", "eighth"};
  for (int line = 0; line < 8; ++line)
    EXPECT_EQ(text_at(s, kLookUp, 16 + line, 4, 60), memo_of({lines[line]}).substr(0, 60));
}

}  // namespace
}  // namespace zt::test
