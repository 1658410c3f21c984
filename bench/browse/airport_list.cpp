// The airport list's figures: each operation is the median of many runs of CITY_AIRPORT with
// its keys queued, less the run that only opens the list; the fake clock lets the locator's
// half-second pause pass at once, so a search costs only its own work.
#include "airport_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/city_record_types.h"
#include "data/layouts.h"
#include "guide/guide.h"
#include "screen_timing.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/text/cp437.h"
#include "services/time/clock.h"

namespace zt::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The size is part of the large folder's name, so a new value builds a new folder beside the old
// one. The table's column title and goal line spell the number out and must be changed with it.
constexpr std::int64_t kLargeFile = 1'000'000;

// The presence of CITY.DAT alone decides reuse, with no look at its count or at the seeds: after
// the seeds change, the folder has to be deleted by hand to get a fresh file.
int build_shipped(const fs::path& dir) {
  if (fs::exists(dir / "CITY.DAT")) return 0;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::fprintf(stderr, "building the shipped CITY.DAT in %s ...\n", dir.c_str());
  // The quotes keep a path with spaces one shell word. Only the loader's standard output is
  // dropped, so it does not mix with the printed figures while its errors still show.
  const std::string command = std::string("'") + ZT_MASTER_LOADER + "' '" + ZT_MASTER_SEEDS +
                              "' '" + dir.string() + "' > /dev/null";
  return std::system(command.c_str()) == 0 ? 0 : -1;
}

// The cities of the seeds, code page 437 as the records hold them.
std::vector<std::string> seed_cities() {
  std::vector<std::string> names;
  std::ifstream in(fs::path(ZT_MASTER_SEEDS) / "cities.tsv");
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    // For "BOS\tBoston\tMA", tab is 3 and next is 10, so six characters from 4 are taken:
    // "Boston". Without any tab, tab + 1 wraps to 0 and this search is harmless; the test below
    // then skips the line.
    const std::size_t next = line.find('\t', tab + 1);
    if (tab != std::string::npos && next != std::string::npos)
      names.push_back(cp437::from_utf8(line.substr(tab + 1, next - tab - 1)));
  }
  return names;
}

// Record i is of the i % 10-th type, so every category holds a tenth of the file, each city
// of the seeds about ten times.
int build_large(const fs::path& dir) {
  RecordFile& file = data_file(FileId::CITY);
  fs::create_directories(dir);
  // A file that does not open, or holds another count than kLargeFile, such as one left by an
  // interrupted build, falls through to be deleted and built anew.
  if (file.open(dir) == 0) {
    const bool ready = file.count() == kLargeFile;
    file.close();
    if (ready) return 0;
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (const int rc = file.create(dir); rc != 0) return rc;
  std::fprintf(stderr, "building a CITY.DAT of %lld records in %s ...\n",
               static_cast<long long>(kLargeFile), dir.c_str());
  const std::vector<std::string> cities = seed_cities();
  // An empty list, as from a seeds file that cannot be read, would make the modulo in the callback
  // divide by zero.
  if (cities.empty()) return -1;
  const auto start = Clock::now();
  std::int64_t i = 0;
  // The callback fills one record per call and ends the build by returning false, once i has
  // reached kLargeFile.
  const int rc = file.add_all([&](RecordBuffer& b) {
    if (i == kLargeFile) return false;
    b.clear();
    b.set_text(CIT::TYPE, CIT::kRecordTypes[i % std::size(CIT::kRecordTypes)]);
    // The city moves on only after each type has had it: record 25 gets type 5 and city 2.
    // Indexing by i itself could tie certain cities to certain types.
    b.set_text(CIT::CITY, cities[static_cast<std::size_t>(i / 10) % cities.size()]);
    b.set_text(CIT::COUNTRY, "XXX");
    b.set_text(CIT::BASE_DESC, "Place " + std::to_string(i));
    b.set_text(CIT::RATING, "ABC");
    b.set_text(CIT::DESC1, "Record " + std::to_string(i) + " of the large guide");
    ++i;
    return true;
  });
  file.close();
  std::fprintf(stderr, "  built in %.1f s\n",
               std::chrono::duration<double>(Clock::now() - start).count());
  return rc;
}

}  // namespace

int time_airport_list(const fs::path& base, int runs) {
  const fs::path shipped = base / "zt-browse-bench-guide-shipped";
  const fs::path large = base / ("zt-browse-bench-guide-" + std::to_string(kLargeFile));
  if (build_shipped(shipped) != 0 || build_large(large) != 0) {
    std::fprintf(stderr, "cannot build the CITY.DAT files for the airport list\n");
    return 1;
  }
  using namespace key;
  // The opening has to stay first: less_opening() subtracts the median of entry 0 from all the
  // others.
  const std::vector<Operation> ops = {
      {"open CITY_AIRPORT", [](HeadlessConsole&) {}},
      {"locator search",
       [](HeadlessConsole& c) {
         c.type("Bost");
         // This lets the locator's typing pause run out on the fake clock, so that the search
         // falls inside the timed run.
         c.pause(60);
       }},
      {"PgDn", [](HeadlessConsole& c) { c.keys({kPgDn}); }},
      {"Ctrl-PgDn", [](HeadlessConsole& c) { c.keys({kCtrlPgDn}); }},
  };
  std::int64_t shipped_records = 0, large_records = 0;
  const std::vector<double> small_costs =
      costs_on_file(FileId::CITY, shipped, CITY_AIRPORT, ops, runs, 10, &shipped_records);
  const std::vector<double> large_costs =
      costs_on_file(FileId::CITY, large, CITY_AIRPORT, ops, runs, 10, &large_records);
  // An empty vector is how costs_on_file() reports a file that did not open; the table below
  // indexes both vectors by operation.
  if (small_costs.empty() || large_costs.empty()) {
    std::fprintf(stderr, "cannot open the CITY.DAT files for the airport list\n");
    return 1;
  }

  std::printf("\nCITY_AIRPORT, headless, median of %d runs, microseconds\n", runs);
  std::printf("%-24s%14s%14s%10s\n", "operation", "shipped", "1,000,000", "ratio");
  std::printf("%-24s%14lld%14lld\n", "(records in CITY.DAT)",
              static_cast<long long>(shipped_records), static_cast<long long>(large_records));
  // Costs are clamped at zero, so the floor of 0.001 keeps the ratio finite: 0.0 against 2.0
  // prints 2000.00x.
  for (std::size_t i = 0; i < ops.size(); ++i)
    std::printf("%-24s%14.1f%14.1f%9.2fx\n", ops[i].name, small_costs[i], large_costs[i],
                large_costs[i] / std::max(small_costs[i], 0.001));
  std::printf(
      "(an operation is its run less the opening run; goal: each under 1000, the 1,000,000-record "
      "figure within 1.5x of the shipped one)\n");
  return 0;
}

}  // namespace zt::bench
