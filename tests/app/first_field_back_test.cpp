// Up and Shift-Tab in the first field of every screen of the program: the screen stays open and
// reads the next key (a loop over the fields that completes its first stop again and again
// without reading one would spin for ever), and Ctrl-Esc then leaves without writing anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/city_record_types.h"
#include "services/terminal/keys.h"
#include "tests/members/member_records.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using namespace key;

// A screen that never asks for a key again would hang the suite; the alarm ends the test
// process instead, naming the case, and the test runner reports the failure.
class EndsWithin {
 public:
  EndsWithin(unsigned seconds, const std::string& what) {
    hung_case_ = "\nhung: " + what + "\n";
    std::signal(SIGALRM, [](int) {
      (void)!::write(STDERR_FILENO, hung_case_.data(), hung_case_.size());
      std::_Exit(1);
    });
    ::alarm(seconds);
  }
  ~EndsWithin() {
    ::alarm(0);
    std::signal(SIGALRM, SIG_DFL);
  }
  EndsWithin(const EndsWithin&) = delete;
  EndsWithin& operator=(const EndsWithin&) = delete;

 private:
  static inline std::string hung_case_;
};

// One record in every file a screen below lists.
void add_one_of_each() {
  rec::clear(FileId::PHONE, rec::Fill::kBlanks);
  rec::set_text(PHO::NAME, "Smith, John");
  ASSERT_EQ(rec::add(FileId::PHONE), 0);
  test::add_program({.name = "Delta", .balance = 1'000});
  rec::clear(FileId::LOG, rec::Fill::kBlanks);
  rec::set_text(LOG::AIRLINE, "Delta");
  rec::set_text(LOG::FROM_CITY, "BOSTON");
  ASSERT_EQ(rec::add(FileId::LOG), 0);
  ASSERT_EQ(test::add_pair({"BOSTON", "BOS", "CHICAGO", "ORD", 867}), 0);
  test::add_place(CIT::kAirport, "BOSTON", "LOGAN", "BOS");
}

std::vector<std::int64_t> record_counts() {
  std::vector<std::int64_t> counts;
  for (FileId id : {FileId::PHONE, FileId::FFCLUBS, FileId::LOG, FileId::MILEAGE, FileId::CITY,
                    FileId::SPECFILE})
    counts.push_back(rec::file(id).count());
  return counts;
}

struct FirstField {
  std::string_view screen;     // the screen whose first field is tried
  std::string_view procedure;  // what the run starts with
  std::vector<int> reach;      // keys that open that screen and bring it to its first field
  int screens_to_leave;        // Ctrl-Esc presses that take the run back out
};

TEST(FirstField, UpAndShiftTabKeepEveryScreenReadingKeys) {
  const FirstField screens[] = {
      {"PHONE_MAINT", "PHONE_MAINT", {}, 1},
      {"PHONE", "PHONE_MAINT", {kEnter}, 2},
      {"PHONE_INQ", "PHONE_INQ", {}, 1},
      {"MEMBER_MAINT", "MEMBER_MAINT", {}, 1},
      {"FF_MEM", "MEMBER_MAINT", {kEnter}, 2},
      {"MEMBER_INQ", "MEMBER_INQ", {}, 1},
      {"MEM_INQ", "MEMBER_INQ", {kEnter}, 2},
      {"TRAVLOG", "TRAVLOG", {}, 1},
      {"LOGMAINT", "TRAVLOG", {kEnter}, 2},
      {"MEMBER_MAINT as the airline look-up", "TRAVLOG", {kEnter, kEnter, f(2)}, 3},
      {"CITY_DIS as the city look-up",
       "TRAVLOG",
       {kEnter, kEnter, kEnter, kEnter, kEnter, f(2)},
       3},
      {"CITY_DIS", "CITY_DIS", {}, 1},
      {"ABBREV_DIS", "ABBREV_DIS", {}, 1},
      {"ABBREV", "ABBREV", {}, 1},
      {"UPD_SPECFILE", "UPD_SPECFILE", {}, 1},
  };
  for (const FirstField& screen : screens) {
    for (int back : {kUp, kShiftTab}) {
      const std::string what = std::string(screen.screen) + (back == kUp ? ", Up" : ", Shift-Tab");
      SCOPED_TRACE(what);
      test::Scenario s;
      add_one_of_each();
      const std::vector<std::int64_t> before = record_counts();
      for (int k : screen.reach) s.keys({k});
      s.keys({back, back});
      for (int i = 0; i < screen.screens_to_leave; ++i) s.keys({kCtrlEsc});
      const EndsWithin guard(30, what);
      EXPECT_TRUE(s.run(screen.procedure)) << s.screen_text();
      EXPECT_TRUE(s.console().script_done()) << "a back key left the screen";
      EXPECT_EQ(record_counts(), before);
    }
  }
}

}  // namespace
}  // namespace zt
