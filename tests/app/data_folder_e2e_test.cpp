// The real program choosing its data folder: where an import's records go under each rule, and
// each folder that cannot be used refused in one line on standard error, with status 1 and
// nothing made anywhere, before the screens or the command start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Runs the program in `directory` with `args`, `input` on its standard input and exactly the
// variables of `variables` among HOME, ZORVANTE_DIR and XDG_DATA_HOME.
e2e::Ran run(const fs::path& directory, const std::vector<std::string>& args,
             const e2e::FolderVariables& variables, std::string_view input = "") {
  return e2e::run_program_with(ZT_PROGRAM, directory, args, variables, input);
}

// Everything under `root`, as paths relative to it.
std::vector<std::string> tree(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    names.push_back(fs::relative(entry.path(), root).string());
  std::sort(names.begin(), names.end());
  return names;
}

// A root with an empty start folder, an empty home and a plain file.
struct Places {
  TempDirectory root;
  Places() {
    fs::create_directory(root / "start");
    fs::create_directory(root / "home");
    std::ofstream(root / "file") << "not a folder\n";
  }
  std::string operator[](std::string_view name) const { return (root / name).string(); }
};

TEST(DataFolderOfTheProgram, RecordsGoWhereTheRulesSay) {
  struct Case {
    const char* what;
    std::vector<std::string> option;  // before the command
    e2e::FolderVariables variables;   // folders under the root
    bool start_in_use;                // the start folder holds ZORVANTE.HLP
    const char* folder;               // where PHONE.DAT goes, under the root
  };
  // clang-format off
  const Case cases[] = {
      // what               --dir                  variables                                  in use  folder
      {"--dir",             {"--dir", "../mine"},  {{"ZORVANTE_DIR", "env"}, {"HOME", "home"}},   true,  "mine"},
      {"--dir=",            {"--dir=../a/b"},      {{"HOME", "home"}},                            false, "a/b"},
      {"ZORVANTE_DIR",      {},                    {{"ZORVANTE_DIR", "env/deep"}, {"HOME", "home"}}, true, "env/deep"},
      {"the current folder", {},                   {{"HOME", "home"}, {"XDG_DATA_HOME", "xdg"}},  true,  "start"},
      {"XDG_DATA_HOME",     {},                    {{"HOME", "home"}, {"XDG_DATA_HOME", "xdg"}},  false, "xdg/zorvante"},
      {"HOME",              {},                    {{"HOME", "home"}},                            false, "home/.local/share/zorvante"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Places places;
    if (c.start_in_use) std::ofstream(places.root / "start/ZORVANTE.HLP") << "@TOPIC MENU\n";
    e2e::FolderVariables variables;
    for (const auto& [name, value] : c.variables) variables[name] = places[value];
    std::vector<std::string> args = c.option;
    args.insert(args.end(), {"import", "phone", "-"});
    const e2e::Ran ran = run(places.root / "start", args, variables, "Name\nPat\n");
    EXPECT_EQ(ran.status, 0) << c.what << ": " << ran.err;
    EXPECT_TRUE(fs::is_regular_file(places.root / c.folder / "PHONE.DAT")) << c.what;
    std::vector<std::string> made;
    for (const std::string& name : tree(places.root.path()))
      if (name.ends_with(".DAT")) made.push_back(name);
    EXPECT_EQ(made, std::vector<std::string>{(fs::path(c.folder) / "PHONE.DAT").string()})
        << c.what << ": the records of one folder only";
  }
}

TEST(DataFolderOfTheProgram, AFolderThatCannotBeUsedIsToldInOneLineAndNothingIsMade) {
  struct Case {
    const char* what;
    std::vector<std::string> option;
    e2e::FolderVariables variables;  // a value starting with "/" is not under the root
    std::string folder;              // named in the message ("" for none)
    std::string reason;
  };
  // clang-format off
  const Case cases[] = {
      {"--dir names a file",          {"--dir", "../file"},            {{"HOME", "home"}},
       "file",                        "(named by --dir): it is not a folder"},
      {"ZORVANTE_DIR names a file",   {},                              {{"ZORVANTE_DIR", "file"}, {"HOME", "home"}},
       "file",                        "(named by ZORVANTE_DIR): it is not a folder"},
      {"a folder under a file",       {"--dir", "../file/data"},       {{"HOME", "home"}},
       "file/data",                   "it is not a folder"},
      {"a folder that cannot be made", {"--dir", "/proc/zt-none/data"}, {{"HOME", "home"}},
       "/proc/zt-none/data",          "it cannot be made: No such file or directory"},
      {"a folder that cannot be written", {},                          {{"ZORVANTE_DIR", "/proc/self"}, {"HOME", "home"}},
       "/proc/self",                  "it cannot be written: "},
      {"a user's folder under a file", {},                             {{"XDG_DATA_HOME", "file"}},
       "file/zorvante",               "it is not a folder"},
      {"no HOME",                     {},                              {},
       "",                            "no data folder: HOME is not set"},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (const bool screens : {true, false}) {
      Places places;
      const std::vector<std::string> before = tree(places.root.path());
      e2e::FolderVariables variables;
      for (const auto& [name, value] : c.variables)
        variables[name] = value.starts_with("/") ? value : places[value];
      std::vector<std::string> args = c.option;
      if (!screens) args.insert(args.end(), {"export", "phone"});
      const e2e::Ran ran = run(places.root / "start", args, variables);
      const std::string shown = std::string(c.what) + (screens ? " (screens)" : " (export)");
      EXPECT_EQ(ran.status, 1) << shown;
      ASSERT_TRUE(ran.err.starts_with("zorvante: ")) << shown << ": " << ran.err;
      EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << shown << ": " << ran.err;
      EXPECT_TRUE(ran.err.ends_with("\n")) << shown;
      if (!c.folder.empty()) {
        const std::string folder = c.folder.starts_with("/") ? c.folder : places[c.folder];
        const std::size_t at = ran.err.find(" " + folder);
        ASSERT_NE(at, std::string::npos) << shown << ": " << ran.err;
        const char after = ran.err[at + 1 + folder.size()];
        EXPECT_TRUE(after == ' ' || after == ':') << shown << ": " << ran.err;
      }
      EXPECT_NE(ran.err.find(c.reason), std::string::npos) << shown << ": " << ran.err;
      EXPECT_EQ(tree(places.root.path()), before) << shown << ": nothing is made";
    }
  }
}

TEST(DataFolderOfTheProgram, HelpAndVersionNeedNoDataFolder) {
  Places places;
  for (const char* command : {"--help", "--version"}) {
    const e2e::Ran ran =
        run(places.root / "start", {"--dir", "../never", command}, {{"HOME", places["home"]}});
    EXPECT_EQ(ran.status, 0) << command << ": " << ran.err;
  }
  EXPECT_FALSE(fs::exists(places.root / "never"));
  EXPECT_TRUE(fs::is_empty(places.root / "home"));
}

}  // namespace
}  // namespace zt
