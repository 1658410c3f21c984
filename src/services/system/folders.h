// Folders and files of the program's own, for finding and readying its data folder: the
// environment, what stands at a path, folders made and checked, files copied in whole, the
// program's own file and the working directory. Part of the system room; uses no other room.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zt {

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> environment_variable(const char* name);

// Whether anything stands at `path`: a file, a folder, a device, or a link, even one that
// leads nowhere.
bool entry_exists(const std::filesystem::path& path);

enum class FolderState { kFolder, kMissing, kNotFolder, kUnknown };
struct FolderLook {
  FolderState state;
  std::string reason;  // for kUnknown: why it could not be told ("Permission denied")
};
// What stands at `path`, links followed.
FolderLook look_at_folder(const std::filesystem::path& path);

// Makes the folder `path` with every missing folder above it, each private to this user
// (mode 0700). "" when it is there afterwards; otherwise why not, and the folders this call
// made are removed again, so that a failure leaves nothing behind.
std::string make_folders(const std::filesystem::path& path);

// "" when this user can make and change files in the folder `path`; otherwise why not
// ("Read-only file system"). Asks by making an unnamed file there, which leaves nothing.
std::string folder_write_problem(const std::filesystem::path& path);

// Copies the file `from` to `to` unless something stands at `to` already, which is never
// replaced: written under a temporary name beside `to`, put on disk, then linked in whole, so
// that no one ever sees half a copy. "" when copied or already there; otherwise why not.
std::string copy_file_once(const std::filesystem::path& from, const std::filesystem::path& to);

// Why `path` cannot take a set of files as an empty folder ("is not a folder", "is not an empty
// folder", "is a symbolic link to nothing", or the reason it could not be looked at); "" when
// it is an empty folder or nothing stands there.
std::string empty_folder_problem(const std::filesystem::path& path);

// Whether `path` is `folder` or lies inside it, links followed as far as they lead; when that
// cannot be told, false with the reason in `problem`.
bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder,
                 std::string* problem);

// Makes the one folder `path` (the folder above it must be there): "" when made, else why not.
std::string make_folder(const std::filesystem::path& path);

// Removes the file or empty folder `path`; one that cannot be removed is left as it is.
void remove_entry(const std::filesystem::path& path);

// The running program's own file, links resolved; empty when it cannot be told.
std::filesystem::path executable_file();

// Makes `path` the working directory: "" when it is, otherwise why not.
std::string change_working_directory(const std::filesystem::path& path);

}  // namespace zt
