// Reading the command line and running an export or an import: the options, the usage and the
// messages; the files are read and written through the files room, the records through the
// exchange area.
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "exchange/exchange.h"
#include "services/files/text_files.h"

#ifndef ZT_VERSION
#define ZT_VERSION "3.3"
#endif

namespace zt {
namespace {

constexpr std::string_view kUsage =
    "Usage: zorvante [--dir DIR]          run the screens on the data folder\n"
    "       zorvante export AREA [--format FORMAT] [--vcard-version 3.0|4.0] [FILE]\n"
    "       zorvante import AREA [--dry-run] FILE\n"
    "       zorvante --help | --version\n"
    "\n"
    "The data folder holds the record files, ZORVANTE.HLP and PORTS.MAP. It is DIR of\n"
    "--dir DIR, given before export or import too (zorvante --dir ~/travel export phone);\n"
    "else $ZORVANTE_DIR; else the current folder when it holds a record file or\n"
    "ZORVANTE.HLP; else ${XDG_DATA_HOME:-$HOME/.local/share}/zorvante, made on first use.\n"
    "\n"
    "AREA and the formats it is written in (CSV when no --format is given):\n"
    "  phone        the phone book            csv, vcard\n"
    "  log          the travel log            csv\n"
    "  expenses     the expense sheets        csv (one row per amount)\n"
    "  tasks        the task list             csv, ical\n"
    "  memberships  the programme memberships csv\n"
    "  partners     the vendor partnerships   csv\n"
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

// The options and operands after "export AREA" or "import AREA".
struct Arguments {
  std::string format = "csv";
  std::string vcard_version = "4.0";
  bool format_given = false, version_given = false, dry_run = false;
  std::vector<std::string> operands;
  std::string error;
};

Arguments parse(int argc, const char* const* argv, bool exporting) {
  Arguments parsed;
  bool options = true;
  for (int i = 3; i < argc && parsed.error.empty(); ++i) {
    const std::string_view arg = argv[i];
    auto value_of = [&](std::string_view option, std::string* value) {
      if (arg == option) {
        if (i + 1 >= argc) {
          parsed.error = "option " + std::string(option) + " needs a value";
          return true;
        }
        *value = argv[++i];
        return true;
      }
      if (arg.substr(0, option.size() + 1) == std::string(option) + "=") {
        *value = arg.substr(option.size() + 1);
        return true;
      }
      return false;
    };
    if (options && arg == "--") {
      options = false;
    } else if (options && exporting && value_of("--format", &parsed.format)) {
      parsed.format_given = true;
    } else if (options && exporting && value_of("--vcard-version", &parsed.vcard_version)) {
      parsed.version_given = true;
    } else if (options && !exporting && arg == "--dry-run") {
      parsed.dry_run = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      parsed.error = "unknown option " + std::string(arg);
    } else {
      parsed.operands.emplace_back(arg);
    }
  }
  return parsed;
}

// The record file or memo of the working directory that `path` names, if it names one: an export
// written there would replace the records it reads.
std::optional<std::string_view> data_file_at(const std::string& path,
                                             const std::filesystem::path& directory) {
  if (path == "-") return std::nullopt;
  for (const FileLayout* layout : kLayouts)
    for (const std::string_view name : {layout->file_name, layout->memo_file_name})
      if (!name.empty() && is_same_file(path, (directory / name).string())) return name;
  return std::nullopt;
}

int run_export(const exchange::ExchangedFile& file, const Arguments& arguments,
               const std::filesystem::path& directory, Clock& clock) {
  if (arguments.vcard_version != "3.0" && arguments.vcard_version != "4.0")
    return usage_error("--vcard-version is 3.0 or 4.0, not " + arguments.vcard_version);
  const std::optional<exchange::Format> format =
      format_named(arguments.format, arguments.vcard_version);
  if (!format) return usage_error("unknown format " + arguments.format + " (csv, vcard, ical)");
  if (arguments.version_given && arguments.format != "vcard")
    return usage_error("--vcard-version goes with --format vcard");
  if (!exchange::can_write(file, *format))
    return usage_error(std::string(file.area) + " is not written as " + arguments.format);
  if (arguments.operands.size() > 1) return usage_error("export writes one FILE");
  const std::string target = arguments.operands.empty() ? "-" : arguments.operands[0];
  if (const auto data_file = data_file_at(target, directory))
    return failure(target + ": is the data file " + std::string(*data_file) +
                   ": nothing was written");
  TextFileOutput output(target);
  if (!output.open()) return failure(output.error());
  const std::string fault = exchange::export_records(
      file, *format, directory, [&](std::string_view text) { return output.write(text); },
      clock.now().instant);
  if (!fault.empty()) return failure(output.error().empty() ? fault : output.error());
  if (!output.commit()) return failure(output.error());
  return 0;
}

int run_import(const exchange::ExchangedFile& file, const Arguments& arguments,
               const std::filesystem::path& directory) {
  if (arguments.operands.empty()) return usage_error("import needs a FILE (- for standard input)");
  if (arguments.operands.size() > 1) return usage_error("import reads one FILE");
  const TextFile input = read_text_file(arguments.operands[0]);
  if (!input.error.empty()) return failure(input.error + ": nothing was added");
  int report_error = 0;  // why the report could not be written
  const exchange::ImportOutcome outcome = exchange::import_records(
      file, input.text, directory, arguments.dry_run, [&](std::string_view text) {
        if (report_error == 0 && !write_standard_output(text)) report_error = errno;
        return report_error == 0;
      });
  if (!outcome.fault.empty()) return failure(outcome.fault);
  if (report_error != 0)
    return failure(std::string("standard output: ") + std::strerror(report_error) +
                   ": the report was not written whole (" + std::to_string(outcome.added) +
                   (arguments.dry_run ? " would be added)" : " added)"));
  return outcome.refused > 0 ? 1 : 0;
}

}  // namespace

bool is_command_line(int argc, const char* const* argv) {
  return argc > 1 && argv[1] != nullptr;
}

bool command_uses_records(int argc, const char* const* argv) {
  if (!is_command_line(argc, argv)) return false;
  const std::string_view command = argv[1];
  return command == "export" || command == "import";
}

int run_command_line(int argc, const char* const* argv, const std::filesystem::path& directory,
                     Clock& clock) {
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h") {
    return written(kUsage);
  }
  if (command == "--version") {
    return written("zorvante (ZORVAN-TELI) " ZT_VERSION "\n");
  }
  if (command != "export" && command != "import")
    return usage_error("unknown command " + std::string(command));
  const bool exporting = command == "export";
  if (argc < 3) return usage_error(std::string(command) + " needs an AREA");
  const exchange::ExchangedFile* file = exchange::exchanged_file(argv[2]);
  if (!file) return usage_error("unknown AREA " + std::string(argv[2]));
  const Arguments arguments = parse(argc, argv, exporting);
  if (!arguments.error.empty()) return usage_error(arguments.error);
  return exporting ? run_export(*file, arguments, directory, clock)
                   : run_import(*file, arguments, directory);
}

}  // namespace zt
