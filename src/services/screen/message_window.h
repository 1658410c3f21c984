// The message window: a notice the user reads and closes with Enter or Esc ("Printing failed:
// ...", a port map that is ignored). Unlike the stop message it never ends the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/screen/screen.h"

namespace zt {

inline constexpr std::string_view kMessageWindowPrompt = "Press Enter or Esc to continue";
inline constexpr std::size_t kMessageWindowWidth = 70;  // characters of text on one line
inline constexpr std::size_t kMessageWindowLines = 16;  // lines of text at most

// The lines a message shows: its own lines (split at "\n"), each wrapped at blanks to the
// window's width (a longer word is cut), at most kMessageWindowLines of them.
std::vector<std::string> message_window_lines(std::string_view message);

// Shows `message` (code page 437) in a framed window over the screen and waits: Enter,
// Ctrl-Enter, Esc or Ctrl-Esc close it and return; other keys beep.
void message_window(Screen& screen, std::string_view message);
inline void message_window(std::string_view message) {
  message_window(screen(), message);
}

}  // namespace zt
