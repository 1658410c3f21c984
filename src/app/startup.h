// The program's two ends: start-up (colours, help file, opening the ten data files with repair
// and creation, the main menu) and closing every file however the run ends.
#pragma once

#include <filesystem>

#include "data/field_ref.h"

namespace zt {

// Runs the program in `directory` (the working directory of the data and help files) on the
// installed screen service. Returns the exit status: 0 when the main menu was left, non-zero
// when the user ended the program at a stop message. Every data file is closed on return.
// The help file is the directory's ZORVANTE.HLP, or `installed_help` when it holds none.
int run_program(const std::filesystem::path& directory,
                const std::filesystem::path& installed_help = {});

// The start-up procedures by their system names. ZORVANTE throws ProgramEnd when the user ends
// the program at a stop message.
void ZORVANTE(const std::filesystem::path& directory,
              const std::filesystem::path& installed_help = {});
void G_OPENFILES(const std::filesystem::path& directory);
void G_OPENFILES2(FileId file, const std::filesystem::path& directory);

// Closes every data file; safe to call more than once (also from a signal's shutdown hook).
void close_data_files();

}  // namespace zt
