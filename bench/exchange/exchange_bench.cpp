// Export and import of a large phone book, run as the command line runs them: the export reads
// PHONE.DAT through the record files and writes CSV (and vCard) to a file through the files
// room; against it, in the same run, the sqlite3 program writes the same rows with -csv to a
// file. The import reads that CSV back into an empty directory, every record through the
// form's rules and the duplicate check, in one transaction; against it, the bulk add of the
// records benchmark (add_all of ready records in one transaction) of the same entries.
// Prints the times and ratios beside their goals.
// Usage: exchange_bench [entries]   (default 100,000)
#include <fcntl.h>
#include <spawn.h>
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
#include "exchange/exchange.h"
#include "services/files/text_files.h"
#include "services/records/record_file.h"
#include "services/text/cp437.h"

extern char** environ;

namespace {

using namespace zt;
namespace fs = std::filesystem;

constexpr double kExportGoal = 1.5;  // times sqlite3 -csv
constexpr double kImportGoal = 2.0;  // times the bulk add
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

double best_of(const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const double start = seconds_now();
    work();
    best = std::min(best, seconds_now() - start);
  }
  return best;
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

int export_to(const fs::path& dir, exchange::Format format, const fs::path& output) {
  TextFileOutput out(output.string());
  if (!out.open()) fail(out.error());
  const std::string fault = exchange::export_records(
      exchange::kPhoneBook, format, dir, [&](std::string_view text) { return out.write(text); },
      Instant{});
  if (!fault.empty()) fail(fault);
  if (!out.commit()) fail(out.error());
  return 0;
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

void sqlite3_csv(const fs::path& dir, const fs::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string db = (dir / "PHONE.DAT").string();
  const char* argv[] = {"sqlite3", "-batch",   "-readonly", "-csv",
                        "-header", db.c_str(), kSql,        nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    fail("sqlite3 cannot be started (Debian package sqlite3)");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("sqlite3 failed");
}

void remove_data(const fs::path& dir) {
  std::error_code ignored;
  fs::remove(dir / "PHONE.DAT", ignored);
}

}  // namespace

int main(int argc, char** argv) {
  const int entries = argc > 1 ? std::atoi(argv[1]) : 100'000;
  const fs::path root =
      fs::temp_directory_path() / ("zt-exchange-bench-" + std::to_string(::getpid()));
  const fs::path book = root / "book", empty = root / "empty";
  fs::create_directories(book);
  fs::create_directories(empty);

  RecordFile& phone = data_file(FileId::PHONE);
  // The bulk add: ready records in one transaction, as the records benchmark builds its file.
  const double bulk = best_of([&] {
    remove_data(empty);
    if (phone.create(empty) != 0) fail(std::string(phone.error_text()));
    int i = 0;
    if (phone.add_all([&](RecordBuffer& b) {
          if (i == entries) return false;
          fill_entry(b, i++);
          return true;
        }) != 0)
      fail(std::string(phone.error_text()));
    phone.close();
  });
  fs::rename(empty / "PHONE.DAT", book / "PHONE.DAT");

  const double export_csv =
      best_of([&] { export_to(book, exchange::Format::kCsv, root / "book.csv"); });
  const double plain = best_of([&] { sqlite3_csv(book, root / "sqlite3.csv"); });
  const double export_vcard =
      best_of([&] { export_to(book, exchange::Format::kVcard4, root / "book.vcf"); });

  exchange::ImportOutcome outcome;
  const double import_csv = best_of([&] {
    remove_data(empty);
    TextFileInput csv((root / "book.csv").string());
    if (!csv.open()) fail(csv.error());
    outcome = exchange::import_records(
        exchange::kPhoneBook, [&](std::string&) { return csv.read(); }, empty, {},
        [](std::string_view) { return true; });
  });
  if (!outcome.fault.empty() || outcome.added != entries)
    fail("the import added " + std::to_string(outcome.added) + ": " + outcome.fault);

  const double export_ratio = export_csv / plain, import_ratio = import_csv / bulk;
  std::printf("PHONE.DAT of %d entries (best of %d runs)\n", entries, kRuns);
  std::printf("  export, CSV          %.3f s  (%.0f MB)\n", export_csv,
              static_cast<double>(fs::file_size(root / "book.csv")) / 1e6);
  std::printf("  sqlite3 -csv         %.3f s  the same rows to a file (%.0f MB)\n", plain,
              static_cast<double>(fs::file_size(root / "sqlite3.csv")) / 1e6);
  std::printf("  export / sqlite3     %.2fx   goal: within %.1fx, %s\n", export_ratio, kExportGoal,
              export_ratio <= kExportGoal ? "met" : "NOT MET");
  std::printf("  export, vCard 4.0    %.3f s  (%.0f MB)\n", export_vcard,
              static_cast<double>(fs::file_size(root / "book.vcf")) / 1e6);
  std::printf("  import, CSV          %.3f s  into an empty directory, one transaction\n",
              import_csv);
  std::printf("  bulk add             %.3f s  the same entries, ready, one transaction\n", bulk);
  std::printf("  import / bulk add    %.2fx   goal: within %.1fx, %s\n", import_ratio, kImportGoal,
              import_ratio <= kImportGoal ? "met" : "NOT MET");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
