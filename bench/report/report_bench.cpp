// The travel log report and the phone listing at 1,000,000 records, run the way the program
// runs them: the records read from LOG.DAT and PHONE.DAT (every field filled, added in an order
// unrelated to the key's) through the record files, the keyboard checked through the terminal
// console on a real pseudo-terminal, the listing written to a file port. Against each, in the
// same run, the sqlite3 program writes the same rows in the same order with -csv (the goal's
// measure), and in its list form with separators of blanks that make it as many bytes as the
// listing (where a listing is far larger than its rows, this tells what the bytes cost); for
// the phone listing it also formats the rows into the listing byte for byte by substr, which
// checks that the report printed the rows sqlite3 reads. Prints the times and ratios, the
// reports' peak memory, and how soon Ctrl-Esc stops a report, each beside its goal.
// Usage: report_bench [records]   (default 1,000,000)
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "engines/report_records.h"
#include "members/member_reports.h"
#include "phone/phone_reports.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/terminal_console.h"
#include "services/time/clock.h"

extern char** environ;

namespace zt {
namespace {

namespace fs = std::filesystem;

constexpr double kRatioGoal = 1.10;
constexpr double kMemoryGoalMiB = 64;
constexpr double kStopGoalMs = 50;

std::int64_t monotonic_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void fail(const std::string& why) {
  std::fprintf(stderr, "report_bench: %s\n", why.c_str());
  std::exit(1);
}

// Record numbers in an order unrelated to the key's, as entries added over the years come: the
// listing walks the key and meets the records all over the file. (A regular stride through the
// file would let a cache of the right size catch the records again, which no real file does.)
std::vector<std::size_t> shuffled(std::size_t count, std::uint64_t seed) {
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937_64(seed));
  return order;
}

void build_phone_book(const fs::path& dir, std::size_t entries) {
  RecordFile& phone = data_file(FileId::PHONE);
  if (phone.create(dir) != 0) fail("cannot create PHONE.DAT: " + std::string(phone.error_text()));
  const std::vector<std::size_t> order = shuffled(entries, 20240611);
  std::size_t n = 0;
  phone.add_all([&](RecordBuffer& b) {
    if (n == entries) return false;
    const std::string id = std::to_string(100000 + order[n]);
    b.clear();
    b.set_text(PHO::NAME, "Surname" + id + ", Given");
    b.set_text(PHO::PHONE, "(617) 555-" + id.substr(id.size() - 4));
    b.set_text(PHO::PHONE_D1, "Office");
    b.set_text(PHO::PHONE1, "(617) 555-0100");
    b.set_text(PHO::PHONE_D2, "Mobile");
    b.set_text(PHO::PHONE2, "(857) 555-" + id.substr(id.size() - 4));
    b.set_text(PHO::PHONE_D3, "Fax");
    b.set_text(PHO::PHONE3, "(617) 555-0199");
    b.set_text(PHO::ADDRESS1, id + " Long Street Name");
    b.set_text(PHO::ADDRESS2, "Suite " + id.substr(id.size() - 3) + ", Floor 12");
    b.set_text(PHO::CITY, "Springfield");
    b.set_text(PHO::STATE, "MA");
    b.set_text(PHO::COUNTRY, "USA");
    b.set_text(PHO::ZIP, "0" + id.substr(id.size() - 4));
    b.set_text(PHO::NOTE, "A note that fills a good part of its sixty characters " + id);
    ++n;
    return true;
  });
}

// Flights over thirty years, about ninety a day, each with every field filled.
void build_travel_log(const fs::path& dir, std::size_t flights) {
  RecordFile& log = data_file(FileId::LOG);
  if (log.create(dir) != 0) fail("cannot create LOG.DAT: " + std::string(log.error_text()));
  const std::vector<std::size_t> order = shuffled(flights, 19930104);
  const char* const cities[] = {"Boston",         "San Francisco", "Los Angeles", "New York",
                                "Chicago O'Hare", "Washington",    "Frankfurt",   "London Heathrow",
                                "Zurich",         "Tokyo Narita",  "Singapore",   "Rio de Janeiro"};
  constexpr std::size_t kCities = std::size(cities);
  std::size_t n = 0;
  log.add_all([&](RecordBuffer& b) {
    if (n == flights) return false;
    const std::size_t i = order[n];
    b.clear();
    b.set_long(LOG::DATE, static_cast<std::int32_t>(727000 + i * 11'000 / flights));
    b.set_text(LOG::AIRLINE, "Airline " + std::to_string(i % 40) + " Airways");
    b.set_text(LOG::FLIGHT, std::to_string(1000 + i % 9000));
    b.set_text(LOG::CLASS, std::string(1, "FBCY"[i % 4]));
    b.set_text(LOG::FROM_CITY, cities[i % kCities]);
    b.set_text(LOG::TO_CITY, cities[(i / kCities + 1 + i) % kCities]);
    b.set_scaled(LOG::MILES, static_cast<std::int64_t>(100 + i % 9900));
    b.set_scaled(LOG::POINTS, static_cast<std::int64_t>(500 + i % 19500));
    ++n;
    return true;
  });
}

// The two files, and the settings record that sends reports to LPT1.
void build_files(const fs::path& dir, std::size_t records) {
  build_phone_book(dir, records);
  build_travel_log(dir, records);
  RecordFile& settings = data_file(FileId::SPECFILE);
  if (settings.create(dir) != 0) fail("cannot create SPECFILE.DAT");
  settings.clear();
  settings.buffer().set_text(SPC::PRINTER, "LPT1");
  if (settings.add() != 0) fail("cannot add the settings");
  close_all_data_files();
  std::ofstream(dir / "PORTS.MAP") << "LPT1 file LPT1.PRN\n";
}

// A report the bench runs, and how sqlite3 reads the same rows.
struct Listing {
  const char* name;  // on the command line of the report child
  const char* title;
  const ReportSpec* spec;
  FileId file;
  const char* data_file;
  const char* columns;  // the fields the listing prints, in its order
  const char* key;      // the column of the listing's key
  int column_count;
};

const Listing kListings[] = {
    {"log", "travel log report", &kTravelLogReport, FileId::LOG, "LOG.DAT",
     "DATE, AIRLINE, FLIGHT, CLASS, FROM_CITY, MILES, TO_CITY", "DATE_KEY", 7},
    {"phone", "phone listing", &kPhoneListingReport, FileId::PHONE, "PHONE.DAT",
     "NAME, PHONE, ADDRESS1, PHONE_D1, PHONE1, ADDRESS2, PHONE_D2, PHONE2, CITY, STATE, ZIP, "
     "PHONE_D3, PHONE3, NOTE",
     "NAME_KEY", 14},
};

const Listing& listing_named(std::string_view name) {
  for (const Listing& l : kListings)
    if (name == l.name) return l;
  fail("no listing " + std::string(name));
  return kListings[0];
}

// --- the report, in a process of its own on a pseudo-terminal ---------------------------

// Runs in the child: the program's start of a report, then one line of results on fd 3.
int report_child(const fs::path& dir, const Listing& listing) {
  fs::current_path(dir);
  TerminalConsole console;
  SystemClock clock;
  Screen screen(console, clock);
  install_screen(&screen);
  for (FileId id : {listing.file, FileId::SPECFILE}) {
    if (data_file(id).open(dir) != 0) fail("cannot open a data file");
  }
  data_file(FileId::SPECFILE).get(SPC::kSettingsRecord);
  const auto say = [](const std::string& line) { (void)!::write(3, line.data(), line.size()); };
  say("ready\n");
  const std::int64_t start = monotonic_ns();
  const ReportOutcome outcome = run_report_on_file(*listing.spec);
  const std::int64_t end = monotonic_ns();
  say(std::to_string(end - start) + " " + std::to_string(static_cast<int>(outcome)) + " " +
      std::to_string(end) + "\n");
  close_all_data_files();
  install_screen(nullptr);
  return 0;
}

double cpu_seconds(const rusage& usage) {
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct ReportRun {
  double seconds = 0;
  double cpu = 0;  // of the whole process
  ReportOutcome outcome = ReportOutcome::kGaveUp;
  double peak_mib = 0;
  double stop_ms = -1;  // from Ctrl-Esc typed to the report's return
};

// Starts this program again as the report child on a fresh pseudo-terminal, reads the
// terminal's output away as it comes, and with `stop_after_ms` >= 0 types Ctrl-\ (the
// stand-in for Ctrl-Esc) that long after the report has started.
ReportRun run_report_child(const fs::path& dir, const Listing& listing, int stop_after_ms) {
  // The listing goes to a new port file each time (the report's reset makes it, holding a
  // carriage return, before the listing starts over it).
  fs::remove(dir / "LPT1.PRN");
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) fail("no pseudo-terminal");
  const winsize size{25, 80, 0, 0};
  ::ioctl(master, TIOCSWINSZ, &size);
  const std::string slave_name = ::ptsname(master);
  int results[2];
  if (::pipe2(results, O_CLOEXEC) != 0) fail("pipe");

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(results[1], 3);
    const std::string directory = dir.string();
    ::execl("/proc/self/exe", "report_bench", "--report-child", directory.c_str(), listing.name,
            nullptr);
    ::_exit(127);
  }
  ::close(results[1]);

  ReportRun run;
  std::string said;
  std::int64_t started = 0, typed = 0;
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {results[0], POLLIN, 0}};
    int wait = -1;
    if (started != 0 && typed == 0 && stop_after_ms >= 0) {
      const std::int64_t due = started + stop_after_ms * 1'000'000LL;
      wait = static_cast<int>(std::max<std::int64_t>(due - monotonic_ns(), 0) / 1'000'000);
    }
    ::poll(fds, 2, wait);
    char bytes[65536];
    if (fds[0].revents & POLLIN) (void)!::read(master, bytes, sizeof bytes);
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = ::read(results[0], bytes, sizeof bytes);
      if (n <= 0) break;
      said.append(bytes, static_cast<std::size_t>(n));
      if (started == 0 && said.find("ready\n") != std::string::npos) started = monotonic_ns();
    }
    if (started != 0 && typed == 0 && stop_after_ms >= 0 &&
        monotonic_ns() >= started + stop_after_ms * 1'000'000LL) {
      (void)!::write(master, "\x1c", 1);
      typed = monotonic_ns();
    }
  }
  // What the terminal still has to say after the report, until the child is gone.
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    pollfd drain{master, POLLIN, 0};
    char bytes[65536];
    if (::poll(&drain, 1, 10) > 0) (void)!::read(master, bytes, sizeof bytes);
  }
  ::close(results[0]);
  ::close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the report child failed");

  std::istringstream line(said.substr(said.find("ready\n") + 6));
  std::int64_t elapsed_ns = 0, returned_ns = 0;
  int outcome = 0;
  line >> elapsed_ns >> outcome >> returned_ns;
  run.seconds = static_cast<double>(elapsed_ns) / 1e9;
  run.outcome = static_cast<ReportOutcome>(outcome);
  run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.cpu = cpu_seconds(usage);
  if (typed != 0) run.stop_ms = static_cast<double>(returned_ns - typed) / 1e6;
  return run;
}

// The detail band of the phone listing in SQL: five lines per entry, fields cut and padded
// to their widths at their columns (with substr: sqlite3's printf takes twice as long).
std::string phone_listing_sql() {
  const auto f = [](const char* column, int width) {
    return "substr(" + std::string(column) + " || '" + std::string(width, ' ') + "', 1, " +
           std::to_string(width) + ")";
  };
  const std::string gap = "'   '";
  const auto pad = [](int blanks) { return "'" + std::string(blanks, ' ') + "'"; };
  std::string sql = "SELECT ";
  sql += gap + " || " + f("NAME", 30) + " || " + pad(16) + " || " + f("PHONE", 14) +
         " || char(10) || ";
  sql += gap + " || " + f("ADDRESS1", 30) + " || " + pad(7) + " || " + f("PHONE_D1", 8) +
         " || ' ' || " + f("PHONE1", 14) + " || char(10) || ";
  sql += gap + " || " + f("ADDRESS2", 30) + " || " + pad(7) + " || " + f("PHONE_D2", 8) +
         " || ' ' || " + f("PHONE2", 14) + " || char(10) || ";
  sql += gap + " || " + f("CITY", 19) + " || ' ' || " + f("STATE", 2) + " || ' ' || " +
         f("ZIP", 10) + " || '    ' || " + f("PHONE_D3", 8) + " || ' ' || " + f("PHONE3", 14) +
         " || char(10) || ";
  sql += gap + " || " + f("NOTE", 60);
  sql += " FROM records ORDER BY NAME_KEY;";
  return sql;
}

// The rows the listing prints, in its order.
std::string rows_sql(const Listing& listing) {
  return "SELECT " + std::string(listing.columns) + " FROM records ORDER BY " + listing.key + ";";
}

// --- the sqlite3 program writing the same rows -------------------------------------------

struct SqliteRun {
  double seconds = 0;
  double cpu = 0;
  double peak_mib = 0;
};

// The list form's separators: "|" and a line feed, or blanks that make its output as long as
// the listing.
struct Separators {
  std::string field = "|";
  std::string row = "\n";
};

// Separators that bring the list form of `entries` rows of `fields` fields to `bytes` (within
// half a byte a row), from its size with the plain ones.
Separators padding_to(std::size_t bytes, std::size_t plain_bytes, std::size_t entries, int fields) {
  const double field_bytes = static_cast<double>(plain_bytes) - fields * entries;
  const double per_row = (static_cast<double>(bytes) - field_bytes) / entries;
  const int field = std::max(1, static_cast<int>((per_row - 1) / (fields - 1)));
  const int row = std::max(1, static_cast<int>(per_row - field * (fields - 1) + 0.5));
  return {std::string(field, ' '), std::string(row - 1, ' ') + "\n"};
}

// sqlite3 writing the rows of `sql` from `data_file` to `output`: as CSV (-csv), or in its list
// form with `separators`.
SqliteRun run_sqlite3(const fs::path& dir, const char* data_file, const std::string& sql,
                      const char* output, const Separators* separators) {
  const std::string out = (dir / output).string();
  // A new file holding one byte, as the report's port file holds its reset's carriage return:
  // a file written over from its start has the file system place all its blocks when it is
  // closed (a third of a second for the large listing), and so both sides pay it alike.
  fs::remove(out);
  std::ofstream(out) << '\r';
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string db = (dir / data_file).string();
  std::vector<const char*> argv = {"sqlite3", "-batch", "-readonly"};
  if (separators) {
    argv.insert(argv.end(),
                {"-separator", separators->field.c_str(), "-newline", separators->row.c_str()});
  } else {
    argv.push_back("-csv");
  }
  argv.insert(argv.end(), {db.c_str(), sql.c_str(), nullptr});
  const std::int64_t start = monotonic_ns();
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char**>(argv.data()),
                     environ) != 0)
    fail("sqlite3 cannot be started (Debian package sqlite3)");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const std::int64_t end = monotonic_ns();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("sqlite3 failed");
  return {static_cast<double>(end - start) / 1e9, cpu_seconds(usage),
          static_cast<double>(usage.ru_maxrss) / 1024.0};
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* verdict(bool met) {
  return met ? "met" : "NOT MET";
}

struct Figures {
  ReportRun report;
  SqliteRun csv, padded;
  std::size_t listing_bytes = 0, csv_bytes = 0, padded_bytes = 0;
  ReportRun stopped;
  bool same_rows = true;
  bool checked_rows = false;
  double formatted_seconds = 0;
};

// Best of three each (times as seen by the clock on the wall, and the processes' own CPU time),
// taken in turns, so that all find the file in the page cache alike.
Figures measure(const fs::path& dir, const Listing& listing, std::size_t records) {
  Figures figures;
  const std::string rows = rows_sql(listing);
  // The list form with its own separators first: its size gives the separators that make it
  // as long as the listing.
  const Separators plain;
  run_sqlite3(dir, listing.data_file, rows, "PLAIN.TXT", &plain);
  const std::size_t plain_bytes = fs::file_size(dir / "PLAIN.TXT");
  ReportRun& report = figures.report;
  report.seconds = report.cpu = figures.csv.seconds = figures.csv.cpu = figures.padded.seconds =
      figures.padded.cpu = 1e9;
  const auto keep_best = [](SqliteRun& best, const SqliteRun& run) {
    best.seconds = std::min(best.seconds, run.seconds);
    best.cpu = std::min(best.cpu, run.cpu);
    best.peak_mib = std::max(best.peak_mib, run.peak_mib);
  };
  Separators separators;
  for (int round = 0; round < 3; ++round) {
    const ReportRun r = run_report_child(dir, listing, -1);
    if (r.outcome != ReportOutcome::kPrinted) fail("the report did not print to its end");
    report.seconds = std::min(report.seconds, r.seconds);
    report.cpu = std::min(report.cpu, r.cpu);
    report.peak_mib = std::max(report.peak_mib, r.peak_mib);
    if (round == 0) {
      figures.listing_bytes = fs::file_size(dir / "LPT1.PRN");
      separators = padding_to(figures.listing_bytes, plain_bytes, records, listing.column_count);
    }
    keep_best(figures.csv, run_sqlite3(dir, listing.data_file, rows, "ROWS.CSV", nullptr));
    keep_best(figures.padded, run_sqlite3(dir, listing.data_file, rows, "PADDED.TXT", &separators));
  }
  figures.csv_bytes = fs::file_size(dir / "ROWS.CSV");
  figures.padded_bytes = fs::file_size(dir / "PADDED.TXT");
  if (listing.spec == &kPhoneListingReport) {
    // Once: it is slow, and is there to show that the listing holds sqlite3's rows.
    figures.formatted_seconds =
        run_sqlite3(dir, listing.data_file, phone_listing_sql(), "LISTING.TXT", &plain).seconds;
    const std::string printed = read_all(dir / "LPT1.PRN");
    const std::string formatted = read_all(dir / "LISTING.TXT");
    figures.checked_rows = true;
    figures.same_rows = !formatted.empty() && printed.find(formatted) != std::string::npos;
  }
  // Ctrl-Esc 300 ms in, or a third of the way through a report that takes less than a second,
  // so that it comes while records print. (Later in a large report the stop also waits on the
  // file system, which sets the blocks of all the listing written so far when the file is
  // closed.)
  figures.stopped =
      run_report_child(dir, listing, std::min(300, static_cast<int>(report.seconds * 1000 / 3)));
  return figures;
}

void print(const Listing& listing, const Figures& f, std::size_t records) {
  const auto mb = [](std::size_t bytes) { return static_cast<double>(bytes) / 1e6; };
  const double ratio = f.report.seconds / f.csv.seconds;
  std::printf("%s of %zu records in random order from %s to a file port\n", listing.title, records,
              listing.data_file);
  std::printf(
      "  report           %.3f s (records read, keyboard checked, %.1f MB of listing written;"
      " cpu %.3f s)\n",
      f.report.seconds, mb(f.listing_bytes), f.report.cpu);
  std::printf("  sqlite3 -csv     %.3f s (the same rows in the same order, %.1f MB; cpu %.3f s)\n",
              f.csv.seconds, mb(f.csv_bytes), f.csv.cpu);
  std::printf("  ratio            %.2fx (goal: within %.2fx, %s; cpu %.2fx)\n", ratio, kRatioGoal,
              verdict(ratio <= kRatioGoal), f.report.cpu / f.csv.cpu);
  std::printf(
      "  sqlite3 padded   %.3f s (its list form, blank separators making the rows %.1f MB as the"
      " listing is; %.2fx of it)\n",
      f.padded.seconds, mb(f.padded_bytes), f.report.seconds / f.padded.seconds);
  if (f.checked_rows) {
    std::printf("  sqlite3 listing  %.3f s (the listing itself by substr, %s)\n",
                f.formatted_seconds, f.same_rows ? "byte for byte" : "NOT THE SAME");
  }
  std::printf("  peak memory      %.1f MiB (goal: under %.0f MiB, %s; sqlite3 %.1f MiB)\n",
              f.report.peak_mib, kMemoryGoalMiB, verdict(f.report.peak_mib < kMemoryGoalMiB),
              f.csv.peak_mib);
  std::printf("  bytes            %zu listing, %zu rows as CSV (%.2fx; %.1f MB/s of listing)\n",
              f.listing_bytes, f.csv_bytes,
              static_cast<double>(f.listing_bytes) / static_cast<double>(f.csv_bytes),
              mb(f.listing_bytes) / f.report.seconds);
  if (f.stopped.outcome == ReportOutcome::kStopped) {
    std::printf(
        "  Ctrl-Esc         stopped %.1f ms after it was typed (goal: within %.0f ms, %s)\n",
        f.stopped.stop_ms, kStopGoalMs, verdict(f.stopped.stop_ms <= kStopGoalMs));
  } else {
    std::printf("  Ctrl-Esc         the report ended before the key came (make it larger)\n");
  }
}

}  // namespace
}  // namespace zt

int main(int argc, char** argv) {
  using namespace zt;
  if (argc == 4 && std::string_view(argv[1]) == "--report-child")
    return report_child(argv[2], listing_named(argv[3]));
  const std::size_t records = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  char pattern[] = "/tmp/zt-report-bench-XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);

  // Built by a process of its own: the peak memory of the children measured below counts the
  // memory of the process they were started from, which so stays small.
  if (const pid_t builder = ::fork(); builder == 0) {
    build_files(dir, records);
    ::_exit(0);
  } else {
    int status = 0;
    ::waitpid(builder, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the files could not be built");
  }
  bool same_rows = true;
  for (const Listing& listing : kListings) {
    const Figures figures = measure(dir, listing, records);
    print(listing, figures, records);
    same_rows = same_rows && figures.same_rows;
  }
  if (std::getenv("ZT_BENCH_KEEP") == nullptr)
    fs::remove_all(dir);
  else
    std::printf("kept %s\n", dir.c_str());
  return same_rows ? 0 : 1;
}
