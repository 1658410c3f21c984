// A fresh folder under /tmp for one test's data files, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace zt::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zt-records-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X's in pattern's own storage, so the string must
    // be writable; path_ then takes its own copy.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    // Owner access comes back first, since remove_all cannot empty a folder the owner may not
    // write or search. The error_code overloads report failure without throwing from the
    // destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zt::testing
