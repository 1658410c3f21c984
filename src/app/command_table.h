// The command line as data: its global options, its commands with their options and operands,
// and the areas and formats they name. The parser, the usage text and the shell's completion
// words are all read from these tables, so a new command or option is one new row.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/time/clock.h"

namespace zt {

namespace exchange {
struct ExchangedFile;
}

// What the options of a command line set; each option row names its own member.
struct OptionValues {
  std::string format = "csv";
  std::string vcard_version = "4.0";
  std::string area;  // find's --area
  bool area_given = false;
  bool format_given = false, version_given = false, dry_run = false, repair = false;
  bool summary = false;
  std::string priority;
  bool priority_given = false;
};

// Where the shell finds the words that may follow: none of its own (free text), the names of
// files or folders, or the words listed.
enum class Words { kNone, kListed, kFiles, kFolders, kAreaFormats, kSearchAreas };

// One option. A flag only sets `given`; an option with a `value` placeholder takes the next
// argument (or the text after "=") into `text`.
struct OptionSpec {
  std::string_view name;        // "--format"
  std::string_view value = {};  // "FORMAT"; empty for a flag
  std::string OptionValues::*text = nullptr;
  bool OptionValues::*given = nullptr;
  Words words = Words::kNone;  // what the shell offers as the value
  std::span<const std::string_view> listed = {};
};

// One area that commands name: its data file, what the help calls it, and the exchanged file
// that export and import read and write (none for an area they do not take).
struct AreaSpec {
  std::string_view name;  // "phone"
  std::string_view what;  // "the phone book"
  const exchange::ExchangedFile* exchanged = nullptr;
  std::string_view formats_note = {};  // after the formats in the help: "(one row per amount)"
};

struct CommandSpec;

// A command line as the parser read it, with what the command runs on.
struct Invocation {
  const CommandSpec* command = nullptr;
  const AreaSpec* area = nullptr;  // for a command that takes an AREA
  OptionValues options;
  std::vector<std::string> operands;
  std::filesystem::path directory;
  Clock* clock = nullptr;
};

struct CommandSpec {
  std::string_view name;           // "export"; a global option's name for those that run alone
  std::string_view alias = {};     // "-h"
  bool hidden = false;             // left out of the usage and of the shell's words
  std::string_view synopsis = {};  // its line of the usage, after "zorvante "
  bool takes_area = false;         // the argument after the name is an AREA
  std::span<const OptionSpec> options = {};
  Words operands = Words::kNone;  // what the shell offers for the operands
  int (*run)(const Invocation&) = nullptr;
};

// The option that may come before a command or the screens, the data folder: the program's
// start reads it (app/data_folder.h) before the command line is parsed.
inline constexpr OptionSpec kFolderOption{
    .name = "--dir", .value = "DIR", .words = Words::kFolders};

// The commands ("export", "import", ...) and the options that run alone ("--help",
// "--version"), in the order the usage lists them.
std::span<const CommandSpec> commands();
std::span<const CommandSpec> global_options();
// The areas of export and import, in the order the help names them.
std::span<const AreaSpec> areas();
// The formats an area can be exported in: "csv", "vcard", "ical".
std::vector<std::string_view> formats_of(const AreaSpec& area);

// The words the shell may offer after `typed` (the words after "zorvante" before the one being
// completed): commands, areas, options and their values, or kFileWords / kFolderWords where a
// file or a folder name goes. Read from the tables above, as the parser reads them.
inline constexpr std::string_view kFileWords = "@files";
inline constexpr std::string_view kFolderWords = "@folders";
std::vector<std::string> completion_words(std::span<const std::string> typed);
// --completion-words WORD...: those words, a line each, on standard output.
int run_completion_words(const Invocation& call);

}  // namespace zt
