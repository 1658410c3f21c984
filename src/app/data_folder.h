// The one folder that holds the record files, the memo, the help file and the port map of a run:
// which folder it is, and getting it ready before the screens or a command use it.
//
// The folder is, in this order: the one named by --dir; else $ZORVANTE_DIR; else the current
// folder when it already holds a record file or ZORVANTE.HLP; else the user's data folder,
// ${XDG_DATA_HOME:-$HOME/.local/share}/zorvante, made on first use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

enum class FolderRule { kOption, kEnvironment, kCurrent, kUser };

// What the choice depends on: the command line, the environment and the current folder.
struct FolderFacts {
  std::optional<std::string> option;         // --dir DIR
  std::optional<std::string> zorvante_dir;   // $ZORVANTE_DIR
  std::optional<std::string> xdg_data_home;  // $XDG_DATA_HOME
  std::optional<std::string> home;           // $HOME
  std::filesystem::path current;             // the current folder, absolute
  bool current_holds_records = false;        // it holds a record file or ZORVANTE.HLP
};

struct FolderChoice {
  std::filesystem::path folder;  // absolute; empty when none could be chosen
  FolderRule rule = FolderRule::kUser;
  std::string error;  // why none could be chosen
};

FolderChoice choose_data_folder(const FolderFacts& facts);

// How the chosen folder came to be chosen, for messages: "--dir", "ZORVANTE_DIR" ...
std::string_view rule_name(FolderRule rule);

// The arguments with a leading --dir DIR (or --dir=DIR) taken out, ready to be passed on as
// argc and argv.
struct ProgramArguments {
  std::optional<std::string> folder;
  std::vector<char*> arguments;  // the program's name, the rest, and a closing nullptr
  std::string error;             // the option is not understood: a usage error
  int count() const { return static_cast<int>(arguments.size()) - 1; }
  char** values() { return arguments.data(); }
};
ProgramArguments read_program_arguments(int argc, char** argv);

enum class FolderUse { kScreens, kCommandLine };

// Chooses the data folder and readies it: made when it is missing, checked that it can be
// written, a folder without any record file given copies of the installed master data and port
// map; for the screens also refused while another copy of the program uses it, and made the
// working directory. Returns the folder (absolute), or nothing once the reason is on standard
// error in one line. Nothing is made anywhere when the folder cannot be used.
std::optional<std::filesystem::path> ready_data_folder(const std::optional<std::string>& option,
                                                       FolderUse use);

// The installed share folder: share/zorvante beside the folder of the program's own file, so
// that an installation works wherever it was unpacked.
std::filesystem::path installed_share_folder();

}  // namespace zt
