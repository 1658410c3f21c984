// The mileage master file in a fresh run: the list's count of pairs through adds, deletes,
// abandoned and failed writes; the form's check of the pair of abbreviations; the range of the
// miles; and a pair added here found at once by the distance lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/form_engine.h"
#include "engines/work_variables.h"
#include "master/master.h"
#include "services/records/sqlite_fault_vfs.h"
#include "services/terminal/keys.h"
#include "tests/master/master_records.h"
#include "utilities/distances.h"

namespace zt::test {
namespace {

using namespace key;

// Pair i of a file of n: "CITY 0000" .. to "TOWN 0000" .., abbreviations 100-100, 100-101 ...
Pair numbered_pair(int i) {
  char number[8];
  std::snprintf(number, sizeof number, "%04d", i);
  return {"CITY " + std::string(number),
          "MA",
          "USA",
          std::to_string(100 + i / 100),
          "TOWN " + std::string(number),
          "NY",
          "USA",
          std::to_string(100 + i % 100),
          100 + i};
}

const MileageFile& pairs_1234() {
  static const MileageFile file(1234, numbered_pair);
  return file;
}

// The counter, nine wide, right-aligned at the end of row 2.
std::string counter(const Scenario& s) {
  return text_at(s, kMileageList, 2, 55, 9);
}
std::string shown_as(const std::string& figure) {
  return std::string(9 - figure.size(), ' ') + figure;
}

// A new pair typed into the form from its first field; the abbreviations complete by themselves.
void type_pair(Scenario& s, std::string_view from_abbr, std::string_view to_abbr,
               std::string_view miles = "187") {
  s.type("BOSTON").keys({kEnter}).type("MA").type("USA").type(from_abbr);
  s.type("NEW YORK").keys({kEnter}).type("NY").type("USA").type(to_abbr);
  if (!miles.empty()) s.type(miles).keys({kEnter});
}

struct CounterCase {
  const char* what;
  std::function<void(Scenario&)> keys;
  int records;  // in the file and on the counter afterwards
};

TEST(MileageCounter, CountsThePairsThatWritesLeaveInTheFile) {
  // clang-format off
  const CounterCase cases[] = {
      {"opening",                      [](Scenario&) {},                                     1234},
      {"an add",                       [](Scenario& s) { s.keys({kIns}); type_pair(s, "BOS", "JFK"); }, 1235},
      {"a delete",                     [](Scenario& s) { s.keys({kDel, kEnter}); },          1233},
      {"a change",                     [](Scenario& s) { s.keys({kEnter, kCtrlEnter}); },    1234},
      {"an add left with Esc",         [](Scenario& s) { s.keys({kIns}).type("BOSTON").keys({kEnter, kEsc, kEsc}); }, 1234},
      {"an add left with Ctrl-Esc",    [](Scenario& s) { s.keys({kIns}); type_pair(s, "BOS", "JFK", ""); s.keys({kCtrlEsc}); }, 1234},
      {"a delete refused",             [](Scenario& s) { s.keys({kDel, kEsc, kCtrlEsc}); },  1234},
      {"an add refused for its pair",  [](Scenario& s) { s.keys({kIns}); type_pair(s, "100", "101", ""); s.keys({kCtrlEsc}); }, 1234},
      {"two adds and a delete",        [](Scenario& s) {
         s.keys({kIns}); type_pair(s, "BOS", "JFK");
         s.keys({kIns}); type_pair(s, "JFK", "BOS");
         s.keys({kCtrlPgDn, kDel, kEnter}); },                                                1235},
  };
  // clang-format on
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(pairs_1234().in_folder());
    ACTION = 0;
    c.keys(s);
    EXPECT_FALSE(s.run(MILEAGE_TAB)) << s.screen_text();
    EXPECT_TRUE(s.shows("Mileage File Maintenance")) << s.screen_text();
    EXPECT_EQ(rec::file(FileId::MILEAGE).count(), c.records);
    const std::string figure = std::to_string(c.records);
    EXPECT_EQ(counter(s), shown_as(figure.substr(0, 1) + "," + figure.substr(1)));
  }
}

// The form's field on the screen: TO ABBR at (9, 15), MILES at (10, 15), the message at (3, 4).
std::string form_text(const Scenario& s, int row, int col, int width) {
  return text_at(s, kMileageForm, row, col, width);
}

// Reaches TO ABBR of the list's first (Boston) or second (Chicago) pair in a change.
void to_the_to_abbr(Scenario& s, int pair) {
  if (pair == 2) s.keys({kDown});
  s.keys({kEnter});
  for (int i = 0; i < 7; ++i) s.keys({kEnter});
}

class MileageWriteErrors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fault_vfs::install(); }
  void SetUp() override { set_record_file_vfs(fault_vfs::kName); }
  void TearDown() override {
    fault_vfs::disarm();
    set_record_file_vfs("");
  }
};

// The add fails on the disk and the user acknowledges it: the form stays with the pair typed,
// the count stays; leaving changes nothing, saving again counts the pair once.
TEST_F(MileageWriteErrors, AFailedWriteIsNotCountedAndTheSavedOneIsCountedOnce) {
  struct Case {
    const char* what;
    std::function<void(Scenario&)> save;
    std::vector<int> after_the_error;
    int records;
    std::string_view message;  // on the form, when it is still open
  };
  const auto add = [](Scenario& s) {
    s.keys({kIns});
    type_pair(s, "BOS", "JFK");
  };
  // The first pair's miles changed; its own pair is no other record's on the second save.
  const auto change = [](Scenario& s) {
    to_the_to_abbr(s, 1);
    s.keys({kEnter}).type("190").keys({kEnter});
  };
  const Case cases[] = {
      {"an add left after the error", add, {kEnter, kCtrlEsc}, 1234, ""},
      {"an add saved again after the error", add, {kEnter, kCtrlEnter}, 1235, ""},
      {"a change saved again after the error", change, {kEnter, kCtrlEnter}, 1234, ""},
      {"a change waiting after the error", change, {kEnter}, 1234, "DISK FULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(pairs_1234().in_folder());
    ACTION = 0;
    c.save(s);
    for (int k : c.after_the_error) s.keys({k});
    fault_vfs::arm({.mode = fault_vfs::Mode::kFailOnce, .at_operation = 1, .disk_full = true});
    EXPECT_FALSE(s.run(MILEAGE_TAB));
    EXPECT_TRUE(fault_vfs::triggered());
    fault_vfs::disarm();
    EXPECT_EQ(rec::file(FileId::MILEAGE).count(), c.records);
    EXPECT_EQ(counter(s), shown_as(c.records == 1234 ? "1,234" : "1,235")) << s.screen_text();
    if (!c.message.empty()) {
      EXPECT_EQ(form_text(s, 3, 4, kMessageWidth), zt::centred(c.message, kMessageWidth));
    }
  }
  // The change went through once saved again.
  Scenario s(pairs_1234().in_folder());
  ACTION = 0;
  change(s);
  s.keys({kEnter, kCtrlEnter});
  fault_vfs::arm({.mode = fault_vfs::Mode::kFailOnce, .at_operation = 1, .disk_full = true});
  EXPECT_FALSE(s.run(MILEAGE_TAB));
  fault_vfs::disarm();
  ASSERT_TRUE(rec::get_by_pointer(FileId::MILEAGE, 1));
  EXPECT_EQ(rec::exact(MIL::MILES).units, 190);
}

// BOSTON BOS to NEW YORK JFK and CHICAGO ORD to LOS ANGELES LAX.
const MileageFile& two_pairs() {
  static const MileageFile file(2, [](int i) {
    return i == 0 ? Pair{"BOSTON", "MA", "USA", "BOS", "NEW YORK", "NY", "USA", "JFK", 187}
                  : Pair{"CHICAGO", "IL", "USA", "ORD", "LOS ANGELES", "CA", "USA", "LAX", 1745};
  });
  return file;
}

TEST(MileageForm, APairOfAbbreviationsAnotherRecordHasIsRefusedBeforeTheMiles) {
  constexpr std::string_view kRefused = "CREATES DUPLICATE ENTRY";
  constexpr std::string_view kAdded = "Record will be Added";
  constexpr std::string_view kChanged = "Record will be Changed";
  struct Case {
    const char* what;
    std::function<void(Scenario&)> keys;
    std::string_view message;
  };
  // clang-format off
  const Case cases[] = {
      {"an add of a pair that is there",  [](Scenario& s) { s.keys({kIns}); type_pair(s, "BOS", "JFK", ""); }, kRefused},
      {"in small letters",                [](Scenario& s) { s.keys({kIns}); type_pair(s, "bos", "jfk", ""); }, kRefused},
      {"the reversed pair",               [](Scenario& s) { s.keys({kIns}); type_pair(s, "JFK", "BOS", ""); }, kAdded},
      {"a change that keeps its pair",    [](Scenario& s) { to_the_to_abbr(s, 1); s.keys({kEnter}); },         kChanged},
      {"a change onto another's pair",    [](Scenario& s) {
         to_the_to_abbr(s, 2); s.keys({kUp, kUp, kUp, kUp, kDel, kDel, kDel}).type("BOS");
         s.keys({kEnter, kEnter, kEnter, kDel, kDel, kDel}).type("JFK"); },                                   kRefused},
      {"a change to its reversed pair",   [](Scenario& s) {
         to_the_to_abbr(s, 2); s.keys({kUp, kUp, kUp, kUp, kDel, kDel, kDel}).type("LAX");
         s.keys({kEnter, kEnter, kEnter, kDel, kDel, kDel}).type("ORD"); },                                   kChanged},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s(two_pairs().in_folder());
    ACTION = 0;
    c.keys(s);
    EXPECT_FALSE(s.run(MILEAGE_TAB));
    const bool refused = c.message == kRefused;
    EXPECT_EQ(s.beeps(), refused ? 1 : 0);
    EXPECT_EQ(form_text(s, 3, 4, 30), zt::centred(c.message, kMessageWidth)) << s.screen_text();
    // Refused: the cursor is back in TO ABBR (row 9); accepted: it is in MILES (row 10).
    EXPECT_EQ(s.console().shown().cursor_row + 1, kMileageForm.row + (refused ? 9 : 10) - 1);
    EXPECT_EQ(rec::file(FileId::MILEAGE).count(), 2) << "nothing written yet";
  }
}

// A refused pair is mended in TO ABBR itself and the pair saved with its miles; a change that
// keeps its pair saves its new miles.
TEST(MileageForm, TheMendedPairIsSavedAndAChangeKeepingItsPairToo) {
  Scenario s(two_pairs().in_folder());
  ACTION = 0;
  s.keys({kIns});
  type_pair(s, "BOS", "JFK", "");
  s.keys({kDel, kDel, kDel}).type("LGA").type("184").keys({kEnter});
  s.keys({kCtrlPgUp});  // the page started with the new pair
  to_the_to_abbr(s, 1);
  s.keys({kEnter}).type("190").keys({kEnter});
  EXPECT_FALSE(s.run(MILEAGE_TAB));
  EXPECT_EQ(s.beeps(), 1);
  std::vector<std::string> pairs;
  rec::set_start(MIL::ABBR_KEY);
  while (rec::next(FileId::MILEAGE))
    pairs.push_back(rec::text(MIL::FROM_ABBR) + rec::text(MIL::TO_ABBR) + " " +
                    rec::shown(MIL::MILES));
  EXPECT_EQ(pairs, (std::vector<std::string>{"BOSJFK    190", "BOSLGA    184", "ORDLAX  1,745"}));
  EXPECT_EQ(counter(s), shown_as("3"));
}

// Miles run from 0 to 99,999: a negative figure would reach the travel log's points.
TEST(MileageForm, MilesFromNoughtTo99999) {
  struct Case {
    std::string_view typed;
    bool taken;
  };
  const Case cases[] = {{"0", true}, {"99999", true}, {"-1", false}, {"100000", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    Scenario s(two_pairs().in_folder());
    ACTION = 0;
    s.keys({kIns});
    type_pair(s, "JFK", "BOS", c.typed);
    EXPECT_FALSE(s.run(MILEAGE_TAB));
    EXPECT_EQ(rec::file(FileId::MILEAGE).count(), c.taken ? 3 : 2);
    EXPECT_EQ(s.beeps() > 0, !c.taken);
  }
}

// What this file holds is what the distance lists read, in the same run.
TEST(MileageFile, APairAddedHereIsFoundByBothDistanceLists) {
  Scenario s(two_pairs().in_folder());
  ACTION = 0;
  s.keys({kIns});
  type_pair(s, "BOS", "LGA", "184");
  s.keys({kEsc});
  EXPECT_TRUE(s.run(MILEAGE_TAB));
  const Corner distances = centred(16, 80);
  ACTION = 0;
  s.type("BOSTON").keys({kEnter}).type("NEW YORK").keys({kEnter, kDown});
  EXPECT_FALSE(s.run(CITY_DIS));
  EXPECT_EQ(text_at(s, distances, 10, 3, 76),
            "BOSTON              MA USA  NEW YORK            NY USA    184     296   0:54")
      << s.screen_text();
  EXPECT_EQ(text_at(s, distances, 11, 31, 3), "LGA");
  ACTION = 0;
  s.type("BOS").type("LGA");
  EXPECT_FALSE(s.run(ABBREV_DIS));
  // Both entries show the pair under the bar.
  EXPECT_EQ(text_at(s, distances, 5, 9, 3) + text_at(s, distances, 5, 35, 3), "BOSLGA")
      << s.screen_text();
  EXPECT_EQ(text_at(s, distances, 10, 31, 3), "LGA");
}

}  // namespace
}  // namespace zt::test
