// The zorvante executable: takes over the terminal, runs the program in the working directory
// and gives the terminal back however the run ends; or, given arguments, runs the command line.
#include <cstdio>
#include <stdexcept>

#include "app/command_line.h"
#include "app/startup.h"
#include "services/screen/screen.h"
#include "services/terminal/terminal_console.h"
#include "services/time/clock.h"

int main(int argc, char** argv) {
  try {
    // Export, import, help and version work without the terminal.
    if (zt::is_command_line(argc, argv)) {
      zt::SystemClock clock;
      const int status = zt::run_command_line(argc, argv, ".", clock);
      zt::close_data_files();
      return status;
    }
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
