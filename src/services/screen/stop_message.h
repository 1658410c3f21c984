// The stop message: a framed window with a quoted message and "Press Esc to quit program, Enter
// to continue". Enter goes on; Esc ends the program through ProgramEnd.
#pragma once

#include <exception>
#include <string_view>

#include "services/screen/screen.h"

namespace zt {

// Thrown when the user ends the program at a stop message. The main procedure catches it,
// closes the data files and exits with `status` (kStatus, never 0).
class ProgramEnd : public std::exception {
 public:
  static constexpr int kStatus = 3;
  explicit ProgramEnd(int status = kStatus) : status_(status) {}
  int status() const { return status_; }
  const char* what() const noexcept override { return "program ended at a stop message"; }

 private:
  int status_;
};

inline constexpr int kStopMessageWidth = 46;  // characters of the message that are shown
inline constexpr std::string_view kStopMessagePrompt =
    "Press Esc to quit program, Enter to continue";

// Shows `message` (code page 437; its first 46 characters, in single quotes) and waits:
// Enter or Ctrl-Enter closes the window and returns; Esc, Ctrl-Esc or Ctrl-Q closes it and
// throws ProgramEnd; other keys beep.
void stop_message(Screen& screen, std::string_view message);
inline void stop_message(std::string_view message) {
  stop_message(screen(), message);
}

}  // namespace zt
