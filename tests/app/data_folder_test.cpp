// The choice of the data folder as a table of the facts it depends on, and the --dir option
// taken out of the arguments before the command sees them.
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt {
namespace {

// Runs choose_data_folder and read_program_arguments over tables of inputs and compares the
// results. The first test passes the option, the variables and the state of the current folder as
// plain values, so a row needs no real folder. The second builds an argument vector as main would
// receive it and looks at what is left for the command.
constexpr const char* kCurrent = "/work/trip";

// An unset source is {} in the table and is a different input from one set to an empty string.
struct Case {
  const char* what;
  std::optional<std::string> option, zorvante_dir, xdg_data_home, home;
  bool current_holds_records;
  const char* folder;  // "" when none is chosen
  FolderRule rule;
};

// Lower-ranked sources stay set in many rows, so a pass proves the order too: in the first, /d
// must win over /z, /x, /h and a current folder with records. Relative paths differ by source:
// ../mine/ resolves against /work/trip to /work/mine, but a relative XDG_DATA_HOME is passed over
// for HOME.
const Case kCases[] = {
    // what                          --dir         ZORVANTE_DIR  XDG_DATA_HOME  HOME     records
    {"--dir first", "/d", "/z", "/x", "/h", true, "/d", FolderRule::kOption},
    {"--dir relative to the current",
     "../mine/",
     "/z",
     {},
     "/h",
     false,
     "/work/mine",
     FolderRule::kOption},
    {"then ZORVANTE_DIR", {}, "/z", "/x", "/h", true, "/z", FolderRule::kEnvironment},
    {"ZORVANTE_DIR relative",
     {},
     "data",
     {},
     "/h",
     false,
     "/work/trip/data",
     FolderRule::kEnvironment},
    {"an empty ZORVANTE_DIR is none", {}, "", {}, "/h", true, "/work/trip", FolderRule::kCurrent},
    {"then a current folder in use", {}, {}, "/x", "/h", true, "/work/trip", FolderRule::kCurrent},
    {"then XDG_DATA_HOME", {}, {}, "/x", "/h", false, "/x/zorvante", FolderRule::kUser},
    {"a relative XDG_DATA_HOME is none",
     {},
     {},
     "share",
     "/h",
     false,
     "/h/.local/share/zorvante",
     FolderRule::kUser},
    {"an empty XDG_DATA_HOME is none",
     {},
     {},
     "",
     "/h/",
     false,
     "/h/.local/share/zorvante",
     FolderRule::kUser},
    {"then HOME", {}, {}, {}, "/h", false, "/h/.local/share/zorvante", FolderRule::kUser},
    {"XDG_DATA_HOME without HOME", {}, {}, "/x", {}, false, "/x/zorvante", FolderRule::kUser},
    {"no HOME", {}, {}, {}, {}, false, "", FolderRule::kUser},
    {"an empty HOME", {}, {}, {}, "", false, "", FolderRule::kUser},
    {"a relative HOME", {}, {}, {}, "h", false, "", FolderRule::kUser},
};

TEST(DataFolder, IsChosenByTheOptionTheVariableTheCurrentFolderOrTheUsersFolder) {
  for (const Case& c : kCases) {
    const FolderChoice choice =
        choose_data_folder({.option = c.option,
                            .zorvante_dir = c.zorvante_dir,
                            .xdg_data_home = c.xdg_data_home,
                            .home = c.home,
                            .current = kCurrent,
                            .current_holds_records = c.current_holds_records});
    EXPECT_EQ(choice.folder.string(), c.folder) << c.what;
    // A choice has either a folder or an error: the right side is true when the row expects a
    // folder, and then the error must be empty.
    EXPECT_EQ(choice.error.empty(), *c.folder != '\0') << c.what << ": " << choice.error;
    if (!choice.error.empty()) {
      EXPECT_NE(choice.error.find("HOME"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(choice.rule, c.rule) << c.what;
    }
  }
}

TEST(DataFolder, TheOptionComesBeforeTheCommandAndIsTakenOut) {
  const struct {
    std::vector<std::string> args;
    std::optional<std::string> folder;
    std::vector<std::string> rest;
    std::string error;
  } cases[] = {
      {{}, {}, {}, ""},
      {{"--dir", "/d"}, "/d", {}, ""},
      {{"--dir=/d", "export", "phone"}, "/d", {"export", "phone"}, ""},
      {{"--dir", "a", "--dir", "b"}, "b", {}, ""},
      {{"export", "phone", "--dir", "/d"}, {}, {"export", "phone", "--dir", "/d"}, ""},
      {{"--help"}, {}, {"--help"}, ""},
      {{"--dir"}, {}, {}, "option --dir needs a folder"},
      {{"--dir", ""}, {}, {}, "option --dir needs a folder"},
      {{"--dir="}, "", {}, "option --dir needs a folder"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"zorvante"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    // The pointers are taken once words is complete, because a growing vector moves its strings
    // and would leave earlier pointers dangling.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    const ProgramArguments read =
        read_program_arguments(static_cast<int>(argv.size()), argv.data());
    const std::string shown = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(read.error, c.error) << shown;
    // After an error the folder and the rest are not compared, so their values in those rows have
    // no effect.
    if (!c.error.empty()) continue;
    EXPECT_EQ(read.folder, c.folder) << shown;
    // The count includes the program name but not the closing null pointer: export phone gives 3.
    // It is asserted because the loop below relies on it for its indexes.
    ASSERT_EQ(read.count(), static_cast<int>(c.rest.size()) + 1) << shown;
    EXPECT_STREQ(read.arguments.front(), "zorvante");
    for (std::size_t i = 0; i < c.rest.size(); ++i) EXPECT_EQ(read.arguments[i + 1], c.rest[i]);
    EXPECT_EQ(read.arguments.back(), nullptr);
  }
}

}  // namespace
}  // namespace zt
