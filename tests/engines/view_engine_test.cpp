// The view engine on small instances: a record shown whole that writes nothing and refuses
// adding and deleting, its keys, a view with keys of its own and a view that redraws itself as
// the clock moves; and a list whose Ins, Enter and Del go to such a view.
#include "engines/view_engine.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engines/browse_engine.h"
#include "services/screen/help.h"
#include "tests/support/files_on_screen.h"

namespace zt::test {
namespace {

using namespace key;

constexpr Origin kTopLeft{1, 1};
constexpr WindowSpec kListWindow{.rows = 14, .cols = 40, .row = 1, .col = 1, .attr = 0x07};
constexpr WindowSpec kViewWindow{.rows = 8, .cols = 40, .row = 16, .col = 1, .attr = 0x30};
constexpr Origin kViewTopLeft{16, 1};

// --- a city shown whole ---

std::string city_in_capitals(const ScreenState&) {
  std::string city = rec::text(CIT::CITY);
  for (char& c : city) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return city;
}
constexpr ScreenText kCityTexts[] = {{2, 3, "City:"}, {4, 3, "Per Diem:"}};
constexpr ShownField kCityValues[] = {
    {.row = 2, .col = 10, .field = CIT::CITY},
    {.row = 3, .col = 10, .compute = city_in_capitals, .width = 19},
    {.row = 4, .col = 13, .field = CIT::PRICE, .picture = number_picture("ZZ0")},
};
int city_views = 0;
void count_view(ViewRun&) {
  ++city_views;
}
constexpr ViewSpec kCityView = {
    .layout = {.window = kViewWindow, .help = "CITY_GEN", .texts = kCityTexts},
    .values = kCityValues,
    .refresh = count_view,
};
void CITY_VIEW() {
  run_view(kCityView);
}

// Every byte of the data files in the test's folder, by file name.
std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    bytes[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return bytes;
}

class CityView : public FilesOnScreenTest {
 protected:
  CityView() : FilesOnScreenTest({FileId::CITY}) {}
  void SetUp() override {
    FilesOnScreenTest::SetUp();
    city_views = 0;
    const struct {
      const char* city;
      int price;
    } cities[] = {{"Atlanta", 110}, {"Boston", 150}, {"Chicago", 130},
                  {"Denver", 120},  {"El Paso", 90}, {"Fresno", 80}};
    for (const auto& c : cities) {
      rec::clear(FileId::CITY, rec::Fill::kBlanks);
      rec::set_text(CIT::TYPE, "C ");
      rec::set_text(CIT::CITY, c.city);
      rec::set_exact(CIT::PRICE, {c.price, 0});
      ASSERT_EQ(data_file(FileId::CITY).add(), 0);
      pointers_.push_back(data_file(FileId::CITY).pointer());
    }
  }
  void show_city(int n) {
    ASSERT_EQ(data_file(FileId::CITY).get(pointers_[static_cast<std::size_t>(n)]), 0);
    ACTION = 2;
  }
  std::vector<std::int32_t> pointers_;
};

TEST_F(CityView, ShowsTheRecordAndClosesAsItsKeysSay) {
  const struct {
    std::vector<int> keys;
    std::int16_t action_after;
    int beeps;
  } cases[] = {
      {{kEnter}, 0, 0},
      {{kCtrlEnter}, 0, 0},
      {{kEsc}, 2, 0},
      {{kCtrlEsc}, 2, 0},
      {{'x', kDel, kIns, kEnter}, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    const int beeps = console_.beeps();
    show_city(1);
    const auto before = files_in(dir_);
    for (int k : c.keys) keys({k});
    EXPECT_TRUE(run(CITY_VIEW));
    EXPECT_EQ(ACTION, c.action_after);
    EXPECT_EQ(console_.beeps() - beeps, c.beeps);
    EXPECT_EQ(files_in(dir_), before) << "a view writes nothing";
    EXPECT_EQ(screen_.window_count(), 0);
  }
}

TEST_F(CityView, ShowsFieldsAndComputedTextsAfreshAfterEachKey) {
  show_city(1);
  keys({'x', 'y'});
  EXPECT_FALSE(run(CITY_VIEW));
  EXPECT_EQ(text(kViewTopLeft, 2, 3, 14), "City:  Boston ");
  EXPECT_EQ(text(kViewTopLeft, 3, 10, 19), "BOSTON             ");
  EXPECT_EQ(text(kViewTopLeft, 4, 3, 13), "Per Diem: 150");
  EXPECT_EQ(city_views, 3);  // at open and after each of the two keys
  EXPECT_FALSE(console_.shown().cursor_visible);
}

TEST_F(CityView, CalledToAddOrDeleteItBeepsThreeTimesAndReturnsAtOnce) {
  for (std::int16_t action : {1, 3}) {
    SCOPED_TRACE(action);
    const int beeps = console_.beeps();
    show_city(2);
    ACTION = action;
    EXPECT_TRUE(run(CITY_VIEW));  // no key read
    EXPECT_EQ(ACTION, action);
    EXPECT_EQ(console_.beeps() - beeps, 3);
    EXPECT_EQ(city_views, 0);
  }
}

TEST_F(CityView, F1ShowsTheHelpTopicOfTheView) {
  show_city(1);
  keys({kF1});
  EXPECT_FALSE(run(CITY_VIEW));
  EXPECT_NE(console_.text().find(std::string(kHelpFileMissing)), std::string::npos)
      << console_.text();
  EXPECT_EQ(console_.beeps(), 0);
}

// Help is a key that does not close the view: what the view works out is shown afresh after it,
// as after any other such key (the system information's date and time).
TEST_F(CityView, AfterItsHelpTheViewIsShownAfresh) {
  show_city(1);
  keys({kF1, kEsc});  // Esc closes the help message
  EXPECT_FALSE(run(CITY_VIEW));
  EXPECT_EQ(city_views, 2);  // at open and after the help
}

// --- a clock face: a key of its own, the cursor at its prompt, a redraw as time passes ---

std::string hh_mm(const ScreenState&) {
  return format_time_hhmm(zt::screen().clock().time_of_day());
}
std::vector<std::int32_t> refreshed_at;  // the clock at each refresh that no key caused
std::vector<std::int32_t> keys_handled_at;
void note_refresh(ViewRun& view) {
  if (view.key() == kNone) refreshed_at.push_back(view.screen().clock().time_of_day());
}
void handle_f2(ViewRun& view) {
  keys_handled_at.push_back(view.screen().clock().time_of_day());
}
constexpr ScreenText kClockTexts[] = {{5, 3, "Press ENTER to Exit"}};
constexpr ShownField kClockValues[] = {{.row = 2, .col = 3, .compute = hh_mm, .width = 5}};
constexpr ViewKey kClockKeys[] = {{.key = f(2), .handler = handle_f2}};
constexpr ViewSpec kClockView = {
    .layout = {.window = kViewWindow, .help = "CLOCK", .texts = kClockTexts},
    .values = kClockValues,
    .keys = kClockKeys,
    .refresh = note_refresh,
    .refresh_every = 100,
    .pause_row = 5,
    .pause_col = 22,
    .refuses_add_and_delete = false,
};
void CLOCK_VIEW() {
  run_view(kClockView);
}

class ClockView : public FilesOnScreenTest {
 protected:
  ClockView() : FilesOnScreenTest({}) {}
  void SetUp() override {
    FilesOnScreenTest::SetUp();
    refreshed_at.clear();
    keys_handled_at.clear();
    clock_.set_time(3'603'001);  // 10:00:30
  }
};

TEST_F(ClockView, ItsOwnKeyRunsAtOnceAndTheViewStaysWithTheCursorAtItsPrompt) {
  ACTION = 1;  // called from a menu, whatever ACTION holds
  pause(30);
  keys({f(2)});
  EXPECT_FALSE(run(CLOCK_VIEW));
  ASSERT_EQ(keys_handled_at.size(), 1u);
  EXPECT_LT(keys_handled_at[0] - 3'603'001, 50) << "read when it came, not at the next redraw";
  EXPECT_EQ(console_.beeps(), 0);
  EXPECT_TRUE(console_.shown().cursor_visible);
  EXPECT_EQ(console_.shown().cursor_row + 1, kViewTopLeft.row + 4);
  EXPECT_EQ(console_.shown().cursor_col + 1, 22);
}

// Once the keys run out the user has walked away: the face is drawn again about once a second
// and shows each new minute within that second.
TEST_F(ClockView, WhileNoKeyComesTheFaceIsRedrawnAboutOnceASecond) {
  std::vector<std::pair<std::int32_t, std::string>> minutes_shown;
  console_.presented = [&] {
    const std::string shown = text(kViewTopLeft, 2, 3, 5);
    if (minutes_shown.empty() || minutes_shown.back().second != shown)
      minutes_shown.push_back({clock_.time_of_day(), shown});
  };
  keys({'x'});
  EXPECT_FALSE(run(CLOCK_VIEW));
  console_.presented = nullptr;
  ASSERT_GE(minutes_shown.size(), 3u);
  EXPECT_EQ(minutes_shown[0].second, "10:00");
  EXPECT_EQ(minutes_shown[1].second, "10:01");
  EXPECT_GE(minutes_shown[1].first, 3'606'001);
  EXPECT_LT(minutes_shown[1].first, 3'606'001 + 110);
  ASSERT_GE(refreshed_at.size(), 2u);
  for (std::size_t i = 1; i < refreshed_at.size(); ++i)
    ASSERT_GE(refreshed_at[i] - refreshed_at[i - 1], 100) << "no busy waiting";
}

// --- a list whose Ins, Enter and Del go to the city view ---

constexpr BrowseColumn kCityColumns[] = {{.col = 3, .field = CIT::CITY}};
constexpr BrowseSpec kCityList = {
    .file = FileId::CITY,
    .key = CIT::TYPE_KEY,
    .layout = {.window = kListWindow},
    .locator = {.row = 2, .col = 3, .width = 19, .fills = CIT::CITY},
    .page = {.row = 3, .col = 2, .entries = 4, .bar_width = 30},
    .columns = kCityColumns,
    .view = CITY_VIEW,
    .prefix = "C ",
};
void CITY_LIST() {
  run_browse(kCityList);
}

class ListWithAView : public CityView {
 protected:
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (int r = 3; r <= 6; ++r) result.push_back(trim(text(kTopLeft, r, 3, 19)));
    return result;
  }
  int bar_line() const {
    for (int r = 3; r <= 6; ++r)
      if (attr(kTopLeft, r, 3) != 0x07) return r - 2;
    return 0;
  }
};

TEST_F(ListWithAView, InsAndDelAreRefusedByTheViewAndChangeNothing) {
  const auto before = files_in(dir_);
  keys({kDown, kIns, kDel});
  EXPECT_FALSE(run(CITY_LIST));
  EXPECT_EQ(console_.beeps(), 6);
  EXPECT_EQ(city_views, 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Atlanta", "Boston", "Chicago", "Denver"}));
  EXPECT_EQ(bar_line(), 2);
  EXPECT_EQ(files_in(dir_), before);
}

TEST_F(ListWithAView, EnterInTheViewRebuildsThePageOnTheRecordAndEscLeavesItAsItWas) {
  const struct {
    int closes_with;
    std::vector<std::string> page;
    int bar;
  } cases[] = {
      {kEnter, {"Chicago", "Denver", "El Paso", "Fresno"}, 1},
      {kEsc, {"Atlanta", "Boston", "Chicago", "Denver"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closes_with);
    keys({kDown, kDown, kEnter, c.closes_with});
    EXPECT_FALSE(run(CITY_LIST));
    EXPECT_EQ(city_views, 1);
    city_views = 0;
    EXPECT_EQ(lines(), c.page);
    EXPECT_EQ(bar_line(), c.bar);
  }
}

class EmptyListWithAView : public ListWithAView {
 protected:
  void SetUp() override {
    FilesOnScreenTest::SetUp();
    city_views = 0;
  }
};

TEST_F(EmptyListWithAView, ReturnsAtOnceWithoutCallingTheViewOrBeeping) {
  ACTION = 0;
  EXPECT_TRUE(run(CITY_LIST));  // no key read
  EXPECT_EQ(city_views, 0);
  EXPECT_EQ(console_.beeps(), 0);
  EXPECT_EQ(ACTION, 0);
}

}  // namespace
}  // namespace zt::test
