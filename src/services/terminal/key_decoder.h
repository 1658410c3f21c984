// Turns the bytes a terminal sends into the key codes of services/terminal/keys.h: legacy VT/xterm
// sequences, the kitty keyboard protocol, xterm modifyOtherKeys, UTF-8 text and bracketed paste.
// Pure: it is fed bytes and the time they arrived, and never touches the terminal itself.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace zt {

class KeyDecoder {
 public:
  // A typed character that code page 437 cannot hold; the console answers it with a beep.
  static constexpr int kUnmappable = -1;
  // How long bytes that may begin a longer sequence (a lone Esc above all) are held back
  // waiting for the rest before they are taken as typed.
  static constexpr int kHoldMs = 30;
  // A bracketed paste that has received no byte for this long is over, end marker or not (a
  // terminal that drops it, a stray start marker), so that later keys act as keys again.
  static constexpr int kPasteSilenceMs = 100;

  // Text bytes are read as UTF-8 in every locale. Bytes that are not UTF-8 are refused in a
  // UTF-8 locale (`utf8_locale`); outside one they are read as ISO 8859-1, as a terminal set
  // up for that locale's character set sends them.
  explicit KeyDecoder(bool utf8_locale = true) : utf8_locale_(utf8_locale) {}

  // Adds bytes read from the terminal at `now_ms` (any monotonic clock in milliseconds).
  void feed(std::string_view bytes, std::int64_t now_ms);

  // Takes the next finished key: a key code, kUnmappable, or key::kNone when none is ready.
  int next(std::int64_t now_ms);
  // The same key without taking it.
  int peek(std::int64_t now_ms);

  // Milliseconds to wait for further bytes before held bytes, or an unfinished paste, are
  // resolved on their own; -1 when nothing is held. A caller with no other wake-up polls with
  // this time-out.
  int hold_ms(std::int64_t now_ms) const;

  bool in_paste() const { return in_paste_; }
  // The most characters one paste types (what the waiting field can take, with a margin); the
  // rest of that paste is dropped. Negative: no limit.
  void set_paste_limit(int characters) { paste_limit_ = characters; }

 private:
  // Decodes as much of pending_ as is unambiguous; `force` resolves a held tail.
  void decode(bool force);
  void resolve_due(std::int64_t now_ms);
  // Each returns the bytes used from pending_[pos..], or 0 when more bytes are needed.
  std::size_t decode_one(std::size_t pos, bool force);
  std::size_t decode_escape(std::size_t pos, bool force);
  std::size_t decode_csi(std::size_t pos, bool force);
  std::size_t decode_ss3(std::size_t pos, bool force);
  std::size_t decode_text(std::size_t pos, bool force, bool in_paste);
  std::size_t decode_paste(std::size_t pos, bool force);
  void emit(int code);
  // Types the blank of a line end that more pasted text now follows.
  void emit_paste_line_end();

  bool utf8_locale_;
  bool in_paste_ = false;
  int paste_limit_ = -1;
  int pasted_ = 0;  // characters the current paste has typed
  // A line end of the paste waits to be typed as one blank until more text follows it, so that
  // pasted lines do not run together and a paste's last line end types nothing.
  bool paste_line_end_ = false;
  bool pasted_blank_last_ = false;  // the last character the paste typed was a blank
  std::string pending_;
  std::int64_t last_byte_ms_ = 0;
  std::deque<int> ready_;
};

}  // namespace zt
