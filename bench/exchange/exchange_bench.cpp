// Export and import as the user runs them: the real program started for each one, on data files
// in an ordinary folder, its input read from a file on disk and its output written to one, the
// time and the peak resident memory of its process taken. Against the floors: sqlite3 writing
// the same rows with -csv, and sqlite3 reading the CSV with .import and then making a unique
// index on the name; and each format against CSV of the same records. Prints every figure
// beside its goal.
// Usage: exchange_bench [entries] [tasks]   (defaults 1,000,000 and 100,000)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/text/cp437.h"

extern char** environ;

namespace {

using namespace zt;
namespace fs = std::filesystem;

constexpr double kExportGoal = 1.5;       // CSV export, times sqlite3 -csv
constexpr double kCsvImportGoal = 2.0;    // times sqlite3 .import and the unique index
constexpr double kVcardImportGoal = 1.5;  // times the CSV import of the same entries
constexpr double kVcardExportGoal = 1.3;  // times the CSV export
constexpr double kIcalImportGoal = 2.0;   // times the CSV import of the same tasks
constexpr double kLongLineGoal = 1.0;     // seconds, a calendar with a 20 MB line
constexpr long kMemoryGoalKiB = 64 * 1024;
constexpr int kRuns = 3;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "exchange_bench: %s\n", what.c_str());
  std::exit(1);
}

double seconds_now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Run {
  double seconds = 1e9;
  long peak_kib = 0;  // resident, of the process run
};

// Runs `argv` in `directory`, standard input from `in` and standard output to `out` ("" for
// /dev/null); its time and peak resident memory. Fails unless it exits with `expected`.
Run spawn(const std::vector<std::string>& argv, const fs::path& directory, const fs::path& in,
          const fs::path& out, int expected = 0) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.empty() ? "/dev/null" : in.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const double start = seconds_now();
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
    fail(argv[0] + std::string(" cannot be started"));
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Run run{seconds_now() - start, usage.ru_maxrss};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected)
    fail(argv[0] + std::string(" ") + (argv.size() > 1 ? argv[1] : "") + " failed");
  return run;
}

// Runs each measure once a round, kRuns rounds, so that a figure and the one it is compared
// with meet the same load on the machine; keeps each one's best time and highest peak.
struct Measure {
  std::function<Run()> work;
  std::function<void()> before = {};  // untimed, before each run
  Run best = {};
};
void measure_in_rounds(std::vector<Measure*> measures) {
  for (int round = 0; round < kRuns; ++round)
    for (Measure* m : measures) {
      if (m->before) m->before();
      // Each run starts with nothing of the last one's still going to the disk.
      ::sync();
      const Run one = m->work();
      m->best.seconds = std::min(m->best.seconds, one.seconds);
      m->best.peak_kib = std::max(m->best.peak_kib, one.peak_kib);
    }
}

// Entries as a book fills: most fields set, some accented, a note on every third.
void fill_entry(RecordBuffer& b, int i) {
  static const char* const kCities[] = {"Boston", "Zürich", "Malmö",  "São Paulo",
                                        "Köln",   "Denver", "Québec", "Chicago"};
  b.clear();
  b.set_text(PHO::NAME,
             "Name" + std::to_string(i * 7919 % 100003) + ", Given " + std::to_string(i % 97));
  b.set_text(PHO::PHONE, "555-" + std::to_string(1000 + i % 9000));
  b.set_text(PHO::PHONE_D2, "Fax");
  b.set_text(PHO::PHONE2, "555-" + std::to_string(2000 + i % 7000));
  if (i % 2 == 0) {
    b.set_text(PHO::PHONE_D1, "Cell");
    b.set_text(PHO::PHONE1, "555-" + std::to_string(3000 + i % 6000));
  }
  b.set_text(PHO::ADDRESS1,
             std::to_string(i % 999 + 1) + " Main Street, Suite " + std::to_string(i % 40));
  if (i % 5 == 0) b.set_text(PHO::ADDRESS2, "c/o Accounts");
  b.set_text(PHO::CITY, cp437::from_utf8(kCities[i % 8]));
  b.set_text(PHO::STATE, "MA");
  b.set_text(PHO::ZIP, std::to_string(10000 + i % 89999));
  if (i % 3 == 0) b.set_text(PHO::NOTE, "Met at the fair; call before \"noon\"");
}

// Tasks as a list fills: a priority each, hours, comments, some closed with their date.
void fill_task(RecordBuffer& b, int i) {
  b.clear();
  b.set_text(TSK::DESC, "TASK " + std::to_string(i) + " FOR THE TRIP");
  b.set_text(TSK::PRIORITY, std::string(1, "123ABC"[i % 6]));
  b.set_scaled(TSK::EST_TIME, 25 * (i % 40));
  b.set_scaled(TSK::TIME_SPENT, 10 * (i % 30));
  b.set_text(TSK::COMMENT1, "Call the office about item " + std::to_string(i));
  if (i % 3 == 0) b.set_text(TSK::COMMENT2, "and confirm by mail");
  b.set_text(TSK::TECH_NOTE1, "Reference " + std::to_string(i * 31));
  if (i % 4 == 0) {
    b.set_text(TSK::COMPLETED, " 3/15/2024");
    b.set_text(TSK::DONE, "Y");
  }
  b.set_text(TSK::ASSIGNED_TO, "ANN");
}

void make_file(FileId id, const fs::path& directory, int records,
               const std::function<void(RecordBuffer&, int)>& fill) {
  RecordFile& file = data_file(id);
  if (file.create(directory) != 0) fail(std::string(file.error_text()));
  int i = 0;
  if (file.add_all([&](RecordBuffer& b) {
        if (i == records) return false;
        fill(b, i++);
        return true;
      }) != 0)
    fail(std::string(file.error_text()));
  file.close();
}

void remove_data(const fs::path& directory) {
  std::error_code ignored;
  for (const char* name : {"PHONE.DAT", "TSKFILE.DAT", "t.db"})
    fs::remove(directory / name, ignored);
}

// The rows the export writes, from sqlite3: the same columns in the same order, the two
// address lines joined as the export joins them.
const char* const kSql =
    "SELECT NAME AS Name, PHONE AS Phone, PHONE_D1 AS \"Label 2\", PHONE1 AS \"Phone 2\","
    " PHONE_D2 AS \"Label 3\", PHONE2 AS \"Phone 3\", PHONE_D3 AS \"Label 4\","
    " PHONE3 AS \"Phone 4\","
    " ADDRESS1 || CASE WHEN ADDRESS2 <> '' THEN char(10) || ADDRESS2 ELSE '' END AS Address,"
    " CITY AS City, STATE AS State, ZIP AS Zip, COUNTRY AS Country, NOTE AS Note"
    " FROM records ORDER BY NAME_KEY;";

double mb(const fs::path& file) {
  return static_cast<double>(fs::file_size(file)) / 1e6;
}

const char* verdict(bool met) {
  return met ? "met" : "NOT MET";
}

void ratio_line(const char* what, double ratio, double goal) {
  std::printf("  %-28s %.2fx   goal: within %.1fx, %s\n", what, ratio, goal,
              verdict(ratio <= goal));
}

void memory_line(const char* what, long kib) {
  std::printf("  %-28s %.1f MiB  goal: under 64 MiB, %s\n", what, static_cast<double>(kib) / 1024,
              verdict(kib < kMemoryGoalKiB));
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  const int tasks = argc > 2 ? std::atoi(argv[2]) : 100'000;
  const std::string program = ZT_PROGRAM;
  const fs::path root = fs::current_path() / ("zt-exchange-bench-" + std::to_string(::getpid()));
  const fs::path book = root / "book", list = root / "list", empty = root / "empty";
  for (const fs::path& folder : {book, list, empty}) fs::create_directories(folder);
  make_file(FileId::PHONE, book, entries, fill_entry);
  make_file(FileId::TSKFILE, list, tasks, fill_task);
  const fs::path csv = root / "book.csv", vcf = root / "book.vcf", plain = root / "sqlite3.csv";
  const fs::path tasks_csv = root / "tasks.csv", ics = root / "tasks.ics";
  // The program on the folder it is run in, and never near the user's own folders.
  fs::create_directories(root / "home");
  ::setenv("HOME", (root / "home").c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("ZORVANTE_DIR");
  const auto zorvante = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {program, "--dir", "."});
    return args;
  };

  // The files the imports read: the exports of the records made above.
  spawn(zorvante({"export", "phone", csv.string()}), book, {}, {});
  spawn(zorvante({"export", "phone", "--format", "vcard", vcf.string()}), book, {}, {});
  spawn(zorvante({"export", "tasks", tasks_csv.string()}), list, {}, {});
  spawn(zorvante({"export", "tasks", "--format", "ical", ics.string()}), list, {}, {});
  // One to-do whose description is a 20 MB line: refused at once with its line, the other read.
  const fs::path long_line = root / "long.ics";
  {
    std::FILE* out = std::fopen(long_line.c_str(), "wb");
    std::fputs(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:long\r\nPRIORITY:1\r\n"
        "DESCRIPTION:",
        out);
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 20; ++i) std::fwrite(chunk.data(), 1, chunk.size(), out);
    std::fputs(
        "\r\nEND:VTODO\r\nBEGIN:VTODO\r\nSUMMARY:short\r\nPRIORITY:1\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n",
        out);
    std::fclose(out);
  }

  const auto cleared = [&] { remove_data(empty); };
  const auto import_of = [&](const char* area, const fs::path& file, int status = 0) {
    return Measure{[=, &empty, &zorvante] {
                     return spawn(zorvante({"import", area, "--summary", file.string()}), empty, {},
                                  {}, status);
                   },
                   cleared};
  };
  Measure export_csv{[&] {
    return spawn(zorvante({"export", "phone", csv.string()}), book, {}, {});
  }};
  Measure export_vcard{[&] {
    return spawn(zorvante({"export", "phone", "--format", "vcard", vcf.string()}), book, {}, {});
  }};
  Measure sqlite_csv{[&] {
    return spawn({"sqlite3", "-batch", "-readonly", "-csv", "-header", "PHONE.DAT", kSql}, book, {},
                 plain);
  }};
  Measure sqlite_import{[&] {
                          return spawn(
                              {"sqlite3", "t.db", ".import --csv " + csv.string() + " phone",
                               "CREATE UNIQUE INDEX phone_name ON phone (Name);"},
                              empty, {}, {});
                        },
                        cleared};
  Measure import_csv = import_of("phone", csv), import_vcard = import_of("phone", vcf);
  // The same import from standard input, the same file's bytes through it.
  Measure import_stdin{
      [&] {
        return spawn(zorvante({"import", "phone", "--summary", "-"}), empty, csv, {});
      },
      cleared};
  Measure import_tasks_csv = import_of("tasks", tasks_csv), import_ical = import_of("tasks", ics);
  Measure import_long = import_of("tasks", long_line, 1);
  measure_in_rounds({&export_csv, &sqlite_csv, &export_vcard, &sqlite_import, &import_csv,
                     &import_vcard, &import_stdin, &import_tasks_csv, &import_ical, &import_long});

  std::printf(
      "PHONE.DAT of %d entries, TSKFILE.DAT of %d tasks (best of %d rounds, the real "
      "program on files in %s)\n",
      entries, tasks, kRuns, root.c_str());
  std::printf("  export, CSV                  %.3f s  %.0f MB, peak %.1f MiB\n",
              export_csv.best.seconds, mb(csv), export_csv.best.peak_kib / 1024.0);
  std::printf("  sqlite3 -csv                 %.3f s  the same rows to a file (%.0f MB)\n",
              sqlite_csv.best.seconds, mb(plain));
  ratio_line("export / sqlite3 -csv", export_csv.best.seconds / sqlite_csv.best.seconds,
             kExportGoal);
  std::printf("  export, vCard 4.0            %.3f s  %.0f MB, peak %.1f MiB\n",
              export_vcard.best.seconds, mb(vcf), export_vcard.best.peak_kib / 1024.0);
  ratio_line("vCard export / CSV export", export_vcard.best.seconds / export_csv.best.seconds,
             kVcardExportGoal);
  std::printf(
      "  sqlite3 .import, index       %.3f s  the CSV into a table, a unique index on the "
      "name\n",
      sqlite_import.best.seconds);
  std::printf("  import, CSV                  %.3f s  into an empty folder, peak %.1f MiB\n",
              import_csv.best.seconds, import_csv.best.peak_kib / 1024.0);
  ratio_line("CSV import / sqlite3", import_csv.best.seconds / sqlite_import.best.seconds,
             kCsvImportGoal);
  std::printf("  import, CSV, standard input  %.3f s  peak %.1f MiB\n", import_stdin.best.seconds,
              import_stdin.best.peak_kib / 1024.0);
  std::printf("  import, vCard 4.0            %.3f s  peak %.1f MiB\n", import_vcard.best.seconds,
              import_vcard.best.peak_kib / 1024.0);
  ratio_line("vCard import / CSV import", import_vcard.best.seconds / import_csv.best.seconds,
             kVcardImportGoal);
  std::printf("  import tasks, CSV            %.3f s  peak %.1f MiB (%.0f MB)\n",
              import_tasks_csv.best.seconds, import_tasks_csv.best.peak_kib / 1024.0,
              mb(tasks_csv));
  std::printf("  import tasks, iCalendar      %.3f s  peak %.1f MiB (%.0f MB)\n",
              import_ical.best.seconds, import_ical.best.peak_kib / 1024.0, mb(ics));
  ratio_line("iCalendar / CSV import", import_ical.best.seconds / import_tasks_csv.best.seconds,
             kIcalImportGoal);
  std::printf(
      "  a 20 MB calendar line        %.3f s  refused with its line, goal: under %.0f s, "
      "%s\n",
      import_long.best.seconds, kLongLineGoal, verdict(import_long.best.seconds < kLongLineGoal));
  long peak = 0;
  for (const Run* run :
       {&export_csv.best, &export_vcard.best, &import_csv.best, &import_stdin.best,
        &import_vcard.best, &import_tasks_csv.best, &import_ical.best, &import_long.best})
    peak = std::max(peak, run->peak_kib);
  memory_line("peak of every run", peak);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
