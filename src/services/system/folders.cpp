// Folders and files through the POSIX calls themselves (mkdir, open with O_TMPFILE,
// copy_file_range, link), so that every failure keeps the reason the kernel gave.
#include "services/system/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zt {
namespace {

std::string reason(int error_number) {
  return std::strerror(error_number);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, keeping what close says: a write-back error can surface only here.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Copies the whole of `in` to `out`: in the kernel where the file systems allow it, else
// through a buffer. 0, or the error number.
int copy_contents(int in, int out) {
  for (;;) {
    const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (copied == 0) return 0;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
    break;  // nothing was copied yet: both offsets are still at the start
  }
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
  }
}

void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool entry_exists(const std::filesystem::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

FolderLook look_at_folder(const std::filesystem::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0)
    return {S_ISDIR(info.st_mode) ? FolderState::kFolder : FolderState::kNotFolder, {}};
  if (errno == ENOENT) return {FolderState::kMissing, {}};
  if (errno == ENOTDIR) return {FolderState::kNotFolder, {}};
  return {FolderState::kUnknown, reason(errno)};
}

std::string empty_folder_problem(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) return "is not a folder";
    if (!std::filesystem::is_empty(path, error))
      return error ? error.message() : "is not an empty folder";
  } else if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    return "is a symbolic link to nothing";
  }
  return {};
}

bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder,
                 std::string* problem) {
  std::error_code error;
  const auto inner = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  const auto outer = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
  if (error) {
    *problem = error.message();
    return false;
  }
  const std::filesystem::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

std::string make_folder(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::create_directory(path, error))
    return error ? error.message() : reason(EEXIST);
  return {};
}

void remove_entry(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

std::string make_folders(const std::filesystem::path& path) {
  // The folders to make, the deepest first: those above it that are not there yet.
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path folder = path.lexically_normal(); !folder.empty();) {
    if (!folder.has_relative_path() && folder.has_root_path()) break;  // the root itself
    struct stat info;
    if (::lstat(folder.c_str(), &info) == 0 || errno != ENOENT) break;
    missing.push_back(folder);
    std::filesystem::path parent = folder.parent_path();
    if (parent == folder) break;
    folder = std::move(parent);
  }
  std::vector<std::filesystem::path> made;
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (::mkdir(folder->c_str(), 0700) == 0) {
      made.push_back(*folder);
      continue;
    }
    const int error_number = errno;
    // Another program may have made it meanwhile; that one is not ours to remove.
    if (error_number == EEXIST && look_at_folder(*folder).state == FolderState::kFolder) continue;
    for (auto undo = made.rbegin(); undo != made.rend(); ++undo) ::rmdir(undo->c_str());
    return reason(error_number);
  }
  const FolderLook look = look_at_folder(path);
  if (look.state == FolderState::kFolder) {
    if (!made.empty()) sync_folder(made.front().parent_path());
    return {};
  }
  return look.state == FolderState::kUnknown ? look.reason : reason(ENOTDIR);
}

std::string folder_write_problem(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  // File systems without unnamed files are asked with a named one, removed at once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return reason(errno);
  std::string pattern = (path / ".zorvante-write-XXXXXX").string();
  const int named = ::mkstemp(pattern.data());
  if (named < 0) return reason(errno);
  ::close(named);
  ::unlink(pattern.c_str());
  return {};
}

std::string copy_file_once(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (entry_exists(to)) return {};
  Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return reason(errno);
  struct stat info;
  if (::fstat(in.get(), &info) != 0) return reason(errno);
  if (!S_ISREG(info.st_mode)) return reason(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);

  const std::filesystem::path folder = to.parent_path();
  std::string temporary = (folder / ("." + to.filename().string() + ".XXXXXX")).string();
  Descriptor out(::mkstemp(temporary.data()));
  if (out.get() < 0) return reason(errno);
  auto give_up = [&](int error_number) {
    ::unlink(temporary.c_str());
    return reason(error_number);
  };
  // The permissions of a file this user makes anew, as the record files get them.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(out.get(), 0666 & ~mask) != 0) return give_up(errno);
  if (const int error_number = copy_contents(in.get(), out.get()); error_number != 0)
    return give_up(error_number);
  if (::fsync(out.get()) != 0) return give_up(errno);
  if (!out.close()) return give_up(errno);
  // A link never replaces: whatever came to stand at `to` meanwhile stays.
  if (::link(temporary.c_str(), to.c_str()) != 0 && errno != EEXIST) return give_up(errno);
  ::unlink(temporary.c_str());
  sync_folder(folder);
  return {};
}

std::filesystem::path executable_file() {
  std::error_code error;
  std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : file;
}

std::string change_working_directory(const std::filesystem::path& path) {
  if (::chdir(path.c_str()) != 0) return reason(errno);
  return {};
}

}  // namespace zt
