// Reading a text file piece by piece, writing one that replaces its target only when complete,
// and text kept aside in a temporary file.
#include "services/files/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zt {
namespace {

// Moves text through file descriptors, carrying on after interrupted calls and short writes. Input
// is opened, then read until an empty piece comes. A spool gathers text in memory, turns to a
// temporary file once it has grown, and gives back the file's part before the part still held.
// Output is opened, written and committed; for a new or ordinary file the commit's rename puts the
// text in place, and destruction without it removes the temporary.
constexpr std::size_t kPiece = std::size_t{1} << 16;
// A spool keeps this much in memory before it moves to a file.
constexpr std::size_t kHeldInMemory = std::size_t{1} << 20;

std::string described(const std::string& path, int error_number) {
  return (path == "-" ? std::string("standard input") : path) + ": " + std::strerror(error_number);
}

// A write may take only part of the text, so the rest is offered again until none is left. On
// false, some of the text may already have gone out.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

TextFileInput::TextFileInput(std::string path) : path_(std::move(path)) {}

TextFileInput::~TextFileInput() {
  // Leaves descriptor 0 open, since standard input belongs to the whole process, and skips the -1
  // of an input never opened.
  if (fd_ > STDIN_FILENO) ::close(fd_);
}

bool TextFileInput::open() {
  fd_ = path_ == "-" ? STDIN_FILENO : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = described(path_, errno);
    return false;
  }
  struct stat info;
  // Opening a directory for reading succeeds, so it is caught here rather than at the first read.
  // The error set also makes read() return nothing.
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    error_ = path_ + ": is a directory";
    return false;
  }
  buffer_.resize(kPiece);
  return true;
}

std::string_view TextFileInput::read() {
  if (fd_ < 0 || !error_.empty()) return {};
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = described(path_, errno);
      return {};
    }
    // The view points into buffer_, so the next read() overwrites it; the caller must use or copy
    // the piece first. At the end of the input n is 0 and the view is empty.
    return std::string_view(buffer_.data(), static_cast<std::size_t>(n));
  }
}

TextSpool::~TextSpool() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextSpool::spill() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  fd_ = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    // A file system without unnamed files: a named one, its name gone at once.
    std::string pattern = std::string(folder) + "/zorvante-XXXXXX";
    // mkostemp fills in the X's within `pattern`, which then holds the real name to unlink. The
    // open descriptor keeps the file alive until it is closed.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) ::unlink(pattern.c_str());
  }
  if (fd_ < 0) {
    error_ = std::string(folder) + ": " + std::strerror(errno);
    return false;
  }
  if (!write_all(fd_, held_)) {
    error_ = std::string(folder) + ": " + std::strerror(errno);
    return false;
  }
  held_.clear();
  return true;
}

bool TextSpool::append(std::string_view text) {
  // An earlier failure is final: part of the text may be missing, so nothing more is taken or
  // given back.
  if (!error_.empty()) return false;
  held_ += text;
  // Two appends of 600,000 bytes: the first stays in memory, the second makes 1,200,000, past the
  // limit of 1,048,576, and spill() moves all of it to the file.
  if (held_.size() < kHeldInMemory) return true;
  if (fd_ < 0) return spill();
  if (!write_all(fd_, held_)) {
    error_ = std::string("the temporary file: ") + std::strerror(errno);
    return false;
  }
  // Once there is a file, held_ gathers the next stretch, emptied only after it is written whole.
  held_.clear();
  return true;
}

bool TextSpool::give_back(const std::function<bool(std::string_view)>& out) {
  if (!error_.empty()) return false;
  if (fd_ >= 0) {
    std::vector<char> piece(kPiece);
    for (off_t at = 0;;) {
      // Reads at a given offset without moving the descriptor's own position, so later appends
      // still land at the file's end.
      const ssize_t n = ::pread(fd_, piece.data(), piece.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error_ = std::string("the temporary file: ") + std::strerror(errno);
        return false;
      }
      if (n == 0) break;
      if (!out(std::string_view(piece.data(), static_cast<std::size_t>(n)))) return false;
      at += n;
    }
  }
  // What is still in memory was appended last, so it follows the file's part.
  for (std::size_t at = 0; at < held_.size(); at += kPiece)
    if (!out(std::string_view(held_).substr(at, kPiece))) return false;
  return true;
}

bool is_same_file(const std::string& path, const std::string& other) {
  struct stat a, b;
  // Device and inode together identify a file, whatever path leads to it.
  return ::stat(path.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

WritePlace write_place(const std::string& path) {
  std::filesystem::path at = path;
  // As the kernel follows links: at most 40, each relative one from its own folder.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    // One byte more than the link's stated length, or 256 when it states none. A result that fills
    // the buffer may be cut short, so the walk stops there.
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
    const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(n)));
    // With `at` as "/a/b" and a target of "c/d", the next step is "/a/c/d"; an absolute target
    // replaces the path.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  const std::string folder = at.parent_path().string();
  return {folder.empty() ? "." : folder, at.filename().string()};
}

TextFileOutput::TextFileOutput(std::string path) : path_(std::move(path)) {
  to_stdout_ = path_.empty() || path_ == "-";
}

TextFileOutput::~TextFileOutput() {
  if (fd_ >= 0 && !to_stdout_) ::close(fd_);
  // temporary_ is still set only when no rename took place, so a finished file is never removed
  // here.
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
  // lstat looks at a link itself, not its target; otherwise the rename in commit() would replace
  // the link with an ordinary file.
  const bool exists = ::lstat(path_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device, a pipe or a link: written where it leads, as any tool would.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0 || fail(path_, errno);
  }
  std::string pattern = path_ + ".XXXXXX";
  // The temporary stands in the target's own folder because a rename cannot cross file systems.
  // mkstemp makes it with mode 0600, hence the change of mode below: with a mask of 022 a new file
  // gets 0644.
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
  // The text must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  const bool synced = ::fsync(fd_) == 0 || errno == EINVAL;  // a device may not sync
  // Kept now because close() may change errno.
  const int sync_error = errno;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced) return fail(path_, sync_error);
  if (!closed) return fail(path_, errno);
  if (temporary_.empty()) return true;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return fail(path_, errno);
  // The name no longer exists, so the destructor must not try to unlink it.
  temporary_.clear();
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  // Syncing the folder makes the rename itself last through a crash. The file is already in place,
  // so a failure here is not reported.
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
