// A fresh directory under the system's temporary folder for one test, optionally made the
// working directory while the test runs; removed with everything in it afterwards, even when
// the test took its permissions away.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zt {

class TempDirectory {
 public:
  explicit TempDirectory(bool enter = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zt-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempDirectory() {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace zt
