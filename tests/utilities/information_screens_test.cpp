// The metric card and the system information screen: every factor of the card within the
// rounding it is shown to, the temperature scale right in each cell and clear of the cell walls,
// the facts of this machine, the keys of both screens, the help topics of the three utility
// screens, and each reached from the utility menu.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_directory.h"
#include "tests/utilities/utility_screen_test.h"
#include "utilities/metric_card.h"
#include "utilities/system_info.h"
#include "utilities/world_clock.h"

namespace zt::test {
namespace {

using namespace key;
namespace fs = std::filesystem;

// --- the metric card: the whole screen, window row and column are the screen's ---

// A factor as the card shows it after "=", against its definition. The tolerance is half a unit
// of the last digit shown: the card is right when the shown figure is the exact one rounded.
struct Conversion {
  int row, col;
  std::string_view unit;  // the text before "="
  std::string_view shown;
  double exact;
  double tolerance;
};

// clang-format off
constexpr Conversion kConversions[] = {
    // row col  unit                 shown   exact (by definition)           tolerance
    { 6,  4, "1 inch(in)    ",      "2.54", 2.54,                           0.005},
    { 7,  4, "1 foot(ft)    ",      "30",   30.48,                          0.5},
    { 8,  4, "1 yard(yd)    ",      ".9",   0.9144,                         0.05},
    { 9,  4, "1 mile(mi)    ",      "1.6",  1.609344,                       0.05},
    {12,  4, "1 square inch ",      "6.5",  2.54 * 2.54,                    0.05},
    {13,  4, "1 square foot ",      ".09",  0.3048 * 0.3048,                0.005},
    {14,  4, "1 square yard ",      ".8",   0.9144 * 0.9144,                0.05},
    {15,  4, "1 square miles",      "2.6",  1.609344 * 1.609344,            0.05},
    {16,  4, "1 acre        ",      ".4",   4046.8564224 / 10'000,          0.05},
    { 6, 45, "1 ounce(oz)    ",     "28",   453.59237 / 16,                 0.5},
    { 7, 45, "1 pound(lb)    ",     ".45",  0.45359237,                     0.005},
    { 8, 45, "1 ton          ",     ".9",   2000 * 0.45359237 / 1000,       0.05},
    {11, 45, "1 teaspoon(tsp)",     "5",    3.785411784e3 / 768,            0.5},
    {12, 45, "1 ounce(fl oz) ",     "30",   3.785411784e3 / 128,            0.5},
    {13, 45, "1 cup(c)       ",     ".24",  3.785411784 / 16,               0.005},
    {14, 45, "1 pint(pt)     ",     ".47",  3.785411784 / 8,                0.005},
    {15, 45, "1 quart(qt)    ",     ".95",  3.785411784 / 4,                0.005},
    {16, 45, "1 gallon(gal)  ",     "3.8",  3.785411784,                    0.05},
};
// clang-format on

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

using MetricCard = UtilityScreenTest;

TEST_F(MetricCard, EveryFactorIsItsDefinitionRoundedAsShown) {
  EXPECT_FALSE(run(METRIC_SCRN));
  const ScreenImage& card = console_.shown();
  for (const Conversion& c : kConversions) {
    const std::string line = text_of(card, c.row, c.col, 35);
    ASSERT_EQ(line.substr(0, c.unit.size()), c.unit) << c.unit;
    ASSERT_EQ(line[c.unit.size()], '=') << c.unit;
    const std::string rest = line.substr(c.unit.size() + 1);
    const std::string factor = trimmed(rest.substr(0, rest.find(' ', rest.find_first_not_of(' '))));
    EXPECT_EQ(factor, c.shown) << c.unit;
    EXPECT_LE(std::abs(std::stod(factor) - c.exact), c.tolerance + 1e-12)
        << c.unit << " shows " << factor << ", exactly " << c.exact;
  }
}

// The scale: seven cells between walls at columns 27, 32 ... 62; centigrade on row 20,
// Fahrenheit on row 22.
TEST_F(MetricCard, TheTemperatureScalePairsEachCentigradeValueWithItsFahrenheit) {
  EXPECT_FALSE(run(METRIC_SCRN));
  const ScreenImage& card = console_.shown();
  constexpr int kFirstWall = 27, kPitch = 5;
  constexpr std::uint8_t kWall = 0xB3;
  for (int cell = 0; cell < 7; ++cell) {
    const int wall = kFirstWall + cell * kPitch;
    for (int row : {20, 22}) {
      EXPECT_EQ(card.at(row - 1, wall - 1).ch, kWall) << "row " << row << ", cell " << cell;
      EXPECT_NE(card.at(row - 1, wall + kPitch - 2).ch, ' ') << "right-aligned, cell " << cell;
    }
    const double celsius = std::stod(trimmed(text_of(card, 20, wall + 1, 4)));
    const double fahrenheit = std::stod(trimmed(text_of(card, 22, wall + 1, 4)));
    EXPECT_NEAR(fahrenheit, celsius * 9 / 5 + 32, 0.05) << celsius << " C";
  }
  EXPECT_EQ(card.at(19, 61).ch, kWall);
  EXPECT_EQ(text_of(card, 20, 17, 10), "centigrade");
  EXPECT_EQ(text_of(card, 22, 17, 9), "farenheit");
}

TEST_F(MetricCard, LooksAsDesigned) {
  EXPECT_FALSE(run(METRIC_SCRN));
  EXPECT_TRUE(matches_golden(console_.shown(), "utilities_metric_scrn"));
}

// --- system information: a window of 17 x 59 at screen row 5, column 11 ---

constexpr int kInfoRow = 5, kInfoCol = 11;
std::string info_at(const ScreenImage& image, int row, int col, int width) {
  return text_of(image, kInfoRow + row - 1, kInfoCol + col - 1, width);
}

std::string first_line_of(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

using SystemInformation = UtilityScreenTest;

TEST_F(SystemInformation, TellsTheVersionTheMomentAndThisMachine) {
  using namespace std::chrono;
  clock_.set_instant(Instant{sys_days{year{2026} / 3 / 20} + 12h + 30min}, -300min);
  EXPECT_FALSE(run(SYSTEM_INFO));
  const ScreenImage& info = console_.shown();
  EXPECT_EQ(info_at(info, 2, 4, 10), " 3/20/2026");
  EXPECT_EQ(info_at(info, 2, 50, 7), " 7:30AM");
  EXPECT_EQ(info_at(info, 5, 31, 3), "3.3");
  // The kernel's own account of itself, read apart from the program.
  const std::string kernel = first_line_of("/proc/sys/kernel/osrelease").substr(0, 28);
  EXPECT_EQ(trimmed(info_at(info, 7, 31, 28)), kernel);
  const std::string system = first_line_of("/proc/sys/kernel/ostype");
  EXPECT_EQ(info_at(info, 6, 31, static_cast<int>(system.size()) + 1), system + " ");
  // The working directory and its free space, against the standard library's view of them.
  const std::string directory = fs::current_path().string();
  const std::string shown_directory = trimmed(info_at(info, 9, 31, 28));
  if (directory.size() <= 28)
    EXPECT_EQ(shown_directory, directory);
  else
    EXPECT_EQ(shown_directory, "..." + directory.substr(directory.size() - 25));
  const fs::space_info space = fs::space(directory);
  std::string free_text = trimmed(info_at(info, 10, 31, 28));
  ASSERT_TRUE(free_text.ends_with(" MB free")) << free_text;
  std::erase(free_text, ',');
  const double free_mb = std::stod(free_text);
  const double total_mb = static_cast<double>(space.capacity) / (1 << 20);
  // Other programs write meanwhile: within a hundredth of the disk.
  EXPECT_NEAR(free_mb, static_cast<double>(space.available) / (1 << 20), total_mb / 100 + 1);
  EXPECT_TRUE(trimmed(info_at(info, 11, 31, 28)).starts_with("of ")) << info_at(info, 11, 31, 28);
}

TEST_F(SystemInformation, ALongWorkingDirectoryKeepsItsEnd) {
  const TempDirectory dir;
  const fs::path deep = dir.path() / "travel-records-of-the-whole-year";
  fs::create_directories(deep);
  const fs::path before = fs::current_path();
  fs::current_path(deep);
  EXPECT_FALSE(run(SYSTEM_INFO));
  fs::current_path(before);
  const std::string shown = info_at(console_.shown(), 9, 31, 28);
  EXPECT_EQ(shown, "..." + deep.string().substr(deep.string().size() - 25));
}

// The system names its directories in UTF-8; the screen shows code page 437, one cell a letter,
// and a long name keeps its last 25 letters, never half a letter.
TEST_F(SystemInformation, AWorkingDirectoryWithAccentsShowsItsLetters) {
  const TempDirectory dir;
  const struct {
    std::string name;  // UTF-8
    std::string tail;  // code page 437: what the screen shows of the name's end
  } cases[] = {
      {"Z\xC3\xBCrich", "Z\x81rich"},
      {"reisen-nach-z\xC3\xBCrich-und-g\xC3\xA9n\xC3\xA8ve", "en-nach-z\x81rich-und-g\x82n\x8Ave"},
  };
  const fs::path before = fs::current_path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    const fs::path here = dir.path() / c.name;
    fs::create_directories(here);
    fs::current_path(here);
    EXPECT_FALSE(run(SYSTEM_INFO));
    fs::current_path(before);
    const std::string shown = trimmed(info_at(console_.shown(), 9, 31, 28));
    EXPECT_TRUE(shown.ends_with(c.tail)) << shown;
    if (shown.starts_with("...")) {
      EXPECT_EQ(shown.size(), 28u) << shown;
    }
  }
}

// The layout and colours, with the facts of the machine blanked out.
TEST_F(SystemInformation, LooksAsDesigned) {
  using namespace std::chrono;
  clock_.set_instant(Instant{sys_days{year{2026} / 3 / 20} + 12h + 30min});
  EXPECT_FALSE(run(SYSTEM_INFO));
  ScreenImage image = console_.shown();
  for (int row : {6, 7, 9, 10, 11})
    for (int col = 31; col <= 58; ++col) image.at(kInfoRow + row - 2, kInfoCol + col - 2).ch = '#';
  EXPECT_TRUE(matches_golden(image, "utilities_system_info"));
}

// --- the keys of both screens ---

struct KeyCase {
  std::string_view name;
  void (*procedure)();
  std::vector<int> keys;
  std::int16_t action_after;  // ACTION was 7
  int beeps;
};

// clang-format off
const KeyCase kKeyCases[] = {
    {"Enter closes the card with ACTION 0",      METRIC_SCRN, {kEnter},          0, 0},
    {"Ctrl-Enter closes the card with ACTION 0", METRIC_SCRN, {kCtrlEnter},      0, 0},
    {"Esc closes the card",                      METRIC_SCRN, {kEsc},            7, 0},
    {"Ctrl-Esc closes the card at once",         METRIC_SCRN, {kCtrlEsc},        7, 0},
    {"letters beep at the card",                 METRIC_SCRN, {'x', 'y', kEsc},  7, 2},
    {"Enter closes the information",             SYSTEM_INFO, {kEnter},          0, 0},
    {"Ctrl-Enter closes the information",        SYSTEM_INFO, {kCtrlEnter},      0, 0},
    {"Esc closes the information",               SYSTEM_INFO, {kEsc},            7, 0},
    {"Ctrl-Esc closes the information",          SYSTEM_INFO, {kCtrlEsc},        7, 0},
    {"a letter beeps at the information",        SYSTEM_INFO, {'x', kEnter},     0, 1},
    {"Ins is just another key",                  METRIC_SCRN, {kIns, kEnter},    0, 1},
};
// clang-format on

using InformationScreenKeys = UtilityScreenTest;

TEST_F(InformationScreenKeys, CloseOnEnterOrEscAndBeepAtOthers) {
  for (const KeyCase& c : kKeyCases) {
    const int beeps_before = console_.beeps();
    ACTION = 7;
    for (int k : c.keys) keys({k});
    ASSERT_TRUE(run(c.procedure)) << c.name;
    EXPECT_EQ(ACTION, c.action_after) << c.name;
    EXPECT_EQ(console_.beeps() - beeps_before, c.beeps) << c.name;
    EXPECT_EQ(screen_.window_count(), 0) << c.name;
  }
}

// Menus call them whatever ACTION holds: the adding and deleting of a list do not concern them.
TEST_F(InformationScreenKeys, OpenWhateverActionHolds) {
  for (void (*procedure)() : {METRIC_SCRN, SYSTEM_INFO}) {
    for (std::int16_t action : {1, 3}) {
      console_.screens.clear();
      ACTION = action;
      keys({kEnter});
      ASSERT_TRUE(run(procedure));
      EXPECT_FALSE(shown().empty());
      EXPECT_EQ(ACTION, 0);
    }
  }
  EXPECT_EQ(console_.beeps(), 0);
}

// --- help ---

struct HelpCase {
  void (*procedure)();
  std::string_view topic_text;  // from the first lines of the screen's topic
};
const HelpCase kHelpCases[] = {
    {TIME_ZONE, "The time now in twelve cities of the world"},
    {METRIC_SCRN, "A card of rounded factors from standard"},
    {SYSTEM_INFO, "The version of ZORVAN-TELI, today's date"},
};

using InformationScreenHelp = UtilityScreenTest;

TEST_F(InformationScreenHelp, F1ShowsTheTopicOfTheScreen) {
  for (const HelpCase& c : kHelpCases) {
    console_.screens.clear();
    keys({kF1, kEsc, kEsc});
    ASSERT_TRUE(run(c.procedure)) << c.topic_text;
    EXPECT_TRUE(std::ranges::any_of(shown(), [&](const ShownScreen& s) {
      return screen_text(s.image).find(c.topic_text) != std::string::npos;
    })) << c.topic_text;
  }
}

// --- from the menus of a whole run ---

struct MenuCase {
  int downs;  // from "Time Zone Clock"
  std::string_view title;
};
constexpr MenuCase kUtilityItems[] = {
    {0, "TIME ZONE CLOCK"},
    {1, "APPROXIMATE STANDARD TO METRIC CONVERSIONS"},
    {4, "SYSTEM INFORMATION"},
};

TEST(UtilityMenu, LeadsToTheClockTheCardAndTheSystemInformation) {
  for (const MenuCase& item : kUtilityItems) {
    Scenario s;
    for (int i = 0; i < 7; ++i) s.keys({kDown});  // "Utilities"
    s.keys({kEnter});
    for (int i = 0; i < item.downs; ++i) s.keys({kDown});
    s.keys({kEnter});
    EXPECT_FALSE(s.run("MAIN_MENU"));
    EXPECT_TRUE(s.shows(item.title)) << item.title << "\n" << s.screen_text();
  }
}

}  // namespace
}  // namespace zt::test
