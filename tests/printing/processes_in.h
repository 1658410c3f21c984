// The processes other than this one that still run (zombies run nothing) with a given working
// directory: whether a spooler started in a test's directory, and all it started, has ended.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// Whether every such process has gone within `limit`. A process killed with its group is gone
// only once the kernel has run it to its end, which a loaded machine may take a while to do.
inline bool all_ended_in(const std::filesystem::path& directory,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (processes_running_in(directory) > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zt::test
