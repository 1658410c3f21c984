// The zorvante executable: readies the data folder, takes over the terminal, runs the program
// there and gives the terminal back however the run ends; or, given arguments, runs the command
// line.
#include <cstdio>
#include <stdexcept>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/startup.h"
#include "services/screen/screen.h"
#include "services/terminal/terminal_console.h"
#include "services/time/clock.h"

int main(int argc, char** argv) {
  try {
    zt::ProgramArguments arguments = zt::read_program_arguments(argc, argv);
    if (!arguments.error.empty()) {
      std::fprintf(stderr, "zorvante: %s\nTry 'zorvante --help' for more information.\n",
                   arguments.error.c_str());
      return 2;
    }
    // Export, import, help and version work without the terminal.
    if (zt::is_command_line(arguments.count(), arguments.values())) {
      std::filesystem::path folder = ".";
      if (zt::command_uses_records(arguments.count(), arguments.values())) {
        const auto ready = zt::ready_data_folder(arguments.folder, zt::FolderUse::kCommandLine);
        if (!ready) return 1;
        folder = *ready;
      }
      zt::SystemClock clock;
      const int status = zt::run_command_line(arguments.count(), arguments.values(), folder, clock);
      zt::close_data_files();
      return status;
    }
    // Said on standard error before the terminal is taken over, where it stays readable.
    if (!zt::ready_data_folder(arguments.folder, zt::FolderUse::kScreens)) return 1;
    zt::TerminalConsole console;
    zt::SystemClock clock;
    zt::Screen screen(console, clock);
    zt::install_screen(&screen);
    zt::TerminalConsole::set_shutdown_hook([] { zt::close_data_files(); });
    const int status = zt::run_program(".", zt::installed_share_folder() / "ZORVANTE.HLP");
    zt::install_screen(nullptr);
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zorvante: %s\n", error.what());
    return 1;
  }
}
