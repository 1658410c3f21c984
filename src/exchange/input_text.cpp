// The held piece of an import's input, refilled as the readers take it.
#include "exchange/input_text.h"

#include <cstring>
#include <memory>

namespace zt::exchange {

// Hands input to the readers through one buffer, `held_`, with `at_` marking the first byte not
// yet taken. `refill()` replaces the buffer once it is used up, while `peek()` appends to it so
// that a look ahead can span pieces. Either may move the bytes, so a view from an earlier call
// must not be kept. An empty piece, at the end or on a fault, sets `ended_` and the source is not
// asked again.
TextIn text_in(std::string_view text, std::size_t piece) {
  // Shared, so that copies of the returned function continue from one position.
  auto at = std::make_shared<std::size_t>(0);
  return [text, piece, at](std::string&) {
    const std::string_view next = text.substr(*at, piece);
    *at += next.size();
    return next;
  };
}

InputText::InputText(TextIn in) : in_(std::move(in)) {}

bool InputText::refill() {
  if (at_ < held_.size()) return true;
  held_.clear();
  at_ = 0;
  while (!ended_ && held_.empty()) {
    const std::string_view piece = in_(fault_);
    if (piece.empty()) ended_ = true;
    held_.assign(piece);
  }
  return !held_.empty();
}

std::string_view InputText::peek(std::size_t n) {
  while (held_.size() - at_ < n && !ended_) {
    const std::string_view piece = in_(fault_);
    if (piece.empty()) {
      ended_ = true;
      break;
    }
    held_.erase(0, at_);
    at_ = 0;
    held_ += piece;
  }
  return std::string_view(held_).substr(at_, n);
}

void InputText::skip(std::size_t n) {
  // `peek_byte()` refills an exhausted buffer, so each pass takes at least one byte.
  while (n > 0 && peek_byte() >= 0) {
    const std::size_t taken = std::min(n, held_.size() - at_);
    at_ += taken;
    n -= taken;
  }
}

bool InputText::line(std::string& line, std::size_t keep, std::size_t* length) {
  line.clear();
  *length = 0;
  line_had_nul_ = false;
  if (peek_byte() < 0) return false;
  char last = '\0';
  bool ended = false;
  while (!ended) {
    const char* start = held_.data() + at_;
    const std::size_t left = held_.size() - at_;
    const std::size_t end = std::string_view(start, left).find('\n');
    const bool found = end != std::string_view::npos;
    const std::size_t take = found ? end : left;
    if (line.size() < keep) line.append(start, std::min(take, keep - line.size()));
    line_had_nul_ =
        line_had_nul_ || std::string_view(start, take).find('\0') != std::string_view::npos;
    // Kept across pieces: when LF opens a piece, `last` still holds the CR that closed the one
    // before.
    if (take > 0) last = start[take - 1];
    *length += take;
    at_ += take;
    if (found) {
      ++at_;
      ended = true;
    } else if (!refill()) {
      ended = true;
    }
  }
  // A CR before the line's end belongs to the end.
  if (last == '\r') {
    // With `keep` 4, "abcd\r\n" leaves 4 bytes in `line` and a length of 5; the CR was never
    // stored, so only the length drops.
    if (line.size() == *length) line.pop_back();
    --*length;
  }
  return true;
}

}  // namespace zt::exchange
