// What the screens need of the terminal they run in: the cursor moved to any cell by the ANSI
// sequences the writer sends. Checked by the terminal's type before the terminal is touched.
#pragma once

#include <string>

namespace zt::terminal {

// Empty when a terminal of type `term` (the value of TERM, null when it is unset) takes the
// screens; otherwise one line saying what is missing. The families of terminals in use today
// are known by name (their terminfo entries are often not installed where the program runs,
// over SSH above all); any other type is looked up in the system's terminfo database.
std::string missing_for_screens(const char* term);

}  // namespace zt::terminal
