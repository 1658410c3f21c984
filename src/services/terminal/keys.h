// Key codes as every procedure compares them: PC-style codes for special keys,
// the character code (32-254, code page 437) for a displayable character.
#pragma once

namespace zt::key {

inline constexpr int kNone = 0;  // no key waiting / time-out

inline constexpr int kEsc = 0x100;
inline constexpr int kEnter = 0x101;
inline constexpr int kBackspace = 0x102;
inline constexpr int kTab = 0x103;
inline constexpr int kHome = 0x105;
inline constexpr int kUp = 0x106;
inline constexpr int kPgUp = 0x107;
inline constexpr int kLeft = 0x109;
inline constexpr int kRight = 0x10A;
inline constexpr int kEnd = 0x10C;
inline constexpr int kDown = 0x10D;
inline constexpr int kPgDn = 0x10E;
inline constexpr int kIns = 0x10F;
inline constexpr int kDel = 0x110;
inline constexpr int kShiftEsc = 0x111;
inline constexpr int kShiftEnter = 0x112;
inline constexpr int kShiftTab = 0x114;
inline constexpr int kCtrlEsc = 0x117;
inline constexpr int kCtrlEnter = 0x118;
inline constexpr int kCtrlHome = 0x11B;
inline constexpr int kCtrlPgUp = 0x11C;
inline constexpr int kCtrlLeft = 0x11D;
inline constexpr int kCtrlRight = 0x11E;
inline constexpr int kCtrlEnd = 0x11F;
inline constexpr int kCtrlPgDn = 0x120;

// Ctrl-A .. Ctrl-Z and Alt-A .. Alt-Z; `letter` is 'A'..'Z'.
constexpr int ctrl(char letter) { return 0x241 + (letter - 'A'); }
constexpr int alt(char letter) { return 0x441 + (letter - 'A'); }

// F1..F12 and their Ctrl, Alt and Shift forms; `n` is 1..12.
constexpr int f(int n) { return 0x800 + n; }
constexpr int ctrl_f(int n) { return 0xA00 + n; }
constexpr int alt_f(int n) { return 0xC00 + n; }
constexpr int shift_f(int n) { return 0xE00 + n; }

inline constexpr int kF1 = f(1);
inline constexpr int kShiftF1 = shift_f(1);

constexpr bool is_displayable(int code) { return code >= 32 && code <= 254; }

}  // namespace zt::key
