// The processes other than this one that still run (zombies run nothing) with a given working
// directory: whether a spooler started in a test's directory, and all it started, has ended.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zt::test {

inline int processes_running_in(const std::filesystem::path& directory) {
  int running = 0;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "cwd", error) != directory || error) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    char state = 0;
    if (fields >> state && state != 'Z' && state != 'X') ++running;
  }
  return running;
}

}  // namespace zt::test
