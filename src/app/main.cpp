// The zorvante executable: takes over the terminal, runs the program in the working directory
// and gives the terminal back however the run ends.
#include <cstdio>
#include <stdexcept>

#include "app/startup.h"
#include "services/screen/screen.h"
#include "services/terminal/terminal_console.h"
#include "services/time/clock.h"

int main() {
  try {
    zt::TerminalConsole console;
    zt::SystemClock clock;
    zt::Screen screen(console, clock);
    zt::install_screen(&screen);
    zt::TerminalConsole::set_shutdown_hook([] { zt::close_data_files(); });
    const int status = zt::run_program(".");
    zt::install_screen(nullptr);
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zorvante: %s\n", error.what());
    return 1;
  }
}
