// Key-to-screen times of the phone book's list through the real loop: the program runs in a
// child process on a pseudo-terminal with the real terminal console and the real clock, and the
// parent times each key from writing it to the last byte the program writes before it waits
// for the next key (waits for more typing included, which a fake clock would hide).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zt::bench {

struct KeyTiming {
  std::string key;
  double median_ms = 0;
  double worst_ms = 0;
};

// Runs PHONE_MAINT on the PHONE.DAT in `book_dir` (which must not be open in this process) and
// times each of its keys `samples` times. Throws std::runtime_error when the program cannot be
// run or stops answering.
std::vector<KeyTiming> time_keys_in_terminal(const std::filesystem::path& book_dir, int samples);

}  // namespace zt::bench
