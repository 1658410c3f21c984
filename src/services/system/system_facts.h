// The system room (services/system/): facts about the machine and its operating system that
// screens show: the system's name, kernel and processor, the working directory and the space
// left on its file system; and, in folders.h, the data folder's own folders and files. It asks
// the operating system and uses no other room.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

struct OperatingSystem {
  std::string name;     // "Linux"
  std::string release;  // the kernel's release, "6.1.0-18-amd64"
  std::string machine;  // the processor, "x86_64"
};

// What the kernel says of itself; nothing when it cannot be asked.
std::optional<OperatingSystem> operating_system();

struct DiskSpace {
  std::uint64_t free_bytes;   // what a program of this user may still write
  std::uint64_t total_bytes;  // the size of the file system
};

// The space on the file system that holds `path`; nothing when it cannot be asked.
std::optional<DiskSpace> disk_space(const std::string& path);

// The working directory as an absolute path; empty when it cannot be told (it was removed).
std::string working_directory();

}  // namespace zt
