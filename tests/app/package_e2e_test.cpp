// The Debian package as a new user meets it: made from this build, unpacked with dpkg -x into a
// folder of its own, started in tmux from an empty folder with an empty HOME and no
// ZORVANTE_DIR. It finds its help and master data where it was unpacked, keeps the records in
// the user's data folder, and its command line finds them there from anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;
using namespace std::chrono_literals;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PackageInTmux, UnpackedAnywhereItRunsFromAnEmptyFolderOnTheUsersDataFolder) {
  TempDirectory work;
  for (const char* folder : {"package", "root", "start", "elsewhere", "home"})
    fs::create_directory(work / folder);

  // The tools see an empty HOME too, and no data folder.
  const e2e::FolderVariables quiet = {{"HOME", (work / "home").string()}};
  const e2e::Ran packed = e2e::run_program_with(
      ZT_CPACK, work.path(),
      {"-G", "DEB", "--config", ZT_CPACK_CONFIG, "-B", (work / "package").string()}, quiet);
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  fs::path package;
  for (const auto& entry : fs::directory_iterator(work / "package"))
    if (entry.path().extension() == ".deb") package = entry.path();
  ASSERT_FALSE(package.empty()) << packed.out << packed.err;
  EXPECT_TRUE(package.filename().string().starts_with("zorvante_3.3-1_")) << package;
  const e2e::Ran unpacked = e2e::run_program_with(
      ZT_DPKG, work.path(), {"-x", package.string(), (work / "root").string()}, quiet);
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  const fs::path program = work / "root/usr/bin/zorvante";
  ASSERT_TRUE(fs::exists(program));

  TmuxSession s("cd " + (work / "start").string() + " && " + e2e::shell_command(program.string()));
  const fs::path data = s.home() / ".local/share/zorvante";
  // A first start: the settings form first, saved as it is offered.
  ASSERT_SHOWN(s, "SPEC FILE MAINTENANCE");
  s.send_keys({"Enter", "Enter", "Enter"});
  ASSERT_SHOWN(s, "MAIN MENU");

  // Help from the share folder it was unpacked with.
  s.send_keys({"F1"});
  ASSERT_SHOWN(s, "USING THE MENUS");
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for_text_gone("USING THE MENUS")) << s.screen();

  // Travel Guide, Airport Information: the master data came with the package.
  s.send_keys({"Home", "Enter"});
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  s.send_keys({"Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "AIRPORT INFORMATION");
  s.send_text("Bost");
  std::this_thread::sleep_for(800ms);  // the list searches after half a second of quiet
  s.send_keys({"Enter"});
  ASSERT_SHOWN(s, "Airport Abbreviation: BOS");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "TRAVEL  GUIDE");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");

  // File Maintenance, Phone Book: the book is empty, so the form for a first entry opens.
  s.send_keys({"Up", "Up", "Enter"});
  ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
  s.send_keys({"Down", "Down", "Down", "Enter"});
  ASSERT_SHOWN(s, "Record will be Added");
  s.send_text("Traveller, Tess");
  s.send_keys({"Enter"});
  s.send_text("555-0199");
  s.send_keys({"C-j"});  // Ctrl-Enter: save
  ASSERT_TRUE(s.wait_for_text_gone("Record will be Added", 10s)) << s.screen();
  ASSERT_SHOWN(s, "Traveller, Tess");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  s.send_keys({"End", "Enter"});  // Exit
  ASSERT_SHOWN(s, "exit=0");

  EXPECT_TRUE(fs::is_empty(work / "start")) << "the folder it was started in stays empty";
  const std::vector<std::string> expected = {
      "CITY.DAT",  "EXPENSE.DAT",  "FFCLUBS.DAT", "LOG.DAT",      "MILEAGE.DAT",  "PHONE.DAT",
      "PORTS.MAP", "SPECFILE.DAT", "TSKFILE.DAT", "USR_CITY.DAT", "USR_CITY.MEM", "X_REF.DAT"};
  EXPECT_EQ(names_in(data), expected);
  EXPECT_EQ(read_all(data / "PORTS.MAP"), read_all(work / "root/usr/share/zorvante/PORTS.MAP"));

  // The command line, from a third folder, works on the same records.
  const e2e::Ran exported = e2e::run_program_with(
      program.string(), work / "elsewhere", {"export", "phone"}, {{"HOME", s.home().string()}});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("\"Traveller, Tess\",555-0199"), std::string::npos) << exported.out;
  // So does find, over the records and the guide that came with the package.
  const e2e::Ran found = e2e::run_program_with(program.string(), work / "elsewhere",
                                               {"find", "tess"}, {{"HOME", s.home().string()}});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out, "phone: Traveller, Tess, 555-0199 (Name)\n");
  EXPECT_TRUE(fs::is_empty(work / "elsewhere"));

  // Bash completes the commands through the script the package installs where bash-completion
  // looks, asking the unpacked program.
  const fs::path script = work / "root/usr/share/bash-completion/completions/zorvante";
  ASSERT_TRUE(fs::exists(script));
  const e2e::Ran completed = e2e::run_program_with(
      "/bin/bash", work / "elsewhere",
      {"-c", "source '" + script.string() +
                 "'; COMP_WORDS=(zorvante ba); COMP_CWORD=1; _zorvante; echo \"${COMPREPLY[*]}\""},
      {{"PATH", (work / "root/usr/bin").string() + ":/usr/bin:/bin"}});
  EXPECT_EQ(completed.out, "backup\n") << completed.err;
}

}  // namespace
}  // namespace zt
