// Golden screen files: reading, comparing line by line and rewriting on request.
#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace zt::test {
namespace {

// Snapshots are compared byte for byte with stored text files, or stored as those files when the
// environment asks for it. An image is first turned into one string of text, attributes and
// cursor, in that order. If the strings differ, both are cut into lines, and the first unequal
// line is traced back to its part of the screen for the failure message. The console overload
// passes its shown image along the same path.
std::filesystem::path golden_path(std::string_view name) {
  return std::filesystem::path(ZT_GOLDEN_DIR) / (std::string(name) + ".txt");
}

// An unset variable has to be ruled out first, since a string_view can't be built from a null
// pointer. Values other than exactly "1" leave the files alone.
bool update_requested() {
  const char* flag = std::getenv("ZT_UPDATE_GOLDEN");
  return flag != nullptr && std::string_view(flag) == "1";
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string golden_snapshot(const ScreenImage& image) {
  return screen_text(image) + screen_attributes(image) + screen_cursor(image);
}

::testing::AssertionResult matches_golden(const ScreenImage& image, std::string_view name) {
  const std::string actual = golden_snapshot(image);
  const auto path = golden_path(name);
  if (update_requested()) {
    // An output stream creates no directories, so the parent has to exist before the file is
    // opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure()
           << "no golden screen " << path << "; run with ZT_UPDATE_GOLDEN=1 to write it";
  }
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (expected == actual) return ::testing::AssertionSuccess();

  const auto want = split_lines(expected);
  const auto got = split_lines(actual);
  std::size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  const int rows = ScreenImage::kRows;
  // The zero-based index picks the part. With 25 rows, index 30 lies past the 25 text lines and
  // before 50, so it is an attributes line, and 30 % 25 + 1 gives row 6.
  const char* part = line < static_cast<std::size_t>(rows)       ? "text"
                     : line < static_cast<std::size_t>(2 * rows) ? "attributes"
                                                                 : "cursor";
  const std::size_t screen_row = line % rows + 1;
  return ::testing::AssertionFailure()
         << "screen differs from " << path << " at line " << line + 1 << " (" << part << ", row "
         << screen_row << ")\n  expected: " << (line < want.size() ? want[line] : "<none>")
         << "\n  actual:   " << (line < got.size() ? got[line] : "<none>")
         << "\nrun with ZT_UPDATE_GOLDEN=1 to accept the new screen";
}

::testing::AssertionResult matches_golden(const HeadlessConsole& console, std::string_view name) {
  return matches_golden(console.shown(), name);
}

}  // namespace zt::test
