// The files room (services/files/): text files read and written for the command line, "-"
// standing for standard input and output, and text kept aside until it can be given out. A
// file written is complete or not there: it is made under a temporary name beside the target
// and renamed over it once it is on disk. It uses no other room.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

// Input from `path`, or from standard input for "-", read piece by piece so that a file of any
// size passes through a buffer of one size.
class TextFileInput {
 public:
  explicit TextFileInput(std::string path);
  ~TextFileInput();
  TextFileInput(const TextFileInput&) = delete;
  TextFileInput& operator=(const TextFileInput&) = delete;

  bool open();
  // The next piece: empty at the end, or once the input cannot be read further (then error()
  // says why).
  std::string_view read();
  // What went wrong, with the path: "book.csv: Input/output error".
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::string error_;
};

// Text kept aside and given back whole later: in memory while it is short, then in a
// temporary file that has no name (in TMPDIR, else /tmp), so that a text of any length keeps
// the memory it takes small.
class TextSpool {
 public:
  TextSpool() = default;
  ~TextSpool();
  TextSpool(const TextSpool&) = delete;
  TextSpool& operator=(const TextSpool&) = delete;

  bool append(std::string_view text);
  // Everything appended, in order, in pieces to `out`; false when `out` refuses a piece or
  // the kept text cannot be read back (error() then says why).
  bool give_back(const std::function<bool(std::string_view)>& out);
  const std::string& error() const { return error_; }

 private:
  bool spill();

  std::string held_;
  int fd_ = -1;
  std::string error_;
};

// Output to `path`, or to standard output for "-". Nothing reaches the path until commit():
// an output given up (destroyed uncommitted) leaves whatever was there before. Devices, pipes
// and symbolic links are written in place.
class TextFileOutput {
 public:
  explicit TextFileOutput(std::string path);
  ~TextFileOutput();
  TextFileOutput(const TextFileOutput&) = delete;
  TextFileOutput& operator=(const TextFileOutput&) = delete;

  bool open();
  bool write(std::string_view text);
  bool commit();
  // What went wrong, with the path: "out.csv: No space left on device".
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what, int error_number);

  std::string path_;
  std::string temporary_;  // empty when writing in place
  int fd_ = -1;
  bool to_stdout_ = false;
  std::string error_;
};

// Whether `path` and `other` name one file (through links too); false when either is not there.
bool is_same_file(const std::string& path, const std::string& other);

// Where a write to `path` would put its file: the folder and the name that the last of its
// symbolic links leads to (the path's own when it is no link), whether or not anything is
// there yet. `folder` is "." for a bare name.
struct WritePlace {
  std::string folder;
  std::string name;
};
WritePlace write_place(const std::string& path);

// Messages and reports of the command line, written whole unless the stream is closed.
// Standard output says whether it took the text (errno tells why not).
bool write_standard_output(std::string_view text);
void write_standard_error(std::string_view text);

}  // namespace zt
