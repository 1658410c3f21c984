// find and backup over a data folder of 1,000,000 phone entries, 100,000 tasks and the shipped
// travel guide (CITY.DAT, built by the master-data loader), run as a user runs them: the real
// zorvante program on real files, its output to a file. Against find, in the same run, the
// sqlite3 program runs the equivalent LIKE queries over the same files (each text column the
// search looks through, the fields that name a record selected, in the same key order);
// against backup, sqlite3's .backup of each file into an empty folder, and the same followed by
// the integrity check that backup runs on every copy. Prints the times and ratios beside their
// goals.
// Usage: tools_bench [phone entries] [tasks]   (default 1,000,000 and 100,000)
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
#include "search/search.h"
#include "services/records/record_file.h"
#include "services/text/cp437.h"

// Builds a throwaway data folder in the temporary directory, then times whole child processes
// working on it, so starting a process and opening the files count on both sides. main fills the
// files in its own process through fill, which closes each one before a child opens it. After that
// the work goes through spawn, timed by best_of: first find against the queries like_query writes,
// then backup against sqlite3's own. Both sides read the same kFiles. A failed zorvante run ends
// the benchmark through fail, and a missed goal is only printed.
extern char** environ;

namespace {

using namespace zt;
namespace fs = std::filesystem;

// Both goals are upper limits on a ratio of times, zorvante's over sqlite3's: 0.6 s against 0.5 s
// is 1.2 and meets 1.5, while 1.0 s against 0.5 s is 2.0 and does not.
constexpr double kFindGoal = 1.5;    // times sqlite3's LIKE queries
constexpr double kBackupGoal = 1.5;  // times sqlite3's .backup
constexpr int kRuns = 3;

// Exits at once, so the removal of root at the end of main is not reached and the outputs of the
// children stay in the temporary directory.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "tools_bench: %s\n", what.c_str());
  std::exit(1);
}

// The monotonic clock does not jump when the system time is set. Its zero point means nothing, so
// only the difference of two readings is of use.
double seconds_now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The shortest of kRuns runs, in seconds: 0.52, 0.48 and 0.50 give 0.48. `before` runs ahead of
// each run and outside the timed stretch, which lets the backups start from an empty folder
// without paying for the clearing. The starting value of 1e9 is there to be beaten by the first
// run.
double best_of(const std::function<void()>& work, const std::function<void()>& before = {}) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    if (before) before();
    const double start = seconds_now();
    work();
    best = std::min(best, seconds_now() - start);
  }
  return best;
}

// Runs `argv` in `directory` with its standard output to `output`; its exit status.
int spawn(const std::vector<std::string>& args, const fs::path& directory, const fs::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions take effect in the order they are added, so the output is opened before the child
  // changes its directory, and a relative `output` is taken from this process's directory. O_TRUNC
  // makes each run replace what the last one wrote. Standard error is left alone and shows where
  // the benchmark's own does.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // The pointers borrow the strings of `args`, which must stay unchanged until the child has
  // started. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The p form looks a bare name such as sqlite3 up on PATH.
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    fail(args[0] + " cannot be started");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status. It gives -1, so a caller that compares with 0
  // sees it as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Creates the file in `folder` and adds `count` records in one add_all call, which asks the
// callback for one record after another until it returns false. A count of 0 leaves a file without
// records.
void fill(FileId id, const fs::path& folder, int count,
          const std::function<void(RecordBuffer&, int)>& entry) {
  RecordFile& file = data_file(id);
  if (file.create(folder) != 0) fail(std::string(file.error_text()));
  int i = 0;
  if (file.add_all([&](RecordBuffer& b) {
        if (i == count) return false;
        // The buffer is used again for every record. Without the clearing, a field set for some
        // records only, such as the note of every third phone entry, would carry over into the
        // next ones.
        b.clear();
        entry(b, i++);
        return true;
      }) != 0)
    fail(std::string(file.error_text()));
  // The programs measured open the same file from their own processes, so this one must let go of
  // it first.
  file.close();
}

// The fields vary with `i` by remainders of different lengths. Entry 9 gets 555-1009, 555-2009, 10
// Main Street, the city at index 1 (Zürich), ZIP 10009 and, as 9 divides by 3, the note.
void phone_entry(RecordBuffer& b, int i) {
  static const char* const kCities[] = {"Boston", "Zürich", "Malmö",  "São Paulo",
                                        "Köln",   "Denver", "Québec", "Chicago"};
  b.set_text(PHO::NAME,
             "Name" + std::to_string(i * 7919 % 1000003) + ", Given " + std::to_string(i % 97));
  b.set_text(PHO::PHONE, "555-" + std::to_string(1000 + i % 9000));
  b.set_text(PHO::PHONE_D2, "Fax");
  b.set_text(PHO::PHONE2, "555-" + std::to_string(2000 + i % 7000));
  b.set_text(PHO::ADDRESS1, std::to_string(i % 999 + 1) + " Main Street");
  // Zürich is UTF-8 in the table and goes into the field in code page 437, where its ü is a single
  // byte.
  b.set_text(PHO::CITY, cp437::from_utf8(kCities[i % 8]));
  b.set_text(PHO::STATE, "MA");
  b.set_text(PHO::ZIP, std::to_string(10000 + i % 89999));
  if (i % 3 == 0) b.set_text(PHO::NOTE, "Met at the fair; call before noon");
}

// Task 8 is TASK 8 FOR THE TRIP with priority 9 and week 8, and has the technical note because 8
// divides by 4. Priorities stay within 1 to 9. No task holds either text of kTexts, so a search
// has to go through all of them without a hit.
void task_entry(RecordBuffer& b, int i) {
  b.set_text(TSK::DESC, "TASK " + std::to_string(i) + " FOR THE TRIP");
  b.set_text(TSK::PRIORITY, std::to_string(1 + i % 9));
  b.set_text(TSK::COMMENT1, "Book the hotel and the car for week " + std::to_string(i % 52));
  if (i % 4 == 0) b.set_text(TSK::TECH_NOTE1, "Ask for a quiet room, not over the street");
  b.set_text(TSK::ASSIGNED_TO, "Pat");
}

// The query find's search of `file` amounts to, for TEXT in the LIKE pattern `pattern`.
std::string like_query(const search::SearchedFile& file, const std::string& pattern, bool ordered) {
  // The columns come from two lists, the items the area exchanges, if it has any, and those the
  // search adds.
  std::vector<const search::Item*> items;
  if (file.exchanged)
    for (const search::Item& item : file.exchanged->items) items.push_back(&item);
  for (const search::Item& item : file.items) items.push_back(&item);
  // `where` joins one test per text column with OR: columns A and B give "A" LIKE '%x%' OR "B"
  // LIKE '%x%'. `named` collects the columns to select, in the order of the items and not that of
  // file.naming. The pattern is put between the quotes as it stands, so it must hold no single
  // quote.
  std::string where, named;
  for (const search::Item* item : items) {
    for (const FieldRef& field : item->fields)
      if (field.is_textual())
        where += (where.empty() ? "" : " OR ") + std::string("\"") +
                 std::string(field.short_name()) + "\" LIKE '" + pattern + "'";
    for (const std::string_view name : file.naming)
      if (item->name == name)
        named += (named.empty() ? "" : ", ") + std::string("\"") +
                 std::string(item->field().short_name()) + "\"";
  }
  // A file with no naming column among its items selects recno, as a SELECT needs at least one
  // column.
  std::string sql =
      "SELECT " + (named.empty() ? std::string("recno") : named) + " FROM records WHERE " + where;
  if (ordered && file.order.is_set())
    sql += " ORDER BY \"" + std::string(file.order.short_name()) + "\"";
  return sql + ";";
}

}  // namespace

int main(int argc, char** argv) {
  // atoi turns a word that is no number into 0, which builds a file without records.
  const int entries = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  const int tasks = argc > 2 ? std::atoi(argv[2]) : 100'000;
  // The process number in the name keeps two benchmarks running at once out of each other's files.
  // The outputs of the children go into root, beside the data folder and not in it.
  const fs::path root =
      fs::temp_directory_path() / ("zt-tools-bench-" + std::to_string(::getpid()));
  const fs::path folder = root / "folder", copy = root / "copy";
  fs::create_directories(folder);

  if (spawn({ZT_MASTER_LOADER, ZT_MASTER_SEEDS, folder.string()}, folder, root / "loader.out") != 0)
    fail("the master-data loader failed");
  // kFiles does not list this file, so the sqlite3 side would leave it out of its work. The remove
  // does nothing when the file is not there.
  fs::remove(folder / "MILEAGE.DAT");
  fill(FileId::PHONE, folder, entries, phone_entry);
  fill(FileId::TSKFILE, folder, tasks, task_entry);
  const FileId kFiles[] = {FileId::CITY, FileId::PHONE, FileId::TSKFILE};
  std::int64_t bytes = 0;
  for (const FileId id : kFiles)
    bytes +=
        static_cast<std::int64_t>(fs::file_size(folder / std::string(layout_of(id).file_name)));
  std::printf(
      "A data folder of %d phone entries, %d tasks and the shipped guide (%.0f MB),\n"
      "best of %d runs\n",
      entries, tasks, static_cast<double>(bytes) / 1e6, kRuns);

  const struct {
    const char* text;
    const char* what;
  } kTexts[] = {
      {"zurich", "a word in one phone entry in eight, and in the guide"},
      {"name4242", "a name in a handful of entries"},
  };
  for (const auto& text : kTexts) {
    // find exits with 1 when nothing is found, so a status other than 0 stops the benchmark here
    // and no time is printed for a search without a hit.
    const double find = best_of([&] {
      if (spawn({ZT_PROGRAM, "find", text.text}, folder, root / "find.out") != 0)
        fail(std::string("find ") + text.text + " found nothing");
    });
    // Starts one sqlite3 process for each searched area of each file in kFiles, and the time is
    // that of all of them together, against a single find process.
    auto like = [&](bool ordered) {
      return best_of([&] {
        for (const FileId id : kFiles)
          for (const search::SearchedFile& file : search::searched_files())
            if (file.file == id)
              spawn({"sqlite3", "-batch", "-readonly",
                     (folder / std::string(layout_of(id).file_name)).string(),
                     like_query(file, std::string("%") + text.text + "%", ordered)},
                    folder, root / "like.out");
      });
    };
    const double like_ordered = like(true), like_unordered = like(false);
    // The goal is judged against the ordered queries. The time without ORDER BY is printed for
    // comparison and decides nothing.
    const double ratio = find / like_ordered;
    std::printf("find \"%s\": %s\n", text.text, text.what);
    std::printf("  zorvante find        %.3f s\n", find);
    std::printf("  sqlite3 LIKE         %.3f s  one query a file, the same columns and order\n",
                like_ordered);
    std::printf("  find / sqlite3       %.2fx   goal: within %.1fx, %s\n", ratio, kFindGoal,
                ratio <= kFindGoal ? "met" : "NOT MET");
    std::printf("  sqlite3 LIKE, in no order  %.3f s  (find / that: %.2fx)\n", like_unordered,
                find / like_unordered);
  }

  // Must run before each backup: back_up refuses a folder that holds anything, so a second run
  // into the same copy would fail. As the folder is made here, zorvante finds it there and does
  // not create it.
  auto clear_copy = [&] {
    std::error_code ignored;
    fs::remove_all(copy, ignored);
    fs::create_directories(copy);
  };
  const double backup = best_of(
      [&] {
        if (spawn({ZT_PROGRAM, "backup", copy.string()}, folder, root / "backup.out") != 0)
          fail("the backup failed");
      },
      clear_copy);
  // With `check`, a second sqlite3 process reads each copy through after it is made, which brings
  // the work closer to that of backup. The quotes around the path keep one with blanks a single
  // argument of .backup.
  auto sqlite3_backup = [&](bool check) {
    for (const FileId id : kFiles) {
      const std::string name(layout_of(id).file_name);
      spawn({"sqlite3", "-batch", (folder / name).string(),
             ".backup '" + (copy / name).string() + "'"},
            folder, root / "sqlite3.out");
      if (check)
        spawn({"sqlite3", "-batch", "-readonly", (copy / name).string(), "PRAGMA integrity_check;"},
              folder, root / "sqlite3.out");
    }
  };
  const double plain = best_of([&] { sqlite3_backup(false); }, clear_copy);
  const double checked = best_of([&] { sqlite3_backup(true); }, clear_copy);
  std::printf("backup\n");
  std::printf("  zorvante backup      %.3f s  copied, each copy checked whole, synced\n", backup);
  std::printf("  sqlite3 .backup      %.3f s  each file\n", plain);
  // Only the ratio to the plain .backup is held to the goal, although backup also checks its
  // copies. The ratio to the checked one follows without a verdict.
  std::printf("  backup / sqlite3     %.2fx   goal: within %.1fx, %s\n", backup / plain,
              kBackupGoal, backup / plain <= kBackupGoal ? "met" : "NOT MET");
  std::printf("  sqlite3 .backup and integrity_check  %.3f s  the same work as backup\n", checked);
  std::printf("  backup / that        %.2fx\n", backup / checked);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
