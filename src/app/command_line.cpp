// Reading the command line and running an export or an import: the tables of commands, options
// and areas, the parser and the usage read from them, and the messages; the files are read and
// written through the files room, the records through the exchange area.
#include "app/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "app/folder_tools.h"
#include "data/layouts.h"
#include "exchange/exchange.h"
#include "search/search.h"
#include "services/files/text_files.h"

#ifndef ZT_VERSION
// Turns the words of the command line into an Invocation and runs the command they name.
// run_command_line looks the first word up among the options that run alone, then among the
// commands, takes the AREA where the command wants one, and leaves the rest to parse_options,
// which stores values through the member pointers of the option tables. The run function then
// checks what only it can judge and passes the work to the exchange, backup, check or search code.
// Its return value is the exit status: 2 for a command not understood, 1 for a failure. The usage
// text takes its commands and areas from the same tables.
#define ZT_VERSION "3.3"
#endif

namespace zt {
namespace {

// For words the user must change: the message, a pointer to --help and status 2. Run functions
// return it before they open or write a file, so a mistyped command changes nothing.
int usage_error(const std::string& message) {
  write_standard_error("zorvante: " + message + "\nTry 'zorvante --help' for more information.\n");
  return 2;
}

// For a command that was understood but could not be done. Status 1 keeps it apart from the 2 of
// usage_error.
int failure(const std::string& message) {
  write_standard_error("zorvante: " + message + "\n");
  return 1;
}

// Writes `text` to standard output: 0, or 1 with the reason on standard error.
int written(std::string_view text) {
  if (write_standard_output(text)) return 0;
  return failure(std::string("standard output: ") + std::strerror(errno));
}

// `version` counts for vcard alone, and whatever is not 3.0 gives version 4 there, so the caller
// must have refused other versions already. icalendar is accepted as a second name for ical,
// though kFormats and the help list only ical. An unknown name gives nullopt.
std::optional<exchange::Format> format_named(std::string_view name, std::string_view version) {
  if (name == "csv") return exchange::Format::kCsv;
  if (name == "ical" || name == "icalendar") return exchange::Format::kIcal;
  if (name == "vcard")
    return version == "3.0" ? exchange::Format::kVcard3 : exchange::Format::kVcard4;
  return std::nullopt;
}

// Compares byte by byte without regard to case, so city.dat equals CITY.DAT. The casts matter:
// tolower takes no negative value other than EOF, and a plain char above 127 can be negative.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The record file or memo of the data folder that `path` names, if it names one, in any
// case of its letters, through links, whether or not the file is there yet: an export written
// there would replace the records, or leave a file the program cannot open.
std::optional<std::string_view> data_file_at(const std::string& path,
                                             const std::filesystem::path& directory) {
  // A lone - stands for standard output and names no file.
  if (path == "-") return std::nullopt;
  const WritePlace place = write_place(path);
  // An empty `directory` means the current folder, which is_same_file has to be given as a dot.
  const bool in_directory =
      is_same_file(place.folder, directory.empty() ? std::string(".") : directory.string());
  // Two tests, as neither catches everything. The name test holds for a file that is not there
  // yet: city.dat in the data folder is refused even before CITY.DAT exists. The identity test
  // finds a record file reached under another name, such as a link called out.csv. A layout
  // without a memo has an empty memo name, which must be skipped, or the folder itself would be
  // compared.
  for (const FileLayout* layout : kLayouts)
    for (const std::string_view name : {layout->file_name, layout->memo_file_name})
      if (!name.empty() && ((in_directory && same_name(place.name, name)) ||
                            is_same_file(path, (directory / name).string())))
        return name;
  return std::nullopt;
}

// The words are checked first, then the target, and the output is opened only after both, so a
// refused command leaves no file behind. Records flow from export_records through the callback
// into `output`, piece by piece.
int run_export(const Invocation& call) {
  const exchange::ExchangedFile& file = *call.area->exchanged;
  const OptionValues& options = call.options;
  // Comes before format_named, which would take a version such as 2.1 for 4.0. The test also runs
  // when the option was not given, so the default in OptionValues must be one of the two.
  if (options.vcard_version != "3.0" && options.vcard_version != "4.0")
    return usage_error("--vcard-version is 3.0 or 4.0, not " + options.vcard_version);
  const std::optional<exchange::Format> format =
      format_named(options.format, options.vcard_version);
  if (!format) return usage_error("unknown format " + options.format + " (csv, vcard, ical)");
  // vcard_version has a value even when nobody typed one, so only version_given can tell that the
  // option was used with another format.
  if (options.version_given && options.format != "vcard")
    return usage_error("--vcard-version goes with --format vcard");
  if (!exchange::can_write(file, *format))
    return usage_error(std::string(file.area) + " is not written as " + options.format);
  if (call.operands.size() > 1) return usage_error("export writes one FILE");
  const std::string target = call.operands.empty() ? "-" : call.operands[0];
  // Must come before the output is opened, so that a record file is never taken as the target.
  if (const auto data_file = data_file_at(target, call.directory))
    return failure(target + ": is the data file " + std::string(*data_file) +
                   ": nothing was written");
  TextFileOutput output(target);
  if (!output.open()) return failure(output.error());
  const std::string fault = exchange::export_records(
      file, *format, call.directory, [&](std::string_view text) { return output.write(text); },
      call.clock->now().instant);
  // When the write failed, the output's own error tells the cause, so it goes before the fault
  // export_records returned. When the output has none, the fault came from the export itself.
  if (!fault.empty()) return failure(output.error().empty() ? fault : output.error());
  // Reached only when export_records returned no fault, so an export that broke off is never
  // committed. A commit that fails is a failed export too.
  if (!output.commit()) return failure(output.error());
  return 0;
}

// Reads FILE in pieces and prints the report as it comes, both through callbacks given to
// import_records. The options are judged before the input is opened, so a wrong priority is told
// even when FILE cannot be read.
int run_import(const Invocation& call) {
  const exchange::ExchangedFile& file = *call.area->exchanged;
  if (call.operands.empty()) return usage_error("import needs a FILE (- for standard input)");
  if (call.operands.size() > 1) return usage_error("import reads one FILE");
  exchange::ImportOptions options;
  options.dry_run = call.options.dry_run;
  options.summary = call.options.summary;
  if (call.options.priority_given) {
    if (file.file != FileId::TSKFILE) return usage_error("--priority goes with import tasks");
    const std::string& priority = call.options.priority;
    // The priority is held against the exchange area's own rule for that column, so this code has
    // no second list of allowed values. An empty answer means it is accepted.
    if (const std::string refused = exchange::refusal_of(file, "Priority", priority);
        !refused.empty())
      return usage_error("--priority " + priority + ": " + refused);
    options.fill_in.emplace_back("Priority", priority);
  }
  TextFileInput input(call.operands[0]);
  if (!input.open()) return failure(input.error() + ": nothing was added");
  int report_error = 0;  // why the report could not be written
  const exchange::ImportOutcome outcome = exchange::import_records(
      file,
      [&](std::string& fault) {
        // An empty piece ends the input, whether at its end or on an error. The two differ only in
        // `fault`, which stays empty at a true end.
        const std::string_view piece = input.read();
        if (piece.empty()) fault = input.error();
        return piece;
      },
      call.directory, options,
      [&](std::string_view text) {
        // Keeps the errno of the first failed write, as later calls could change it. From then on
        // nothing more is written and each call answers false.
        if (report_error == 0 && !write_standard_output(text)) report_error = errno;
        return report_error == 0;
      });
  // A fault of the import goes first. A report that failed to print is told only when the import
  // itself had none.
  if (!outcome.fault.empty()) return failure(outcome.fault);
  // The records may be in the file although the report was cut short, so the message gives their
  // number. After --dry-run it says what would be added, as nothing was.
  if (report_error != 0)
    return failure(std::string("standard output: ") + std::strerror(report_error) +
                   ": the report was not written whole (" + std::to_string(outcome.added) +
                   (options.dry_run ? " would be added)" : " added)"));
  // One refused record is enough for status 1, even when others were added. Duplicates that were
  // skipped do not change the status here.
  return outcome.refused > 0 ? 1 : 0;
}

// Backup, check and find write through these two functions and not to the streams directly.
ToolOutput standard_streams() {
  return {write_standard_output, write_standard_error};
}

int run_backup(const Invocation& call) {
  if (call.operands.empty()) return usage_error("backup needs a DEST folder");
  if (call.operands.size() > 1) return usage_error("backup writes to one DEST folder");
  return back_up(call.directory, call.operands[0], standard_streams());
}

int run_check(const Invocation& call) {
  if (!call.operands.empty()) return usage_error("check takes no FILE: it checks every file");
  return check_files(call.directory, call.options.repair, standard_streams());
}

// An empty TEXT is refused, as every field would hold it. More than one operand mostly means
// missing quotes: find new york arrives as two words, and the message says how to join them.
int run_find(const Invocation& call) {
  if (call.operands.empty() || call.operands[0].empty())
    return usage_error("find needs a TEXT to look for");
  if (call.operands.size() > 1)
    return usage_error("find looks for one TEXT (put words with blanks between them in quotes)");
  // Asks the search for the area and not area_named, because find also covers areas that kAreas
  // does not list.
  if (call.options.area_given && !search::searched_file(call.options.area))
    return usage_error("unknown AREA " + call.options.area);
  return find_records(call.directory, call.operands[0], call.options.area, standard_streams());
}

// Declared ahead because the tables and the help need each other: kGlobalOptions points to
// run_help, and run_help prints a usage text read from the tables.
int run_help(const Invocation&);

// The version is joined to the text by the compiler, so a build that sets ZT_VERSION must set it
// to a quoted string.
int run_version(const Invocation&) {
  return written("zorvante (ZORVAN-TELI) " ZT_VERSION "\n");
}

// --- the tables ---

constexpr std::string_view kVcardVersions[] = {"3.0", "4.0"};

// `text` tells the parser which member of OptionValues receives the value, and `given` which flag
// records that the option was used. A row with `text` must also have a `value` word: that word
// makes the parser fetch a value, and storing one that was not fetched would read an empty
// optional.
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

// A row without a `value` word is a plain switch. It takes no argument, and its only effect is to
// set the `given` flag.
constexpr OptionSpec kImportOptions[] = {
    {.name = "--dry-run", .given = &OptionValues::dry_run},
    {.name = "--summary", .given = &OptionValues::summary},
    {.name = "--priority",
     .value = "P",
     .text = &OptionValues::priority,
     .given = &OptionValues::priority_given},
};

constexpr OptionSpec kCheckOptions[] = {
    {.name = "--repair", .given = &OptionValues::repair},
};

constexpr OptionSpec kFindOptions[] = {
    {.name = "--area",
     .value = "AREA",
     .text = &OptionValues::area,
     .given = &OptionValues::area_given,
     .words = Words::kSearchAreas},
};

// The order of the rows is the order of the usage lines. A command without takes_area or options
// leaves them out, and the parser then looks for no AREA and knows no option. find names no kind
// of operand, as its TEXT is neither a file nor a folder.
constexpr CommandSpec kCommands[] = {
    {.name = "export",
     .synopsis = "export AREA [--format FORMAT] [--vcard-version 3.0|4.0] [FILE]",
     .takes_area = true,
     .options = kExportOptions,
     .operands = Words::kFiles,
     .run = run_export},
    {.name = "import",
     .synopsis = "import AREA [--dry-run] [--summary] [--priority P] FILE",
     .takes_area = true,
     .options = kImportOptions,
     .operands = Words::kFiles,
     .run = run_import},
    {.name = "backup", .synopsis = "backup DEST", .operands = Words::kFolders, .run = run_backup},
    {.name = "check", .synopsis = "check [--repair]", .options = kCheckOptions, .run = run_check},
    {.name = "find",
     .synopsis = "find TEXT [--area AREA]",
     .options = kFindOptions,
     .run = run_find},
};

// Options that run alone, whatever follows them.
constexpr CommandSpec kGlobalOptions[] = {
    {.name = "--help", .alias = "-h", .run = run_help},
    {.name = "--version", .run = run_version},
    {.name = "--completion-words", .hidden = true, .run = run_completion_words},
};

// The names are what the user types after export and import, matched exactly. The usage also uses
// them to leave these areas out of its list of those that only find looks through.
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
  // One row stands for both vCard versions: an area is listed with vcard when it can be written as
  // version 4. Each name here must also be known to format_named, or the help would offer a format
  // that export refuses.
  std::string_view name;
  exchange::Format format;
} kFormats[] = {
    {"csv", exchange::Format::kCsv},
    {"vcard", exchange::Format::kVcard4},
    {"ical", exchange::Format::kIcal},
};

// The match is exact, so Phone is not phone. An unknown name gives a null pointer, which callers
// must test.
const AreaSpec* area_named(std::string_view name) {
  for (const AreaSpec& area : kAreas)
    if (area.name == name) return &area;
  return nullptr;
}

// --- the usage, read from the tables ---

std::string usage() {
  std::string text = "Usage: zorvante [--dir DIR]          run the screens on the data folder\n";
  for (const CommandSpec& command : kCommands)
    text += "       zorvante " + std::string(command.synopsis) + "\n";
  // Joins the options that run alone into one line, --help | --version, leaving out the hidden
  // one.
  std::string alone;
  for (const CommandSpec& option : kGlobalOptions)
    if (!option.hidden) alone += (alone.empty() ? "" : " | ") + std::string(option.name);
  text += "       zorvante " + alone + "\n";
  text +=
      "\n"
      "The data folder holds the record files, ZORVANTE.HLP and PORTS.MAP. It is DIR of\n"
      "--dir DIR, given before a command too (zorvante --dir ~/travel export phone); else\n"
      "$ZORVANTE_DIR; else the current folder when it holds a record file or ZORVANTE.HLP;\n"
      "else ${XDG_DATA_HOME:-$HOME/.local/share}/zorvante, made on first use.\n";
  text += "\nAREA and the formats it is written in (CSV when no --format is given):\n";
  // The name is padded to 13 columns and the description to 26, so the formats line up. A longer
  // name in kAreas needs wider columns here.
  for (const AreaSpec& area : kAreas) {
    std::string formats;
    for (const std::string_view format : formats_of(area))
      formats += (formats.empty() ? "" : ", ") + std::string(format);
    if (!area.formats_note.empty()) formats += " " + std::string(area.formats_note);
    text += "  " + padded(area.name, 13) + padded(area.what, 26) + formats + "\n";
  }
  text += "find also looks through these areas, which are not exported:\n";
  // Lists only the searched areas whose name is not in kAreas, as the others were printed just
  // above.
  for (const search::SearchedFile& file : search::searched_files())
    if (!area_named(file.area))
      text += "  " + padded(file.area, 13) + std::string(file.what) + "\n";
  text +=
      "\n"
      "export writes the records to FILE, or to standard output when FILE is - or missing.\n"
      "import adds the records of FILE (- for standard input) as it reads them: CSV for every\n"
      "area, vCard 2.1, 3.0 or 4.0 for the phone book (quoted-printable and ISO-8859-1 text\n"
      "read) and iCalendar to-dos for the task list, with or without a VCALENDAR around them,\n"
      "told apart by their content. It reports each record as added, skipped as a duplicate or\n"
      "refused with the reason, adds them all in one transaction, and adds nothing when FILE\n"
      "cannot be read to its end. --dry-run prints the same report and writes nothing;\n"
      "--summary leaves the records added or skipped out of it; --priority P gives tasks\n"
      "without a priority (none, or PRIORITY:0) the priority P. Both work on the data files of\n"
      "the data folder and say FILE IS ALREADY LOCKED while the program runs there.\n"
      "\n"
      "backup copies every record file and the memo into DEST, a new or empty folder outside\n"
      "the data folder, checks each copy whole and prints its record count; a backup that\n"
      "fails half-way removes what it wrote. DEST is a data folder itself: zorvante --dir DEST\n"
      "opens it; copy its files back to restore them.\n"
      "\n"
      "check reads every record file, its keys and the memo from end to end and prints a line\n"
      "a file: ok with its record count, or what is wrong; it exits with 1 when a file is not\n"
      "sound. --repair mends what the start mends, and says so: a missing file is made\n"
      "empty, damaged keys are rebuilt, a damaged memo or a file with damaged or missing pages\n"
      "is made afresh from what can still be read (the damaged file kept as NAME.damaged).\n"
      "\n"
      "find prints every record that holds TEXT in a text field, ignoring case and accents,\n"
      "a line each: its area, what names it and the field holding TEXT; --area looks in one\n"
      "AREA only. Like grep, it exits with 1 when nothing is found.\n"
      "\n"
      "Exit status: 0 done, 1 an error, a refused record or nothing found, 2 a command not\n"
      "understood.\n";
  return text;
}

int run_help(const Invocation&) {
  return written(usage());
}

// --- the parser, read from the tables ---

template <typename Row>
const Row* row_named(std::span<const Row> rows, std::string_view name) {
  // The test for an empty alias matters: most rows have none, and without it an empty word on the
  // command line would match the first of them.
  for (const Row& row : rows)
    if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
  return nullptr;
}

// Reads the options and operands from argv[first] on into `call`; returns what it could not
// understand, or "".
std::string parse_options(int argc, const char* const* argv, int first, Invocation& call) {
  // Turns false at the first --, which is itself dropped. Everything after it is an operand, so
  // find -- --area looks for the text --area, and a second -- is an operand as well.
  bool options = true;
  for (int i = first; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // A lone - is an operand, since export and import use it for the standard streams, and so is
    // an empty word. Options and operands may come in any order.
    if (!options || arg.size() <= 1 || arg[0] != '-') {
      call.operands.emplace_back(arg);
      continue;
    }
    const OptionSpec* matched = nullptr;
    std::optional<std::string> value;
    // An option matches by its full name or by its name followed by = and a value: --format=csv
    // gives csv. --formats matches neither way, and a switch such as --dry-run=yes is unknown
    // because it takes no value.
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
    // Without an = the next word is the value, whatever it looks like, even if it begins with a
    // dash. --format= already has a value, the empty one, so the next word is left alone.
    if (!matched->value.empty() && !value) {
      if (i + 1 >= argc) return "option " + std::string(matched->name) + " needs a value";
      value = argv[++i];
    }
    // An option given twice keeps its last value. The dereference relies on the table rule that a
    // row with `text` also has a `value` word, so that a value has been fetched by now.
    if (matched->text) call.options.*(matched->text) = *value;
    if (matched->given) call.options.*(matched->given) = true;
  }
  return "";
}

}  // namespace

// The three spans look at constant tables that last as long as the program, so a caller may keep
// them.
std::span<const CommandSpec> commands() {
  return kCommands;
}

std::span<const CommandSpec> global_options() {
  return kGlobalOptions;
}

std::span<const AreaSpec> areas() {
  return kAreas;
}

// Asks the exchange area about each row of kFormats, so the names come in that table's order. An
// area that is not exchanged gives an empty list. The names are views into the table and stay
// valid.
std::vector<std::string_view> formats_of(const AreaSpec& area) {
  std::vector<std::string_view> names;
  if (area.exchanged)
    for (const auto& format : kFormats)
      if (exchange::can_write(*area.exchanged, format.format)) names.push_back(format.name);
  return names;
}

// False when the program was started without a word. The other two functions rely on it, as they
// read argv[1].
bool is_command_line(int argc, const char* const* argv) {
  return argc > 1 && argv[1] != nullptr;
}

// True for a known command only. --help, --version and a misspelt word give false, as they run
// without the record files. The first test must stay in front, since the lookup reads argv[1].
bool command_uses_records(int argc, const char* const* argv) {
  return is_command_line(argc, argv) && row_named<CommandSpec>(kCommands, argv[1]) != nullptr;
}

// Call it only when is_command_line holds, as argv[1] is read without a test. `clock` is kept by
// address and must outlive the call.
int run_command_line(int argc, const char* const* argv, const std::filesystem::path& directory,
                     Clock& clock) {
  Invocation call;
  call.directory = directory;
  call.clock = &clock;
  const std::string_view word = argv[1];
  // These run before anything else is looked at, and the words after them go along as plain
  // operands, so --help followed by nonsense still prints the help. call.command stays null here,
  // and their run functions must not use it.
  if (const CommandSpec* alone = row_named<CommandSpec>(kGlobalOptions, word)) {
    call.operands.assign(argv + 2, argv + argc);
    return alone->run(call);
  }
  call.command = row_named<CommandSpec>(kCommands, word);
  if (!call.command) return usage_error("unknown command " + std::string(word));
  int first = 2;
  // The AREA has a fixed place right after the command, so options cannot stand before it. In
  // export phone --format csv the area is argv[2] and the parser starts at argv[3].
  if (call.command->takes_area) {
    if (argc < 3) return usage_error(std::string(word) + " needs an AREA");
    call.area = area_named(argv[2]);
    // The run functions of export and import use call.area->exchanged without a test, so an area
    // lacking it must be turned away here.
    if (!call.area || !call.area->exchanged)
      return usage_error("unknown AREA " + std::string(argv[2]));
    first = 3;
  }
  // Needs call.command set, since the parser reads its option table. Nothing has been opened or
  // written by this point, and the first word not understood ends the run with status 2.
  const std::string error = parse_options(argc, argv, first, call);
  if (!error.empty()) return usage_error(error);
  return call.command->run(call);
}

}  // namespace zt
