// The world clock on a fake clock set to fixed instants of the past: every city's true local
// time on both screens (daylight saving on one side of the Atlantic and not the other, a
// half-hour zone, the 12-hour texts around noon and midnight), the machine's own time and date
// in its own zone, a new minute drawn while no key comes, the keys, and a zone that cannot be
// loaded.
#include "utilities/world_clock.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/support/golden.h"
#include "tests/utilities/utility_screen_test.h"

namespace zt::test {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using namespace key;

constexpr Instant utc(int y, unsigned m, unsigned d, hours h, minutes min = 0min) {
  return Instant{sys_days{year{y} / month{m} / day{d}} + h + min};
}

// Where each time stands in the window (row 6, column 13 of the screen), by what it is the time of.
struct Place {
  std::string_view what;
  int row, col, width;
};
// clang-format off
constexpr Place kPlaces[] = {
    {"New York",     6, 20, 7}, {"Tokyo",       6, 42, 7},
    {"Chicago",      8, 20, 7}, {"Bangkok",     8, 42, 7},
    {"Denver",      10, 20, 7}, {"Delhi",      10, 42, 7},
    {"Los Angeles", 12, 20, 7}, {"Moscow",     12, 42, 7},
    {"Honolulu",    14, 20, 7}, {"Paris",      14, 42, 7},
    {"Sidney",      16, 20, 7}, {"London(GMT)", 16, 42, 7},
    {"machine time", 2,  4, 7}, {"machine date", 2, 42, 10},
};
// clang-format on
constexpr int kWindowRow = 6, kWindowCol = 13;

std::string shown_at(const ScreenImage& image, std::string_view what) {
  for (const Place& p : kPlaces)
    if (p.what == what)
      return text_of(image, kWindowRow + p.row - 1, kWindowCol + p.col - 1, p.width);
  ADD_FAILURE() << "no place for " << what;
  return {};
}

bool shows_daylight_heading(const ScreenImage& image) {
  return text_of(image, kWindowRow + 3, kWindowCol + 17, 21) == "Daylight Savings Time";
}

struct Shown {
  std::string_view what;
  std::string_view text;
};
struct ClockCase {
  std::string_view moment;
  Instant instant;
  int machine_offset_minutes;  // east of UTC
  std::vector<Shown> shown;
};

// clang-format off
const ClockCase kClockCases[] = {
    {"2026-03-20 12:00 UTC: the US on summer time, Europe not yet, Sydney still on summer time",
     utc(2026, 3, 20, 12h), 330,
     {{"New York", " 8:00AM"}, {"Tokyo",    " 9:00PM"}, {"Chicago",     " 7:00AM"},
      {"Bangkok",  " 7:00PM"}, {"Denver",   " 6:00AM"}, {"Delhi",       " 5:30PM"},
      {"Los Angeles", " 5:00AM"}, {"Moscow", " 3:00PM"}, {"Honolulu",   " 2:00AM"},
      {"Paris",    " 1:00PM"}, {"Sidney",   "11:00PM"}, {"London(GMT)", "12:00PM"},
      // the machine keeps Delhi's time
      {"machine time", " 5:30PM"}, {"machine date", " 3/20/2026"}}},
    {"2026-07-15 14:00 UTC: summer in the north, winter in Sydney, where the day has turned",
     utc(2026, 7, 15, 14h), -300,
     {{"New York", "10:00AM"}, {"Tokyo",    "11:00PM"}, {"Chicago",     " 9:00AM"},
      {"Bangkok",  " 9:00PM"}, {"Denver",   " 8:00AM"}, {"Delhi",       " 7:30PM"},
      {"Los Angeles", " 7:00AM"}, {"Moscow", " 5:00PM"}, {"Honolulu",   " 4:00AM"},
      {"Paris",    " 4:00PM"}, {"Sidney",   "12:00AM"}, {"London(GMT)", " 3:00PM"},
      // a machine kept on a fixed five hours west of UTC
      {"machine time", " 9:00AM"}, {"machine date", " 7/15/2026"}}},
    {"2026-03-20 07:00 UTC: half past noon in Delhi, midnight in Los Angeles",
     utc(2026, 3, 20, 7h), -600,
     {{"Delhi", "12:30PM"}, {"Los Angeles", "12:00AM"}, {"Honolulu", " 9:00PM"},
      {"machine time", " 9:00PM"}, {"machine date", " 3/19/2026"}}},
};
// clang-format on

using WorldClock = UtilityScreenTest;

TEST_F(WorldClock, BothScreensShowEachCitysTrueTimeAndTheMachinesOwn) {
  for (const ClockCase& c : kClockCases) {
    console_.screens.clear();
    clock_.set_instant(c.instant, minutes{c.machine_offset_minutes});
    keys({f(2), kEnter, kEnter});
    ASSERT_TRUE(run(TIME_ZONE)) << c.moment;
    ASSERT_EQ(shown().size(), 3u) << c.moment
                                  << ": the clock, the daylight-saving clock, the clock";
    for (const ShownScreen& screen : shown()) {
      for (const Shown& s : c.shown)
        EXPECT_EQ(shown_at(screen.image, s.what), s.text) << c.moment << ", " << s.what;
    }
    EXPECT_TRUE(shows_daylight_heading(shown()[1].image)) << c.moment;
    EXPECT_FALSE(shows_daylight_heading(shown()[2].image)) << c.moment;
  }
}

TEST_F(WorldClock, LooksAsDesigned) {
  clock_.set_instant(utc(2026, 3, 20, 12h));
  keys({f(2), kEnter, kEnter});
  ASSERT_TRUE(run(TIME_ZONE));
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_TRUE(matches_golden(shown()[0].image, "utilities_time_zone"));
  EXPECT_TRUE(matches_golden(shown()[1].image, "utilities_ds_time_zone"));
}

// While no key comes the clock is drawn again about once a second, and a new minute shows
// within that second, on the machine's time and the cities' alike.
TEST_F(WorldClock, ANewMinuteShowsWithinASecondWhileNoKeyComes) {
  clock_.set_instant(utc(2026, 3, 20, 12h) + 59s + 500ms);
  EXPECT_FALSE(run(TIME_ZONE));
  ASSERT_GE(shown().size(), 3u);
  EXPECT_EQ(shown_at(shown()[0].image, "New York"), " 8:00AM");
  const ShownScreen& next = shown()[1];
  EXPECT_EQ(shown_at(next.image, "New York"), " 8:01AM");
  EXPECT_EQ(shown_at(next.image, "Delhi"), " 5:31PM");
  EXPECT_EQ(shown_at(next.image, "machine time"), "12:01PM");
  constexpr std::int32_t kNoon01 = (12 * 3600 + 60) * 100 + 1;
  EXPECT_GE(next.time_of_day, kNoon01);
  EXPECT_LE(next.time_of_day, kNoon01 + 100);
  // Only the minute changes the screen: the next drawing that differs is a minute later.
  EXPECT_GE(shown()[2].time_of_day - next.time_of_day, 6'000 - 100);
}

struct KeyCase {
  std::string_view name;
  std::vector<int> keys;
  std::int16_t action_after;  // ACTION was 7
  int beeps;
  bool daylight_clock_shown;
};

// clang-format off
const KeyCase kKeyCases[] = {
    {"Enter closes with ACTION 0",                 {kEnter},                   0, 0, false},
    {"Ctrl-Enter closes with ACTION 0",            {kCtrlEnter},               0, 0, false},
    {"Esc closes, ACTION as it was",               {kEsc},                     7, 0, false},
    {"Ctrl-Esc closes at once, ACTION as it was",  {kCtrlEsc},                 7, 0, false},
    {"a letter beeps and the clock stays",         {'x', kEnter},              0, 1, false},
    {"F2 opens the daylight clock; Esc in each",   {f(2), kEsc, kEsc},         7, 0, true},
    {"Enter there leaves ACTION to the clock",     {f(2), kEnter, kEsc},       7, 0, true},
    {"F2 there beeps",                             {f(2), f(2), kEnter, kEnter}, 0, 1, true},
    {"Ctrl-Esc there goes back to the clock",      {f(2), kCtrlEsc, kEnter},   0, 0, true},
};
// clang-format on

TEST_F(WorldClock, KeysOfBothScreens) {
  clock_.set_instant(utc(2026, 3, 20, 12h));
  for (const KeyCase& c : kKeyCases) {
    console_.screens.clear();
    const int beeps_before = console_.beeps();
    ACTION = 7;
    for (int k : c.keys) keys({k});
    ASSERT_TRUE(run(TIME_ZONE)) << c.name;
    EXPECT_EQ(ACTION, c.action_after) << c.name;
    EXPECT_EQ(console_.beeps() - beeps_before, c.beeps) << c.name;
    const bool daylight_shown = std::ranges::any_of(
        shown(), [](const ShownScreen& s) { return shows_daylight_heading(s.image); });
    EXPECT_EQ(daylight_shown, c.daylight_clock_shown) << c.name;
    EXPECT_EQ(screen_.window_count(), 0) << c.name;
  }
}

TEST(ZoneTimeText, ACityWhoseZoneCannotBeLoadedShowsNoTime) {
  const Instant noon = utc(2026, 3, 20, 12h);
  EXPECT_EQ(zone_time_text(noon, "Asia/Kolkata"), " 5:30PM");
  EXPECT_EQ(zone_time_text(noon, "Atlantis/Capital"), "--:--  ");
  EXPECT_EQ(zone_time_text(noon, ""), "--:--  ");
}

}  // namespace
}  // namespace zt::test
