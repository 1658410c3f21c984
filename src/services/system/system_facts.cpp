// The system's facts through uname(2), statvfs(3) and getcwd(3).
#include "services/system/system_facts.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace zt {

std::optional<OperatingSystem> operating_system() {
  utsname names{};
  if (::uname(&names) != 0) return std::nullopt;
  return OperatingSystem{names.sysname, names.release, names.machine};
}

std::optional<DiskSpace> disk_space(const std::string& path) {
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) != 0) return std::nullopt;
  const std::uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  return DiskSpace{static_cast<std::uint64_t>(fs.f_bavail) * unit,
                   static_cast<std::uint64_t>(fs.f_blocks) * unit};
}

std::string working_directory() {
  // glibc's getcwd(nullptr, 0) would do, but a buffer that grows keeps ownership plain.
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace zt
