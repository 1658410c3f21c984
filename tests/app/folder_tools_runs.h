// What the tests of backup, check and find share: a command run in the test's own process with
// its report and messages caught, and bytes written over part of a file to damage it.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/folder_tools.h"

namespace zt {

struct Told {
  int status = -1;
  std::string out, err;
};

// Runs `command` with an output that keeps what it was given.
inline Told told_by(const std::function<int(const ToolOutput&)>& command) {
  Told told;
  const ToolOutput output{[&](std::string_view text) {
                            told.out += text;
                            return true;
                          },
                          [&](std::string_view text) { told.err += text; }};
  told.status = command(output);
  return told;
}

inline void write_bytes(const std::filesystem::path& path, std::int64_t offset,
                        const std::string& bytes) {
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zt
