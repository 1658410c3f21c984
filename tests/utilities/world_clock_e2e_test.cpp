// The world clock in the real program in tmux, on a machine clock set to a zone far from all
// twelve cities: the times it shows are those the system's own date command tells for the same
// zones in the same minute.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace zt {
namespace {

using e2e::TmuxSession;
using namespace std::chrono_literals;

// Chatham Islands: UTC+12:45 in winter, +13:45 in summer.
constexpr std::string_view kMachineZone = "Pacific/Chatham";

// What `date` prints with this format for the zone, the line end taken off.
std::string date_in(std::string_view zone, std::string_view format) {
  const std::string command =
      "LC_ALL=C TZ=" + std::string(zone) + " date +'" + std::string(format) + "'";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[128];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Screen positions of what is compared: the window sits at row 6, column 13.
struct Compared {
  std::string_view what;
  std::string_view zone;
  std::string_view format;  // for date
  int row, col, width;
};
constexpr Compared kCompared[] = {
    {"New York", "America/New_York", "%l:%M%p", 11, 32, 7},
    {"Delhi", "Asia/Kolkata", "%l:%M%p", 15, 54, 7},
    {"Sidney", "Australia/Sydney", "%l:%M%p", 21, 32, 7},
    {"the machine's time", kMachineZone, "%l:%M%p", 7, 16, 7},
    {"the machine's date", kMachineZone, "%_m/%d/%Y", 7, 54, 10},
};

TEST(WorldClockInTmux, ShowsWhatTheSystemsDateTellsForTheSameZones) {
  TmuxSession s(e2e::shell_command(ZT_PROGRAM, "TZ=" + std::string(kMachineZone) + " "));
  ASSERT_TRUE(s.wait_for_text("SPEC FILE MAINTENANCE", 10s)) << s.screen();
  s.send_keys({"Escape"});  // the first run's settings form
  ASSERT_TRUE(s.wait_for_text("MAIN MENU", 10s)) << s.screen();
  for (int i = 0; i < 7; ++i) s.send_keys({"Down"});
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("UTILITY  MENU", 10s)) << s.screen();
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("TIME ZONE CLOCK", 10s)) << s.screen();

  // Away from the turn of a minute, so that the screen (redrawn within a second of it) and
  // date speak of the same minute; tried again should the minute turn all the same.
  bool compared = false;
  for (int attempt = 0; attempt < 3 && !compared; ++attempt) {
    const int second = std::stoi(date_in("UTC", "%S"));
    if (second < 3 || second > 55)
      std::this_thread::sleep_for(std::chrono::seconds((64 - second) % 60));
    const std::string minute_before = date_in("UTC", "%M");
    std::vector<std::string> expected, shown;
    for (const Compared& c : kCompared) expected.push_back(date_in(c.zone, c.format));
    for (const Compared& c : kCompared) shown.push_back(s.text(c.row, c.col, c.width));
    if (date_in("UTC", "%M") != minute_before) continue;
    compared = true;
    for (std::size_t i = 0; i < std::size(kCompared); ++i)
      EXPECT_EQ(shown[i], expected[i]) << kCompared[i].what << "\n" << s.screen();
  }
  EXPECT_TRUE(compared);

  s.send_keys({"Enter"});
  EXPECT_TRUE(s.wait_for_text("UTILITY  MENU", 10s)) << s.screen();
}

}  // namespace
}  // namespace zt
