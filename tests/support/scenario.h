// A fresh run of the program for scenario tests: a temporary working directory with the help
// file and the ten data files opened by the real start-up code, a headless 80x25 screen, a fake
// clock and a scripted keyboard. Read back the screen, the beeps and the records afterwards.
// While it lasts, HOME is its directory and no data folder is named in the environment.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "tests/support/temp_directory.h"

namespace zt::test {

class Scenario {
 public:
  // Today is 12/22/2026, the time 10:00.
  Scenario();
  struct Options {
    // Runs on the working directory before the files are opened (to place data files,
    // remove a memo file ...).
    std::function<void(const std::filesystem::path&)> prepare = {};
    // False leaves the opening to the test (start-up tests run the whole program).
    bool open_files = true;
    // The settings record (printer LPT1) that a first run asks for; false leaves SPECFILE.DAT
    // empty, so the main menu opens the settings form first.
    bool with_settings = true;
  };
  explicit Scenario(const Options& options);
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  HeadlessConsole& console() { return console_; }
  FakeClock& clock() { return clock_; }
  Screen& screen() { return *screen_; }

  // The script: key codes, typed code page 437 text, pauses in hundredths of a second.
  Scenario& keys(std::initializer_list<int> codes);
  Scenario& type(std::string_view text);
  Scenario& pause(int hundredths);

  // Runs a procedure until it returns (true) or the key script runs out while it waits
  // (false); what it showed stays on the screen for the assertions.
  bool run(const std::function<void()>& procedure);
  // The same for a procedure of the registry, by its system name.
  bool run(std::string_view procedure_name);

  // Reading back; rows and columns count from 1 on the 80x25 screen.
  std::string text(int row, int col, int width) const { return console_.text(row, col, width); }
  std::uint8_t attr(int row, int col) const { return console_.attr(row, col); }
  std::string screen_text() const { return console_.text(); }
  int beeps() const { return console_.beeps(); }
  // True when `needle` stands anywhere on the screen.
  bool shows(std::string_view needle) const;

 private:
  TempDirectory temp_;
  std::filesystem::path dir_ = temp_.path();
  // The variables as they were before, put back at the end.
  std::map<std::string, std::optional<std::string>> outer_environment_;
  FakeClock clock_;
  HeadlessConsole console_;
  std::unique_ptr<Screen> screen_;
};

}  // namespace zt::test
