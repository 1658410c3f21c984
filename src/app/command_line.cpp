// Reading the command line and running an export or an import: the tables of commands, options
// and areas, the parser and the usage read from them, and the messages; the files are read and
// written through the files room, the records through the exchange area.
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "data/layouts.h"
#include "exchange/exchange.h"
#include "services/files/text_files.h"

#ifndef ZT_VERSION
#define ZT_VERSION "3.3"
#endif

namespace zt {
namespace {

int usage_error(const std::string& message) {
  write_standard_error("zorvante: " + message + "\nTry 'zorvante --help' for more information.\n");
  return 2;
}

int failure(const std::string& message) {
  write_standard_error("zorvante: " + message + "\n");
  return 1;
}

// Writes `text` to standard output: 0, or 1 with the reason on standard error.
int written(std::string_view text) {
  if (write_standard_output(text)) return 0;
  return failure(std::string("standard output: ") + std::strerror(errno));
}

std::optional<exchange::Format> format_named(std::string_view name, std::string_view version) {
  if (name == "csv") return exchange::Format::kCsv;
  if (name == "ical" || name == "icalendar") return exchange::Format::kIcal;
  if (name == "vcard")
    return version == "3.0" ? exchange::Format::kVcard3 : exchange::Format::kVcard4;
  return std::nullopt;
}

// The record file or memo of the data folder that `path` names, if it names one: an export
// written there would replace the records it reads.
std::optional<std::string_view> data_file_at(const std::string& path,
                                             const std::filesystem::path& directory) {
  if (path == "-") return std::nullopt;
  for (const FileLayout* layout : kLayouts)
    for (const std::string_view name : {layout->file_name, layout->memo_file_name})
      if (!name.empty() && is_same_file(path, (directory / name).string())) return name;
  return std::nullopt;
}

int run_export(const Invocation& call) {
  const exchange::ExchangedFile& file = *call.area->exchanged;
  const OptionValues& options = call.options;
  if (options.vcard_version != "3.0" && options.vcard_version != "4.0")
    return usage_error("--vcard-version is 3.0 or 4.0, not " + options.vcard_version);
  const std::optional<exchange::Format> format =
      format_named(options.format, options.vcard_version);
  if (!format) return usage_error("unknown format " + options.format + " (csv, vcard, ical)");
  if (options.version_given && options.format != "vcard")
    return usage_error("--vcard-version goes with --format vcard");
  if (!exchange::can_write(file, *format))
    return usage_error(std::string(file.area) + " is not written as " + options.format);
  if (call.operands.size() > 1) return usage_error("export writes one FILE");
  const std::string target = call.operands.empty() ? "-" : call.operands[0];
  if (const auto data_file = data_file_at(target, call.directory))
    return failure(target + ": is the data file " + std::string(*data_file) +
                   ": nothing was written");
  TextFileOutput output(target);
  if (!output.open()) return failure(output.error());
  const std::string fault = exchange::export_records(
      file, *format, call.directory, [&](std::string_view text) { return output.write(text); },
      call.clock->now().instant);
  if (!fault.empty()) return failure(output.error().empty() ? fault : output.error());
  if (!output.commit()) return failure(output.error());
  return 0;
}

int run_import(const Invocation& call) {
  const exchange::ExchangedFile& file = *call.area->exchanged;
  const bool dry_run = call.options.dry_run;
  if (call.operands.empty()) return usage_error("import needs a FILE (- for standard input)");
  if (call.operands.size() > 1) return usage_error("import reads one FILE");
  const TextFile input = read_text_file(call.operands[0]);
  if (!input.error.empty()) return failure(input.error + ": nothing was added");
  int report_error = 0;  // why the report could not be written
  const exchange::ImportOutcome outcome = exchange::import_records(
      file, input.text, call.directory, dry_run, [&](std::string_view text) {
        if (report_error == 0 && !write_standard_output(text)) report_error = errno;
        return report_error == 0;
      });
  if (!outcome.fault.empty()) return failure(outcome.fault);
  if (report_error != 0)
    return failure(std::string("standard output: ") + std::strerror(report_error) +
                   ": the report was not written whole (" + std::to_string(outcome.added) +
                   (dry_run ? " would be added)" : " added)"));
  return outcome.refused > 0 ? 1 : 0;
}

int run_help(const Invocation&);

int run_version(const Invocation&) {
  return written("zorvante (ZORVAN-TELI) " ZT_VERSION "\n");
}

// --- the tables ---

constexpr std::string_view kVcardVersions[] = {"3.0", "4.0"};

constexpr OptionSpec kExportOptions[] = {
    {.name = "--format",
     .value = "FORMAT",
     .text = &OptionValues::format,
     .given = &OptionValues::format_given,
     .words = Words::kAreaFormats},
    {.name = "--vcard-version",
     .value = "3.0|4.0",
     .text = &OptionValues::vcard_version,
     .given = &OptionValues::version_given,
     .words = Words::kListed,
     .listed = kVcardVersions},
};

constexpr OptionSpec kImportOptions[] = {
    {.name = "--dry-run", .given = &OptionValues::dry_run},
};

constexpr CommandSpec kCommands[] = {
    {.name = "export",
     .synopsis = "export AREA [--format FORMAT] [--vcard-version 3.0|4.0] [FILE]",
     .takes_area = true,
     .options = kExportOptions,
     .operands = Words::kFiles,
     .run = run_export},
    {.name = "import",
     .synopsis = "import AREA [--dry-run] FILE",
     .takes_area = true,
     .options = kImportOptions,
     .operands = Words::kFiles,
     .run = run_import},
};

// Options that run alone, whatever follows them.
constexpr CommandSpec kGlobalOptions[] = {
    {.name = "--help", .alias = "-h", .run = run_help},
    {.name = "--version", .run = run_version},
};

constexpr AreaSpec kAreas[] = {
    {.name = "phone", .what = "the phone book", .exchanged = &exchange::kPhoneBook},
    {.name = "log", .what = "the travel log", .exchanged = &exchange::kTravelLog},
    {.name = "expenses",
     .what = "the expense sheets",
     .exchanged = &exchange::kExpenseSheets,
     .formats_note = "(one row per amount)"},
    {.name = "tasks", .what = "the task list", .exchanged = &exchange::kTasks},
    {.name = "memberships",
     .what = "the programme memberships",
     .exchanged = &exchange::kMemberships},
    {.name = "partners", .what = "the vendor partnerships", .exchanged = &exchange::kPartnerships},
};

// The formats --format names, in the order the help lists them.
constexpr struct {
  std::string_view name;
  exchange::Format format;
} kFormats[] = {
    {"csv", exchange::Format::kCsv},
    {"vcard", exchange::Format::kVcard4},
    {"ical", exchange::Format::kIcal},
};

// --- the usage, read from the tables ---

std::string padded(std::string_view text, std::size_t width) {
  std::string line(text);
  if (line.size() < width) line.append(width - line.size(), ' ');
  return line;
}

std::string usage() {
  std::string text = "Usage: zorvante [--dir DIR]          run the screens on the data folder\n";
  for (const CommandSpec& command : kCommands)
    text += "       zorvante " + std::string(command.synopsis) + "\n";
  std::string alone;
  for (const CommandSpec& option : kGlobalOptions)
    alone += (alone.empty() ? "" : " | ") + std::string(option.name);
  text += "       zorvante " + alone + "\n";
  text +=
      "\n"
      "The data folder holds the record files, ZORVANTE.HLP and PORTS.MAP. It is DIR of\n"
      "--dir DIR, given before a command too (zorvante --dir ~/travel export phone); else\n"
      "$ZORVANTE_DIR; else the current folder when it holds a record file or ZORVANTE.HLP;\n"
      "else ${XDG_DATA_HOME:-$HOME/.local/share}/zorvante, made on first use.\n";
  text += "\nAREA and the formats it is written in (CSV when no --format is given):\n";
  for (const AreaSpec& area : kAreas) {
    std::string formats;
    for (const std::string_view format : formats_of(area))
      formats += (formats.empty() ? "" : ", ") + std::string(format);
    if (!area.formats_note.empty()) formats += " " + std::string(area.formats_note);
    text += "  " + padded(area.name, 13) + padded(area.what, 26) + formats + "\n";
  }
  text +=
      "\n"
      "export writes the records to FILE, or to standard output when FILE is - or missing.\n"
      "import adds the records of FILE (- for standard input): CSV for every area, vCard 3.0\n"
      "or 4.0 for the phone book and iCalendar for the task list, told apart by their content.\n"
      "It reports each record as added, skipped as a duplicate or refused with the reason, adds\n"
      "them all in one transaction, and adds nothing when FILE cannot be read. --dry-run prints\n"
      "the same report and writes nothing. Both work on the data files of the data folder and\n"
      "say FILE IS ALREADY LOCKED while the program runs there.\n"
      "\n"
      "Exit status: 0 done, 1 an error or a refused record, 2 a command not understood.\n";
  return text;
}

int run_help(const Invocation&) {
  return written(usage());
}

// --- the parser, read from the tables ---

template <typename Row>
const Row* row_named(std::span<const Row> rows, std::string_view name) {
  for (const Row& row : rows)
    if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
  return nullptr;
}

const AreaSpec* area_named(std::string_view name) {
  for (const AreaSpec& area : kAreas)
    if (area.name == name) return &area;
  return nullptr;
}

// Reads the options and operands from argv[first] on into `call`; returns what it could not
// understand, or "".
std::string parse_options(int argc, const char* const* argv, int first, Invocation& call) {
  bool options = true;
  for (int i = first; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (!options || arg.size() <= 1 || arg[0] != '-') {
      call.operands.emplace_back(arg);
      continue;
    }
    const OptionSpec* matched = nullptr;
    std::optional<std::string> value;
    for (const OptionSpec& option : call.command->options) {
      if (arg == option.name) {
        matched = &option;
      } else if (!option.value.empty() && arg.starts_with(option.name) &&
                 arg.substr(option.name.size()).starts_with("=")) {
        matched = &option;
        value = std::string(arg.substr(option.name.size() + 1));
      }
      if (matched) break;
    }
    if (!matched) return "unknown option " + std::string(arg);
    if (!matched->value.empty() && !value) {
      if (i + 1 >= argc) return "option " + std::string(matched->name) + " needs a value";
      value = argv[++i];
    }
    if (matched->text) call.options.*(matched->text) = *value;
    if (matched->given) call.options.*(matched->given) = true;
  }
  return "";
}

}  // namespace

std::span<const CommandSpec> commands() {
  return kCommands;
}

std::span<const CommandSpec> global_options() {
  return kGlobalOptions;
}

std::span<const AreaSpec> areas() {
  return kAreas;
}

std::vector<std::string_view> formats_of(const AreaSpec& area) {
  std::vector<std::string_view> names;
  if (area.exchanged)
    for (const auto& format : kFormats)
      if (exchange::can_write(*area.exchanged, format.format)) names.push_back(format.name);
  return names;
}

bool is_command_line(int argc, const char* const* argv) {
  return argc > 1 && argv[1] != nullptr;
}

bool command_uses_records(int argc, const char* const* argv) {
  return is_command_line(argc, argv) && row_named<CommandSpec>(kCommands, argv[1]) != nullptr;
}

int run_command_line(int argc, const char* const* argv, const std::filesystem::path& directory,
                     Clock& clock) {
  Invocation call;
  call.directory = directory;
  call.clock = &clock;
  const std::string_view word = argv[1];
  if (const CommandSpec* alone = row_named<CommandSpec>(kGlobalOptions, word))
    return alone->run(call);
  call.command = row_named<CommandSpec>(kCommands, word);
  if (!call.command) return usage_error("unknown command " + std::string(word));
  int first = 2;
  if (call.command->takes_area) {
    if (argc < 3) return usage_error(std::string(word) + " needs an AREA");
    call.area = area_named(argv[2]);
    if (!call.area || !call.area->exchanged)
      return usage_error("unknown AREA " + std::string(argv[2]));
    first = 3;
  }
  const std::string error = parse_options(argc, argv, first, call);
  if (!error.empty()) return usage_error(error);
  return call.command->run(call);
}

}  // namespace zt
