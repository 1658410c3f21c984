// Reports in the running program, from the reports menu: the bottom row tells where the
// listing went until the next key, keys typed ahead of a report reach the menu after it, and a
// failed print is a message whose Esc leaves the program running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/menu_engine.h"
#include "services/terminal/keys.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using test::Scenario;

// Reports print to the working directory's ports: the scenario's directory while it runs.
class InScenarioDirectory {
 public:
  explicit InScenarioDirectory(const Scenario& s) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(s.dir());
  }
  ~InScenarioDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The reports menu, 13 x 30, centred: its item on window row `row` starts at screen row
// 6 + row.
constexpr int kMenuTop = 6;

TEST(ReportsFromTheMenu, TheBottomRowSaysWhereTheListingWentUntilTheNextKey) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string bottom_row;
    int highlighted_row;  // window row of the highlighted item afterwards
  };
  const Case cases[] = {
      {"after the listing", {key::kDown, key::kEnter}, "Printed to LPT1 (LPT1.PRN)", 6},
      {"a key after it", {key::kDown, key::kEnter, key::kDown}, "", 7},
  };
  for (const Case& c : cases) {
    Scenario s;
    InScenarioDirectory here(s);
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
    for (int k : c.keys) s.keys({k});
    EXPECT_FALSE(s.run([] { run_menu("REPORT_MENU"); })) << c.what;
    EXPECT_TRUE(std::filesystem::exists("LPT1.PRN")) << c.what;
    EXPECT_EQ(trimmed(s.text(25, 1, 80)), c.bottom_row) << c.what;
    EXPECT_EQ(s.attr(kMenuTop + c.highlighted_row, 33), kMenuHighlight) << c.what;
  }
}

TEST(ReportsFromTheMenu, EscAtAFailedPrintsMessageLeavesTheProgramRunning) {
  Scenario s;
  InScenarioDirectory here(s);
  std::ofstream("spool.sh") << "#!/bin/sh\ncat > /dev/null\nexit 1\n";
  std::filesystem::permissions("spool.sh", std::filesystem::perms(0755));
  std::ofstream("PORTS.MAP") << "LPT1 spool " << (s.dir() / "spool.sh").string() << "\n";
  s.keys({key::kDown, key::kEnter, key::kEsc});
  EXPECT_FALSE(s.run([] { run_menu("REPORT_MENU"); })) << "still in the menu, waiting";
  EXPECT_TRUE(s.shows("REPORT MENU")) << s.screen_text();
  EXPECT_FALSE(s.shows("Printing failed")) << s.screen_text();
  EXPECT_EQ(s.attr(kMenuTop + 6, 33), kMenuHighlight);
}

}  // namespace
}  // namespace zt
