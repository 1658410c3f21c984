// The Debian package as a new user meets it: made from this build, unpacked with dpkg -x into a
// folder of its own, started in tmux from an empty folder with an empty HOME and no
// ZORVANTE_DIR. It finds its help and master data where it was unpacked, keeps the records in
// the user's data folder, and its command line finds them there from anywhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/support/temp_directory.h"

extern char** environ;

namespace zt {
namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;
using namespace std::chrono_literals;

#define ASSERT_SHOWN(session, text) \
  ASSERT_TRUE((session).wait_for_text(text, 10s)) << (session).screen()

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Ran {
  int status = -1;
  std::string out;  // standard output and standard error
};

// Runs `args` in `directory` with HOME `home` and no data folder in the environment.
Ran run(const std::vector<std::string>& args, const fs::path& directory, const fs::path& home) {
  TempDirectory streams;
  const pid_t child = ::fork();
  if (child == 0) {
    ::unsetenv("ZORVANTE_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
    const int out = ::open((streams / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(out, 2);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    std::vector<std::string> words = args;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(streams / "out")};
}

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

  const Ran packed =
      run({"cpack", "-G", "DEB", "--config", ZT_CPACK_CONFIG, "-B", (work / "package").string()},
          work.path(), work / "home");
  ASSERT_EQ(packed.status, 0) << packed.out;
  fs::path package;
  for (const auto& entry : fs::directory_iterator(work / "package"))
    if (entry.path().extension() == ".deb") package = entry.path();
  ASSERT_FALSE(package.empty()) << packed.out;
  EXPECT_TRUE(package.filename().string().starts_with("zorvante_3.3-1_")) << package;
  const Ran unpacked =
      run({"dpkg", "-x", package.string(), (work / "root").string()}, work.path(), work / "home");
  ASSERT_EQ(unpacked.status, 0) << unpacked.out;
  const fs::path program = work / "root/usr/bin/zorvante";
  ASSERT_TRUE(fs::exists(program));

  TmuxSession s("cd " + (work / "start").string() + " && " + program.string() +
                "; echo exit=$?; exec sleep 600");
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
  EXPECT_EQ(slurp(data / "PORTS.MAP"), slurp(work / "root/usr/share/zorvante/PORTS.MAP"));

  // The command line, from a third folder, works on the same records.
  const Ran exported = run({program.string(), "export", "phone"}, work / "elsewhere", s.home());
  EXPECT_EQ(exported.status, 0) << exported.out;
  EXPECT_NE(exported.out.find("\"Traveller, Tess\",555-0199"), std::string::npos) << exported.out;
  EXPECT_TRUE(fs::is_empty(work / "elsewhere"));
}

}  // namespace
}  // namespace zt
