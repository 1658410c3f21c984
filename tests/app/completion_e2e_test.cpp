// Completion in the shell: every word the program offers is one its command line takes, every
// command of the usage is offered, and the bash script turns the words into what Tab shows,
// "--format=" and file and folder names included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

using e2e::Ran;
using Words = std::vector<std::string>;

Ran run(const std::filesystem::path& directory, Words args) {
  return e2e::run_program(ZT_PROGRAM, directory, std::move(args));
}

Words lines_of(const std::string& text) {
  Words lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Words offered_after(const std::filesystem::path& folder, Words typed) {
  typed.insert(typed.begin(), "--completion-words");
  const Ran ran = run(folder, typed);
  EXPECT_EQ(ran.status, 0) << ran.err;
  return lines_of(ran.out);
}

bool has(const Words& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The command line is understood: whatever it then says (a missing file, nothing found), it
// is no complaint about a word it does not know.
void expect_understood(const std::filesystem::path& folder, const Words& args) {
  const Ran ran = run(folder, args);
  std::string shown;
  for (const std::string& arg : args) shown += arg + " ";
  EXPECT_EQ(ran.err.find("unknown"), std::string::npos) << shown << "-> " << ran.err;
  EXPECT_EQ(ran.err.find("is not written as"), std::string::npos) << shown << "-> " << ran.err;
}

// Each command, each of its areas, options and option values offered, tried on the parser
// with an operand after them.
TEST(Completion, EveryWordOfferedIsOneTheCommandLineTakes) {
  TempDirectory folder;
  const Words commands = offered_after(folder.path(), {});
  ASSERT_TRUE(has(commands, "export") && has(commands, "find")) << "the commands are offered";
  for (const std::string& command : commands) {
    if (command.starts_with("-")) {
      expect_understood(folder.path(), {command});
      const Words after = offered_after(folder.path(), {command});
      if (after.empty()) continue;  // an option that runs alone
      // The data folder's option: a folder, then the commands.
      EXPECT_EQ(after, Words{"@folders"}) << command;
      for (const std::string& each : commands)
        if (!each.starts_with("-")) {
          EXPECT_TRUE(has(offered_after(folder.path(), {command, "trips"}), each)) << each;
        }
      continue;
    }
    std::vector<Words> starts = {{command}};
    const Words next = offered_after(folder.path(), {command});
    if (!next.empty() && !next[0].starts_with("-") && !next[0].starts_with("@")) {
      starts.clear();
      for (const std::string& area : next) starts.push_back({command, area});
    }
    for (const Words& start : starts) {
      expect_understood(folder.path(), start);
      for (const std::string& option : offered_after(folder.path(), start)) {
        if (!option.starts_with("-")) continue;
        Words typed = start;
        typed.push_back(option);
        const Words values = offered_after(folder.path(), typed);
        const bool flag = values.empty() || values[0].starts_with("-");
        if (flag) {
          typed.push_back("x");
          expect_understood(folder.path(), typed);
          continue;
        }
        for (const std::string& value : values) {
          if (value.starts_with("@")) continue;
          Words args = typed;
          args.insert(args.end(), {value, "x"});
          expect_understood(folder.path(), args);
        }
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "PHONE.DAT")) << "no data file was made";
}

TEST(Completion, EveryCommandOfTheUsageIsOffered) {
  TempDirectory folder;
  const Words offered = offered_after(folder.path(), {});
  bool any = false;
  for (const std::string& line : lines_of(run(folder.path(), {"--help"}).out)) {
    if (!line.starts_with("       zorvante ")) continue;
    std::istringstream words(line.substr(16));
    for (std::string word; words >> word;) {
      if (word == "|") continue;
      if (!word.starts_with("--") || word == "--help" || word == "--version") {
        EXPECT_TRUE(has(offered, word)) << line;
        any = true;
      }
      if (!word.starts_with("--")) break;  // a command, its operands after it
    }
  }
  EXPECT_TRUE(any) << "the usage lists the commands";
}

// What Tab gives in bash, through the installed script, with the program on the PATH.
TEST(Completion, TheBashScriptOffersTheProgramsWords) {
  TempDirectory folder;
  std::filesystem::create_directory(folder / "trips");
  std::ofstream(folder / "trip.csv") << "Name\n";
  const struct {
    Words line;  // the words typed, the last one being completed
    std::string shown;
  } cases[] = {
      {{"zorvante", ""}, "export import backup check find --dir --help --version"},
      {{"zorvante", "--dir", "tr"}, "trips"},
      {{"zorvante", "--dir", "trips", "ex"}, "export"},
      {{"zorvante", "--dir=trips", "export", "t"}, "tasks"},
      {{"zorvante", "ex"}, "export"},
      {{"zorvante", "export", "p"}, "phone partners"},
      {{"zorvante", "export", "phone", "--format", ""}, "csv vcard"},
      {{"zorvante", "export", "tasks", "--format", "="}, "csv ical"},
      {{"zorvante", "export", "tasks", "--format", "=", "i"}, "ical"},
      {{"zorvante", "export", "phone", "--format=v"}, "--format=vcard"},
      {{"zorvante", "export", "phone", "--"}, "--format --vcard-version"},
      {{"zorvante", "import", "phone", "tr"}, "trip.csv trips"},
      {{"zorvante", "backup", "tr"}, "trips"},
      {{"zorvante", "check", ""}, "--repair"},
      {{"zorvante", "find", "hotel", "--area", "n"}, "notes"},
      {{"zorvante", "frob", ""}, ""},
  };
  const std::string path = std::filesystem::path(ZT_PROGRAM).parent_path().string();
  for (const auto& c : cases) {
    std::string words;
    for (const std::string& word : c.line) words += " '" + word + "'";
    const std::string script = "source '" ZT_COMPLETION_SCRIPT "'; COMP_WORDS=(" + words +
                               "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zorvante; "
                               "mapfile -t sorted < <(printf '%s\\n' \"${COMPREPLY[@]}\" | sort "
                               "-u); echo \"${sorted[*]}\"";
    const Ran ran = e2e::run_program("/usr/bin/env", folder.path(),
                                     {"PATH=" + path + ":/usr/bin:/bin", "bash", "-c", script});
    Words expected = lines_of(c.shown);
    std::istringstream split(c.shown);
    expected.clear();
    for (std::string word; split >> word;) expected.push_back(word);
    std::sort(expected.begin(), expected.end());
    std::string sorted;
    for (const std::string& word : expected) sorted += (sorted.empty() ? "" : " ") + word;
    EXPECT_EQ(ran.out, sorted + "\n") << words << ": " << ran.err;
  }
}

}  // namespace
}  // namespace zt
