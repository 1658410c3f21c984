// A test of screens over real data files: the files a test names created empty in a temporary
// folder, a fake clock at 10:00, a scripted keyboard on the recording console and a headless
// screen, with the screen read back at positions inside a window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "tests/support/recording_console.h"
#include "tests/support/temp_directory.h"

namespace zt::test {

// Screen position of a window's top-left corner.
struct Origin {
  int row, col;
};

class FilesOnScreenTest : public ::testing::Test {
 protected:
  explicit FilesOnScreenTest(std::vector<FileId> files) : files_(std::move(files)) {}

  void SetUp() override {
    for (FileId id : files_) ASSERT_EQ(data_file(id).create(dir_), 0);
    clock_.set_time(3'600'001);  // 10:00
    install_screen(&screen_);
    ACTION = 0;
    MESSAGE.clear();
  }

  void TearDown() override {
    install_screen(nullptr);
    for (FileId id : files_) data_file(id).close();
  }

  // Keys and typing; a key script ends a run where the test looks at the screen.
 public:
  void keys(std::initializer_list<int> codes) { console_.keys(codes); }
  void type(std::string_view text) { console_.type(text); }
  void pause(int hundredths) { console_.pause(hundredths); }

 protected:
  // Runs the procedure until it returns (true) or waits for a key the script lacks (false).
  bool run(const std::function<void()>& procedure) {
    try {
      procedure();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  // Text and colours at a window position of a window placed at `origin`.
  std::string text(Origin origin, int row, int col, int width) const {
    return console_.text(origin.row + row - 1, origin.col + col - 1, width);
  }
  std::uint8_t attr(Origin origin, int row, int col) const {
    return console_.attr(origin.row + row - 1, origin.col + col - 1);
  }
  static std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  TempDirectory temp_;
  std::filesystem::path dir_ = temp_.path();
  std::vector<FileId> files_;
  FakeClock clock_;
  RecordingConsole console_{clock_};
  Screen screen_{console_, clock_};
};

}  // namespace zt::test
