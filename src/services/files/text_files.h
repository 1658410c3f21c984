// The files room (services/files/): whole text files read and written for the command line,
// "-" standing for standard input and output. A file written is complete or not there: it is
// made under a temporary name beside the target and renamed over it once it is on disk. It uses
// no other room.
#pragma once

#include <string>
#include <string_view>

namespace zt {

struct TextFile {
  std::string text;
  std::string error;  // why it could not be read; empty when it was
};

// The whole of `path` ("-": standard input). Files larger than a gigabyte are refused.
TextFile read_text_file(const std::string& path);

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

// Messages and reports of the command line, written whole unless the stream is closed.
// Standard output says whether it took the text (errno tells why not).
bool write_standard_output(std::string_view text);
void write_standard_error(std::string_view text);

}  // namespace zt
