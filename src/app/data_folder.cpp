// Choosing the data folder (a plain function of the facts) and readying it through the system
// room: made, checked, filled with the installed master data, refused while in use, entered.
#include "app/data_folder.h"

#include <string>

#include "app/command_table.h"
#include "data/layouts.h"
#include "services/files/text_files.h"
#include "services/printing/printer_port.h"
#include "services/records/record_file.h"
#include "services/system/folders.h"
#include "services/system/system_facts.h"

namespace zt {
namespace {

// The option that names the folder, as the command line's table names it.
constexpr std::string_view kFolderOptionName = kFolderOption.name;
constexpr std::string_view kHelpFileName = "ZORVANTE.HLP";
constexpr std::string_view kUserFolderName = "zorvante";

// Without the separator a folder named "x/" ends with, so that it reads as the folder itself.
std::filesystem::path folder_path(std::filesystem::path path) {
  path = path.lexically_normal();
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

bool usable(const std::optional<std::string>& value) {
  return value && !value->empty();
}

// The files whose presence makes the current folder a data folder already.
bool holds_records(const std::filesystem::path& folder) {
  if (entry_exists(folder / kHelpFileName)) return true;
  for (const FileLayout* layout : kLayouts)
    for (const std::string_view name : {layout->file_name, layout->memo_file_name})
      if (!name.empty() && entry_exists(folder / name)) return true;
  return false;
}

// The copies a new data folder gets, so that the guide, the distances and printing work at once.
constexpr std::string_view kSeededFiles[] = {CIT::kLayout.file_name, MIL::kLayout.file_name,
                                             kPortMapFile};

bool holds_any_record_file(const std::filesystem::path& folder) {
  for (const FileLayout* layout : kLayouts)
    if (entry_exists(folder / layout->file_name)) return true;
  return false;
}

void tell(const std::string& message) {
  write_standard_error("zorvante: " + message + "\n");
}

std::string origin(FolderRule rule) {
  if (rule == FolderRule::kOption || rule == FolderRule::kEnvironment)
    return " (named by " + std::string(rule_name(rule)) + ")";
  return {};
}

// The reason a chosen folder cannot be used, made if need be; "" when it can.
std::string folder_problem(const std::filesystem::path& folder) {
  const FolderLook look = look_at_folder(folder);
  switch (look.state) {
    case FolderState::kNotFolder:
      return "it is not a folder";
    case FolderState::kUnknown:
      return look.reason;
    case FolderState::kMissing:
      if (std::string why = make_folders(folder); !why.empty()) return "it cannot be made: " + why;
      break;
    case FolderState::kFolder:
      break;
  }
  if (std::string why = folder_write_problem(folder); !why.empty())
    return "it cannot be written: " + why;
  return {};
}

// A folder with no record file yet gets the installed master data and port map; whatever is
// there already stays. A copy that fails is told, and the program starts without it.
void fill_new_folder(const std::filesystem::path& folder) {
  if (holds_any_record_file(folder)) return;
  const std::filesystem::path share = installed_share_folder();
  if (share.empty()) return;
  for (const std::string_view name : kSeededFiles) {
    const std::filesystem::path source = share / name;
    if (!entry_exists(source)) continue;
    if (const std::string why = copy_file_once(source, folder / name); !why.empty())
      tell(std::string(name) + " was not copied from " + share.string() + ": " + why);
  }
}

}  // namespace

std::string_view rule_name(FolderRule rule) {
  switch (rule) {
    case FolderRule::kOption:
      return kFolderOptionName;
    case FolderRule::kEnvironment:
      return "ZORVANTE_DIR";
    case FolderRule::kCurrent:
      return "the current folder";
    case FolderRule::kUser:
      return "the user's data folder";
  }
  return {};
}

FolderChoice choose_data_folder(const FolderFacts& facts) {
  auto named = [&](const std::string& value, FolderRule rule) -> FolderChoice {
    const std::filesystem::path path(value);
    if (path.is_relative() && facts.current.empty())
      return {{}, rule, "the current folder cannot be told, so " + value + " cannot be found"};
    return {folder_path(facts.current / path), rule, {}};
  };
  if (facts.option) return named(*facts.option, FolderRule::kOption);
  if (usable(facts.zorvante_dir)) return named(*facts.zorvante_dir, FolderRule::kEnvironment);
  if (facts.current_holds_records && !facts.current.empty())
    return {folder_path(facts.current), FolderRule::kCurrent, {}};
  // A relative XDG_DATA_HOME is not to be used: it would mean another folder in each place.
  if (usable(facts.xdg_data_home) && std::filesystem::path(*facts.xdg_data_home).is_absolute())
    return {folder_path(std::filesystem::path(*facts.xdg_data_home) / kUserFolderName),
            FolderRule::kUser,
            {}};
  if (usable(facts.home) && std::filesystem::path(*facts.home).is_absolute())
    return {folder_path(std::filesystem::path(*facts.home) / ".local/share" / kUserFolderName),
            FolderRule::kUser,
            {}};
  const std::string why = usable(facts.home) ? "HOME is not an absolute path: " + *facts.home
                                             : std::string("HOME is not set");
  return {{},
          FolderRule::kUser,
          "no data folder: " + why + " (name one with --dir DIR or ZORVANTE_DIR)"};
}

ProgramArguments read_program_arguments(int argc, char** argv) {
  ProgramArguments read;
  read.arguments.push_back(argc > 0 ? argv[0] : nullptr);
  int i = 1;
  for (; i < argc && read.error.empty(); ++i) {
    const std::string_view arg = argv[i];
    if (arg == kFolderOptionName) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        read.error = "option --dir needs a folder";
        break;
      }
      read.folder = argv[++i];
    } else if (arg.starts_with(std::string(kFolderOptionName) + "=")) {
      read.folder = std::string(arg.substr(kFolderOptionName.size() + 1));
      if (read.folder->empty()) read.error = "option --dir needs a folder";
    } else {
      break;  // the command and its own arguments
    }
  }
  for (; i < argc; ++i) read.arguments.push_back(argv[i]);
  read.arguments.push_back(nullptr);
  return read;
}

std::optional<std::filesystem::path> ready_data_folder(const std::optional<std::string>& option,
                                                       FolderUse use) {
  FolderFacts facts;
  facts.option = option;
  facts.zorvante_dir = environment_variable("ZORVANTE_DIR");
  facts.xdg_data_home = environment_variable("XDG_DATA_HOME");
  facts.home = environment_variable("HOME");
  facts.current = working_directory();
  facts.current_holds_records = !facts.current.empty() && holds_records(facts.current);
  const FolderChoice choice = choose_data_folder(facts);
  if (!choice.error.empty()) {
    tell(choice.error);
    return std::nullopt;
  }
  const std::filesystem::path& folder = choice.folder;
  auto refuse = [&](const std::string& why) -> std::optional<std::filesystem::path> {
    tell("the data folder " + folder.string() + origin(choice.rule) + ": " + why);
    return std::nullopt;
  };
  // Before the folder is made, so that a folder that could not be used was never made.
  if (use == FolderUse::kScreens && look_at_folder(folder).state == FolderState::kFolder &&
      record_files_in_use(folder)) {
    tell("the records in " + folder.string() + " are in use by another copy of the program");
    return std::nullopt;
  }
  if (const std::string why = folder_problem(folder); !why.empty()) return refuse(why);
  fill_new_folder(folder);
  if (use == FolderUse::kScreens) {
    if (const std::string why = change_working_directory(folder); !why.empty())
      return refuse("it cannot be entered: " + why);
  }
  return folder;
}

std::filesystem::path installed_share_folder() {
  const std::filesystem::path program = executable_file();
  if (program.empty()) return {};
  return program.parent_path().parent_path() / "share" / kUserFolderName;
}

}  // namespace zt
