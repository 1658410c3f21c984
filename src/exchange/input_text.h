// The input of an import as its readers take it: byte by byte or line by line from the pieces
// the command line hands over, with a look at the beginning to tell the format, so that a file
// of any size passes through a buffer of about one piece.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zt::exchange {

// Gives the input piece by piece: the next piece, or an empty one at its end. When the input
// cannot be read further it says why in `fault` ("book.csv: Input/output error") and gives an
// empty piece; nothing is then added.
using TextIn = std::function<std::string_view(std::string& fault)>;

// The pieces of a text held whole, `piece` bytes at a time (tests give small pieces, so that
// every reader meets its input cut at every place).
TextIn text_in(std::string_view text, std::size_t piece = std::size_t{1} << 16);

class InputText {
 public:
  explicit InputText(TextIn in);

  // Up to `n` bytes from the current place, without taking them (fewer at the end).
  std::string_view peek(std::size_t n);
  // Takes `n` bytes (fewer at the end).
  void skip(std::size_t n);

  // The next byte, or -1 at the end of the input (or once it failed: fault() tells).
  int get() {
    if (at_ < held_.size()) return static_cast<unsigned char>(held_[at_++]);
    return refill() ? static_cast<unsigned char>(held_[at_++]) : -1;
  }
  // The next byte without taking it, or -1.
  int peek_byte() {
    if (at_ < held_.size()) return static_cast<unsigned char>(held_[at_]);
    return refill() ? static_cast<unsigned char>(held_[at_]) : -1;
  }

  // The bytes held from the current place on, the next piece brought in when none are; empty
  // at the end. take() takes `n` of them.
  std::string_view held() {
    if (at_ == held_.size()) refill();
    return std::string_view(held_).substr(at_);
  }
  void take(std::size_t n) { at_ += n; }

  // One line, its end (LF, or CR LF) taken and left out: its first `keep` bytes go into `line`,
  // the others are only counted in `length`. False at the end of the input.
  bool line(std::string& line, std::size_t keep, std::size_t* length);

  // Whether the last line() had a NUL byte anywhere, kept or not.
  bool line_had_nul() const { return line_had_nul_; }

  // Why the input could not be read to its end; empty while it can.
  const std::string& fault() const { return fault_; }

 private:
  // Brings in the next piece once every held byte is taken; false at the end.
  bool refill();

  TextIn in_;
  std::string held_;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool line_had_nul_ = false;
  std::string fault_;
};

}  // namespace zt::exchange
