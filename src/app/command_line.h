// The command line beside the screens: "zorvante" alone runs the screens; "export", "import",
// "--help" and "--version" work on the data files of the data folder and end, with Unix
// conventions: output on standard output when no file (or "-") is named, messages on standard
// error, exit status 0 done, 1 failed, 2 not understood.
#pragma once

#include <filesystem>

#include "services/time/clock.h"

namespace zt {

// True when the arguments ask for anything but the screens.
bool is_command_line(int argc, const char* const* argv);

// True when the arguments ask for a command that works on the records (not --help, --version
// or a command not understood), so that the data folder is readied first.
bool command_uses_records(int argc, const char* const* argv);

// Runs what the arguments ask in `directory`; returns the exit status.
int run_command_line(int argc, const char* const* argv, const std::filesystem::path& directory,
                     Clock& clock);

}  // namespace zt
