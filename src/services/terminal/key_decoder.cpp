// The terminal byte decoder: one token (a control byte, an escape sequence, a character) at a
// time, holding back a tail that may still grow into a longer sequence.
#include "services/terminal/key_decoder.h"

#include <array>
#include <string_view>

#include "services/terminal/keys.h"
#include "services/text/cp437.h"
#include "services/text/utf8.h"

namespace zt {
namespace {

constexpr char kEscByte = 0x1B;
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A sequence longer than this is garbage (or a hostile paste); it is dropped, not held.
constexpr std::size_t kLongestSequence = 40;

// Modifier bits as the terminals encode them after subtracting one.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

// A key before its modifiers are applied.
enum class Base {
  kIgnored,
  kEsc,
  kEnter,
  kTab,
  kBackspace,
  kHome,
  kEnd,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kFunction,  // n = 1..12
  kChar,      // n = Unicode code point
};

struct BaseKey {
  Base base = Base::kIgnored;
  int n = 0;
};

// The keys that CSI and SS3 sequences share by their final letter: the arrows, Home and End,
// and F1-F4.
bool is_cursor_or_function_final(unsigned char final_byte) {
  return std::string_view("ABCDHFPQRS").find(static_cast<char>(final_byte)) !=
         std::string_view::npos;
}

BaseKey cursor_or_function_key(unsigned char final_byte) {
  switch (final_byte) {
    case 'A':
      return {Base::kUp};
    case 'B':
      return {Base::kDown};
    case 'C':
      return {Base::kRight};
    case 'D':
      return {Base::kLeft};
    case 'H':
      return {Base::kHome};
    case 'F':
      return {Base::kEnd};
    default:
      return {Base::kFunction, final_byte - 'P' + 1};  // P, Q, R, S
  }
}

int with_ctrl(int mods, int plain, int ctrl_code) {
  return (mods & kCtrl) ? ctrl_code : plain;
}

int character_code(char32_t code_point, int mods) {
  bool letter_lower = code_point >= 'a' && code_point <= 'z';
  bool letter_upper = code_point >= 'A' && code_point <= 'Z';
  if (letter_lower || letter_upper) {
    char upper = static_cast<char>(letter_lower ? code_point - 'a' + 'A' : code_point);
    // Ctrl-J is the documented stand-in for Ctrl-Enter, whichever encoding brings it.
    if (mods & kCtrl) return upper == 'J' ? key::kCtrlEnter : key::ctrl(upper);
    if (mods & kAlt) return key::alt(upper);
    if ((mods & kShift) && letter_lower) return upper;
    return static_cast<int>(code_point);
  }
  if (mods & kCtrl) {
    // Ctrl-\ is the documented stand-in for Ctrl-Esc; other Ctrl chords have no code.
    if (code_point == '\\') return key::kCtrlEsc;
    if (code_point == '[') return key::kEsc;
    return key::kNone;
  }
  if (code_point < 0x20 || code_point == 0x7F) return key::kNone;
  auto byte = cp437::from_unicode(code_point);
  // The glyphs code page 437 draws for bytes below 32 (arrows, card suits) would come out as
  // codes that are no key at all: they are refused like any other character it lacks.
  if (!byte || *byte < 0x20) return KeyDecoder::kUnmappable;
  // Code 255 is the no-break space, which a field cannot take; it is typed as a blank.
  if (*byte == 0xFF) return ' ';
  return *byte;
}

int compose(BaseKey key, int mods) {
  switch (key.base) {
    case Base::kIgnored:
      return key::kNone;
    case Base::kEsc:
      if (mods & kCtrl) return key::kCtrlEsc;
      return (mods & kShift) ? key::kShiftEsc : key::kEsc;
    case Base::kEnter:
      if (mods & kCtrl) return key::kCtrlEnter;
      return (mods & kShift) ? key::kShiftEnter : key::kEnter;
    case Base::kTab:
      return (mods & kShift) ? key::kShiftTab : key::kTab;
    case Base::kBackspace:
      return key::kBackspace;
    case Base::kHome:
      return with_ctrl(mods, key::kHome, key::kCtrlHome);
    case Base::kEnd:
      return with_ctrl(mods, key::kEnd, key::kCtrlEnd);
    case Base::kPgUp:
      return with_ctrl(mods, key::kPgUp, key::kCtrlPgUp);
    case Base::kPgDn:
      return with_ctrl(mods, key::kPgDn, key::kCtrlPgDn);
    case Base::kLeft:
      return with_ctrl(mods, key::kLeft, key::kCtrlLeft);
    case Base::kRight:
      return with_ctrl(mods, key::kRight, key::kCtrlRight);
    case Base::kUp:
      return key::kUp;
    case Base::kDown:
      return key::kDown;
    case Base::kIns:
      return key::kIns;
    case Base::kDel:
      return key::kDel;
    case Base::kFunction:
      if (key.n < 1 || key.n > 12) return key::kNone;
      if (mods & kCtrl) return key::ctrl_f(key.n);
      if (mods & kAlt) return key::alt_f(key.n);
      if (mods & kShift) return key::shift_f(key.n);
      return key::f(key.n);
    case Base::kChar:
      return character_code(static_cast<char32_t>(key.n), mods);
  }
  return key::kNone;
}

// The modifier bits from a parameter value m = 1 + bits (absent or 0 means none);
// Super, Hyper, Meta, Caps Lock and Num Lock are left out.
int modifier_bits(int param) {
  return param > 1 ? (param - 1) & (kShift | kAlt | kCtrl) : 0;
}

// The keys of CSI n ~ (and the rxvt forms CSI n ^, CSI n $).
BaseKey tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return {Base::kHome};
    case 4:
    case 8:
      return {Base::kEnd};
    case 2:
      return {Base::kIns};
    case 3:
      return {Base::kDel};
    case 5:
      return {Base::kPgUp};
    case 6:
      return {Base::kPgDn};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return {Base::kFunction, n - 10};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return {Base::kFunction, n - 11};
    case 23:
    case 24:
      return {Base::kFunction, n - 12};
    default:
      return {};
  }
}

// The key a code of the kitty protocol or of modifyOtherKeys stands for.
BaseKey code_key(int code) {
  constexpr int kKeypadZero = 57399;
  // Keypad . / * - + (Enter) = , from code 57409 on.
  constexpr std::array<char, 8> kKeypadSigns = {'.', '/', '*', '-', '+', 0, '=', ','};
  switch (code) {
    case 27:
      return {Base::kEsc};
    case 13:
    case 57414:  // keypad Enter
      return {Base::kEnter};
    case 9:
      return {Base::kTab};
    case 8:
    case 127:
      return {Base::kBackspace};
    case 57417:
      return {Base::kLeft};
    case 57418:
      return {Base::kRight};
    case 57419:
      return {Base::kUp};
    case 57420:
      return {Base::kDown};
    case 57421:
      return {Base::kPgUp};
    case 57422:
      return {Base::kPgDn};
    case 57423:
      return {Base::kHome};
    case 57424:
      return {Base::kEnd};
    case 57425:
      return {Base::kIns};
    case 57426:
      return {Base::kDel};
    default:
      break;
  }
  if (code >= kKeypadZero && code <= kKeypadZero + 9)
    return {Base::kChar, '0' + code - kKeypadZero};
  if (code >= 57409 && code <= 57416 && kKeypadSigns[code - 57409] != 0) {
    return {Base::kChar, kKeypadSigns[code - 57409]};
  }
  // The rest of the private use area holds keys this system has no code for.
  if (code >= 0xE000 && code <= 0xF8FF) return {};
  if (code <= 0 || code > 0x10FFFF) return {};
  return {Base::kChar, code};
}

int control_byte_code(unsigned char byte) {
  switch (byte) {
    case 0x0D:
      return key::kEnter;
    case 0x09:
      return key::kTab;
    case 0x08:
    case 0x7F:
      return key::kBackspace;
    case 0x0A:  // Ctrl-J: the PC keyboard's own Ctrl-Enter, and the stand-in for it here
      return key::kCtrlEnter;
    case 0x1C:  // Ctrl-\: the stand-in for Ctrl-Esc
      return key::kCtrlEsc;
    default:
      if (byte >= 0x01 && byte <= 0x1A) return key::ctrl(static_cast<char>('A' + byte - 1));
      return key::kNone;
  }
}

// Parameters of a CSI sequence: up to four, each with up to three ':'-separated parts;
// -1 marks a part that was left out.
struct CsiParams {
  static constexpr int kMax = 4;
  std::array<std::array<int, 3>, kMax> values;
  int count = 0;

  int get(int index, int part = 0) const { return index < count ? values[index][part] : -1; }
};

CsiParams parse_params(std::string_view text) {
  CsiParams params;
  for (auto& v : params.values) v = {-1, -1, -1};
  if (text.empty()) return params;
  int index = 0;
  int part = 0;
  params.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (++index >= CsiParams::kMax) break;
      params.count = index + 1;
      part = 0;
    } else if (c == ':') {
      if (part < 2) ++part;
    } else if (c >= '0' && c <= '9') {
      int& v = params.values[index][part];
      if (v < 0) v = 0;
      if (v < 10'000'000) v = v * 10 + (c - '0');
    }
  }
  return params;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
  if (bytes.empty()) return;
  // What the quiet before these bytes settled (a held Esc, a paste gone silent) is settled
  // before they are read, whether or not anyone asked for a key in between.
  resolve_due(now_ms);
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  decode(false);
}

int KeyDecoder::next(std::int64_t now_ms) {
  resolve_due(now_ms);
  if (ready_.empty()) return key::kNone;
  int code = ready_.front();
  ready_.pop_front();
  return code;
}

int KeyDecoder::peek(std::int64_t now_ms) {
  resolve_due(now_ms);
  return ready_.empty() ? key::kNone : ready_.front();
}

int KeyDecoder::hold_ms(std::int64_t now_ms) const {
  if (!in_paste_ && pending_.empty()) return -1;
  std::int64_t left = (in_paste_ ? kPasteSilenceMs : kHoldMs) - (now_ms - last_byte_ms_);
  return left > 0 ? static_cast<int>(left) : 0;
}

void KeyDecoder::resolve_due(std::int64_t now_ms) {
  const std::int64_t quiet = now_ms - last_byte_ms_;
  if (in_paste_) {
    // Within a paste a held Esc may be the start of its end marker, so it waits as long as
    // the paste does; once the paste is over it is read as a key like any held tail.
    if (quiet < kPasteSilenceMs) return;
    in_paste_ = false;
  }
  if (!pending_.empty() && quiet >= kHoldMs) decode(true);
}

void KeyDecoder::emit(int code) {
  if (code == key::kNone) return;
  if (in_paste_) {
    if (paste_limit_ >= 0 && pasted_ >= paste_limit_) return;
    ++pasted_;
    pasted_blank_last_ = code == ' ';
  }
  ready_.push_back(code);
}

void KeyDecoder::emit_paste_line_end() {
  if (!paste_line_end_) return;
  paste_line_end_ = false;
  if (pasted_ > 0 && !pasted_blank_last_) emit(' ');
}

void KeyDecoder::decode(bool force) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    std::size_t used = in_paste_ ? decode_paste(pos, force) : decode_one(pos, force);
    if (used == 0) break;
    pos += used;
  }
  pending_.erase(0, pos);
}

std::size_t KeyDecoder::decode_one(std::size_t pos, bool force) {
  unsigned char byte = pending_[pos];
  if (byte == kEscByte) return decode_escape(pos, force);
  if (byte < 0x20 || byte == 0x7F) {
    emit(control_byte_code(byte));
    return 1;
  }
  return decode_text(pos, force, false);
}

std::size_t KeyDecoder::decode_escape(std::size_t pos, bool force) {
  if (pos + 1 >= pending_.size()) {
    // Nothing followed the Esc within the hold time: the Esc key itself.
    if (!force) return 0;
    emit(key::kEsc);
    return 1;
  }
  unsigned char second = pending_[pos + 1];
  if (second == '[') return decode_csi(pos, force);
  if (second == 'O') return decode_ss3(pos, force);
  if (second == kEscByte) {
    // Two Esc bytes are two Esc keys (Alt-Esc has no code of its own).
    emit(key::kEsc);
    return 1;
  }
  if ((second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z')) {
    emit(key::alt(static_cast<char>(second >= 'a' ? second - 'a' + 'A' : second)));
    return 2;
  }
  // Alt with a key that has no Alt code: the key alone.
  std::size_t used = decode_one(pos + 1, force);
  return used == 0 ? 0 : used + 1;
}

std::size_t KeyDecoder::decode_csi(std::size_t pos, bool force) {
  const std::size_t start = pos + 2;  // after ESC [
  const std::size_t size = pending_.size();
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (start < size && pending_[start] == '[') {
    if (start + 1 >= size) return force ? size - pos : 0;
    unsigned char c = pending_[start + 1];
    if (c >= 'A' && c <= 'E') emit(key::f(c - 'A' + 1));
    return start + 2 - pos;
  }
  std::size_t i = start;
  char prefix = 0;
  if (i < size && pending_[i] >= '<' && pending_[i] <= '?') prefix = pending_[i++];
  std::size_t params_begin = i;
  while (i < size && pending_[i] >= 0x30 && pending_[i] <= 0x3F) ++i;
  std::size_t params_end = i;
  bool rxvt_shift = false;
  if (i < size && pending_[i] == '$' && prefix == 0 && params_end > params_begin) {
    rxvt_shift = true;  // rxvt ends Shift forms with '$', which is otherwise an intermediate
  } else {
    while (i < size && pending_[i] >= 0x20 && pending_[i] <= 0x2F) ++i;
  }
  std::size_t intermediates_end = i;
  if (i >= size) {
    // An unfinished sequence is held; when its time is up (or it grows absurdly long) it is
    // dropped rather than typed into a field as text.
    if (force || size - pos > kLongestSequence) return size - pos;
    return 0;
  }
  unsigned char final_byte = pending_[i];
  if (final_byte < 0x40 || final_byte > 0x7E) {
    // A byte that cannot be part of a sequence ends it; the byte itself is decoded afresh.
    return i - pos;
  }
  const std::size_t used = i + 1 - pos;
  // Replies to queries carry a prefix; intermediates belong to sequences no key sends.
  if (prefix != 0 || (!rxvt_shift && intermediates_end != params_end)) return used;

  CsiParams params =
      parse_params(std::string_view(pending_).substr(params_begin, params_end - params_begin));
  int mods = modifier_bits(params.get(1));
  if (is_cursor_or_function_final(final_byte)) {
    emit(compose(cursor_or_function_key(final_byte), mods));
    return used;
  }
  BaseKey key;
  switch (final_byte) {
    case 'Z':
      key = {Base::kTab};
      mods |= kShift;
      break;
    case '~': {
      int n = params.get(0);
      if (n == 200) {
        in_paste_ = true;
        pasted_ = 0;
        paste_line_end_ = false;
        pasted_blank_last_ = false;
        return used;
      }
      // modifyOtherKeys sends CSI 27 ; mods ; code ~.
      key = n == 27 ? code_key(params.get(2)) : tilde_key(n);
      break;
    }
    case '^':  // rxvt: Ctrl with an editing key
      key = tilde_key(params.get(0));
      mods = kCtrl;
      break;
    case '$':
      key = tilde_key(params.get(0));
      mods = kShift;
      break;
    case 'u': {
      // kitty: CSI code[:alternates] ; mods[:event] u; event 3 is a key release.
      if (params.get(1, 1) == 3) return used;
      key = code_key(params.get(0));
      break;
    }
    default:
      return used;
  }
  emit(compose(key, mods));
  return used;
}

std::size_t KeyDecoder::decode_ss3(std::size_t pos, bool force) {
  const std::size_t size = pending_.size();
  std::size_t i = pos + 2;  // after ESC O
  if (i >= size) {
    if (!force) return 0;
    emit(key::alt('O'));  // ESC O and nothing more is what Alt-Shift-O sends
    return 2;
  }
  int modifier_param = 0;
  while (i < size && pending_[i] >= '0' && pending_[i] <= '9') {
    modifier_param = modifier_param * 10 + (pending_[i] - '0');
    if (modifier_param > 1000) modifier_param = 1000;
    ++i;
  }
  if (i >= size) return (force || size - pos > kLongestSequence) ? size - pos : 0;
  unsigned char final_byte = pending_[i];
  const std::size_t used = i + 1 - pos;
  int mods = modifier_bits(modifier_param);
  if (is_cursor_or_function_final(final_byte)) {
    emit(compose(cursor_or_function_key(final_byte), mods));
    return used;
  }
  BaseKey key;
  switch (final_byte) {
    case 'M':
      key = {Base::kEnter};
      break;
    case 'c':  // rxvt: Ctrl-Right and Ctrl-Left
      key = {Base::kRight};
      mods = kCtrl;
      break;
    case 'd':
      key = {Base::kLeft};
      mods = kCtrl;
      break;
    case 'j':
    case 'k':
    case 'l':
    case 'm':
    case 'n':
    case 'o':
      key = {Base::kChar, "*+,-./"[final_byte - 'j']};
      break;
    case 'X':
      key = {Base::kChar, '='};
      break;
    default:
      if (final_byte >= 'p' && final_byte <= 'y') {
        key = {Base::kChar, '0' + (final_byte - 'p')};
      } else if (final_byte < 0x20 || final_byte >= 0x7F) {
        return i - pos;  // not a sequence after all; decode that byte afresh
      }
      break;
  }
  emit(compose(key, mods));
  return used;
}

std::size_t KeyDecoder::decode_text(std::size_t pos, bool force, bool in_paste) {
  const utf8::Decoded typed = utf8::decode(std::string_view(pending_).substr(pos));
  if (typed.status == utf8::Decoded::Status::kIncomplete && !force) return 0;
  if (typed.status != utf8::Decoded::Status::kCharacter) {
    // Terminals type UTF-8 whatever the locale says; one set up for ISO 8859-1 sends bytes
    // that are not UTF-8, and outside a UTF-8 locale such a byte is its own code point.
    if (!utf8_locale_) {
      emit(character_code(static_cast<unsigned char>(pending_[pos]), 0));
      return 1;
    }
    emit(kUnmappable);  // a broken sequence: its good bytes are dropped, the next is decoded
    return typed.length;
  }
  const int code = character_code(typed.code_point, 0);
  if (in_paste && code == key::kNone) return typed.length;
  emit(code);
  return typed.length;
}

std::size_t KeyDecoder::decode_paste(std::size_t pos, bool force) {
  unsigned char byte = pending_[pos];
  if (byte == kEscByte) {
    std::string_view rest = std::string_view(pending_).substr(pos);
    if (rest.starts_with(kPasteEnd)) {
      in_paste_ = false;
      return kPasteEnd.size();
    }
    if (kPasteEnd.starts_with(rest) && !force) return 0;
    return 1;  // other escape bytes in pasted text are dropped
  }
  // Pasted text is typed text: line ends and other control bytes never act as keys.
  if (byte == '\r' || byte == '\n') {
    paste_line_end_ = true;
    return 1;
  }
  if (byte == '\t') {
    emit_paste_line_end();
    emit(' ');
    return 1;
  }
  if (byte < 0x20 || byte == 0x7F) return 1;
  emit_paste_line_end();
  return decode_text(pos, force, true);
}

}  // namespace zt
