// Reading a whole text file and writing one that replaces its target only when complete.
#include "services/files/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zt {
namespace {

constexpr off_t kLargestInput = off_t{1} << 30;

std::string described(const std::string& path, int error_number) {
  return (path == "-" ? std::string("standard input") : path) + ": " + std::strerror(error_number);
}

// A single write may take only part of the text, so the loop drops what was taken and goes on: 4
// of 10 bytes written leaves 6. Empty text succeeds without a call.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A signal arrived before anything was written; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// Returns either the whole text or an error with the text empty, never a part.
TextFile read_text_file(const std::string& path) {
  TextFile file;
  const bool from_stdin = path == "-";
  const int fd = from_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    file.error = described(path, errno);
    return file;
  }
  struct stat info;
  // The size test here refuses a large regular file before reading it; pipes report no useful
  // size.
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) file.error = path + ": is a directory";
    if (S_ISREG(info.st_mode) && info.st_size > kLargestInput)
      file.error = path + ": larger than a gigabyte";
    if (S_ISREG(info.st_mode) && file.error.empty())
      file.text.reserve(static_cast<std::size_t>(info.st_size));
  }
  char chunk[1 << 16];
  while (file.error.empty()) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.error = described(path, errno);
      break;
    }
    if (n == 0) break;
    file.text.append(chunk, static_cast<std::size_t>(n));
    // Counted again while reading, since a pipe or a growing file gets past the first test.
    // Exactly 1 << 30 bytes still passes.
    if (static_cast<off_t>(file.text.size()) > kLargestInput)
      file.error = path + ": larger than a gigabyte";
  }
  if (!from_stdin) ::close(fd);
  if (!file.error.empty()) file.text.clear();
  return file;
}

// Compares device and inode, so links and different spellings of one file match. A path that does
// not exist yet gives false.
bool is_same_file(const std::string& path, const std::string& other) {
  struct stat a, b;
  return ::stat(path.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

TextFileOutput::TextFileOutput(std::string path) : path_(std::move(path)) {
  // Tests the member, as the parameter has been moved from.
  to_stdout_ = path_.empty() || path_ == "-";
}

// temporary_ is still set unless commit() finished the rename, so an abandoned output removes its
// temporary and leaves the target as it was.
TextFileOutput::~TextFileOutput() {
  if (fd_ >= 0 && !to_stdout_) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool TextFileOutput::fail(const std::string& what, int error_number) {
  error_ = described(what, error_number);
  return false;
}

bool TextFileOutput::open() {
  if (to_stdout_) {
    fd_ = STDOUT_FILENO;
    return true;
  }
  struct stat info;
  // lstat() does not follow links; otherwise the rename in commit() would replace a link instead
  // of writing to its target.
  const bool exists = ::lstat(path_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device, a pipe or a link: written where it leads, as any tool would.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0 || fail(path_, errno);
  }
  // The temporary stands beside the target because rename() cannot cross file systems.
  std::string pattern = path_ + ".XXXXXX";
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) return fail(path_, errno);
  temporary_ = pattern;
  // The permissions a new file would get; an existing file keeps its own.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, exists ? (info.st_mode & 07777) : (0666 & ~mask));
  return true;
}

bool TextFileOutput::write(std::string_view text) {
  if (fd_ < 0) return false;
  if (!write_all(fd_, text))
    return fail(to_stdout_ ? std::string("standard output") : path_, errno);
  return true;
}

bool TextFileOutput::commit() {
  if (to_stdout_) return true;
  if (fd_ < 0) return false;
  const bool synced = ::fsync(fd_) == 0 || errno == EINVAL;  // a device may not sync
  // Saved because close() may change errno.
  const int sync_error = errno;
  const bool closed = ::close(fd_) == 0;
  // Cleared before any return, so the destructor cannot close the descriptor twice.
  fd_ = -1;
  if (!synced) return fail(path_, sync_error);
  if (!closed) return fail(path_, errno);
  if (temporary_.empty()) return true;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return fail(path_, errno);
  // The temporary name no longer exists, so the destructor must not unlink it.
  temporary_.clear();
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  // Syncing the directory helps the rename itself survive a crash. A bare name such as "out.txt"
  // has an empty parent, hence ".".
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool write_standard_output(std::string_view text) {
  return write_all(STDOUT_FILENO, text);
}

void write_standard_error(std::string_view text) {
  write_all(STDERR_FILENO, text);
}

}  // namespace zt
