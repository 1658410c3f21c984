// The terminal type check: a table of the families that take the screens, and terminfo, read
// through the system's library, for every other type.
#include "services/terminal/terminal_type.h"

#include <string_view>

// Last: the terminfo header defines macros with everyday names (lines, columns).
#include <term.h>

namespace zt::terminal {
namespace {

// Terminals that move the cursor with CSI row;col H, by the first part of their type names:
// "xterm" stands for xterm-256color and xterm-kitty, "screen" for screen.xterm-256color.
constexpr std::string_view kFamilies[] = {
    "xterm",   "screen", "tmux",  "linux",  "vt100",     "vt102",   "vt220",  "vt320",
    "vt420",   "vt520",  "rxvt",  "kitty",  "alacritty", "foot",    "vte",    "gnome",
    "konsole", "st",     "putty", "Eterm",  "wezterm",   "contour", "mintty", "ms-terminal",
    "cygwin",  "mlterm", "ansi",  "iterm2", "ghostty",
};

bool of_a_known_family(std::string_view term) {
  for (std::string_view family : kFamilies) {
    if (term == family) return true;
    if (term.starts_with(family) && (term[family.size()] == '-' || term[family.size()] == '.'))
      return true;
  }
  return false;
}

enum class Terminfo { kAnsiCursor, kOtherCursor, kNoCursor, kUnknown };

Terminfo look_up(const char* term) {
  int found = 0;
  // No file descriptor: the entry is read, the terminal is left alone.
  if (setupterm(term, -1, &found) != 0) return Terminfo::kUnknown;
  const char* cup = tigetstr("cup");
  // terminfo answers (char*)-1 for a name that is not a string capability.
  const char* const not_a_string =
      reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
  const std::string_view move = cup == nullptr || cup == not_a_string ? "" : cup;
  const Terminfo answer = move.empty()                ? Terminfo::kNoCursor
                          : move.starts_with("\x1b[") ? Terminfo::kAnsiCursor
                                                      : Terminfo::kOtherCursor;
  del_curterm(cur_term);
  return answer;
}

std::string quoted(std::string_view term) {
  return "\"" + std::string(term) + "\"";
}

constexpr std::string_view kTerminals = "(xterm, the Linux console, screen, tmux ...)";
constexpr std::string_view kTypes = "(xterm-256color, linux, screen ...)";

}  // namespace

std::string missing_for_screens(const char* term) {
  if (term == nullptr || *term == '\0')
    return "TERM is not set: the screens need a terminal that can move the cursor, named in TERM " +
           std::string(kTypes);
  if (of_a_known_family(term)) return {};
  switch (std::string_view(term) == "dumb" ? Terminfo::kNoCursor : look_up(term)) {
    case Terminfo::kAnsiCursor:
      return {};
    case Terminfo::kNoCursor:
      return "the terminal type " + quoted(term) +
             " cannot move the cursor, which the screens need: run the program in one that can " +
             std::string(kTerminals);
    case Terminfo::kOtherCursor:
      return "the terminal type " + quoted(term) +
             " does not move the cursor by the ANSI sequences the screens send: run the program "
             "in one that does " +
             std::string(kTerminals);
    case Terminfo::kUnknown:
      break;
  }
  return "the terminal type " + quoted(term) +
         " is known neither here nor in terminfo; the screens need a terminal that can move the "
         "cursor: set TERM to its type " +
         std::string(kTypes);
}

}  // namespace zt::terminal
