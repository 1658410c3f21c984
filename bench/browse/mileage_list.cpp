// The Mileage File's figures. Opening is the median of runs of MILEAGE_TAB that only open it (the
// count of the pairs included); a key's cost is the median of runs that press it many times,
// less the opening, divided by the presses, so that the opening's spread does not drown a key
// that costs a fraction of it.
#include "mileage_list.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "master/master.h"
#include "screen_timing.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"

namespace zt::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kShippedPairs = 204'756;
constexpr std::int64_t kLargeFile = 2'000'000;
constexpr int kPresses = 200;

// The count of a file that is there, or -1.
std::int64_t pairs_in(const fs::path& dir) {
  RecordFile& file = data_file(FileId::MILEAGE);
  if (!fs::exists(dir / "MILEAGE.DAT") || file.open(dir) != 0) return -1;
  const std::int64_t pairs = file.count();
  file.close();
  return pairs;
}

int build_shipped(const fs::path& dir) {
  if (pairs_in(dir) == kShippedPairs) return 0;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::fprintf(stderr, "building the shipped MILEAGE.DAT in %s ...\n", dir.c_str());
  const std::string command = std::string("'") + ZT_MASTER_LOADER + "' '" + ZT_MASTER_SEEDS +
                              "' '" + dir.string() + "' > /dev/null";
  return std::system(command.c_str()) == 0 ? 0 : -1;
}

// Three capital letters for n (0 .. 17,575).
std::string code(std::int64_t n) {
  std::string text(3, 'A');
  for (int i = 2; i >= 0; --i, n /= 26)
    text[static_cast<std::size_t>(i)] += static_cast<char>(n % 26);
  return text;
}

// Laid out as zorvante-master lays out the shipped file: the pairs of one airport together, its
// destinations in the order of their abbreviations, which is not the order of their cities. So
// a page of the list reads its records from one stretch of the file, in an order of its own.
// Airport a (0 .. 1,999) flies to the 1,000 airports d; the city of d is not in d's order.
int build_large(const fs::path& dir) {
  if (pairs_in(dir) == kLargeFile) return 0;
  fs::remove_all(dir);
  fs::create_directories(dir);
  RecordFile& file = data_file(FileId::MILEAGE);
  if (const int rc = file.create(dir); rc != 0) return rc;
  std::fprintf(stderr, "building a MILEAGE.DAT of %lld pairs in %s ...\n",
               static_cast<long long>(kLargeFile), dir.c_str());
  const auto start = Clock::now();
  std::int64_t n = 0;
  const int rc = file.add_all([&](RecordBuffer& b) {
    if (n == kLargeFile) return false;
    const std::int64_t from = n / 1000, to = n % 1000;
    ++n;
    b.clear();
    b.set_text(MIL::FROM_CITY, "CITY " + code((from * 7919) % 2000));
    b.set_text(MIL::FROM_STATE, "ST");
    b.set_text(MIL::FROM_COUNTRY, "USA");
    b.set_text(MIL::FROM_ABBR, code(from));
    b.set_text(MIL::TO_CITY, "TOWN " + code((to * 7919) % 1000));
    b.set_text(MIL::TO_STATE, "ST");
    b.set_text(MIL::TO_COUNTRY, "USA");
    b.set_text(MIL::TO_ABBR, code(to));
    b.set_scaled(MIL::MILES, (from * 31 + to * 17) % 12'000);
    return true;
  });
  file.close();
  std::fprintf(stderr, "  built in %.1f s\n",
               std::chrono::duration<double>(Clock::now() - start).count());
  return rc;
}

}  // namespace

int time_mileage_list(const fs::path& base, int runs) {
  const fs::path shipped = base / "zt-mileage-bench-shipped";
  const fs::path large = base / ("zt-mileage-bench-" + std::to_string(kLargeFile));
  if (build_shipped(shipped) != 0 || build_large(large) != 0) {
    std::fprintf(stderr, "cannot build the MILEAGE.DAT files for the Mileage File\n");
    return 1;
  }
  using namespace key;
  const std::vector<Operation> ops = {
      {"open MILEAGE_TAB", [](HeadlessConsole&) {}},
      {"PgDn",
       [](HeadlessConsole& c) {
         for (int i = 0; i < kPresses; ++i) c.keys({kPgDn});
       },
       kPresses},
      {"Ctrl-PgDn",
       [](HeadlessConsole& c) {
         for (int i = 0; i < kPresses; ++i) c.keys({kCtrlPgDn});
       },
       kPresses},
  };
  // Every run counts the whole file as it opens: fewer runs than the other lists.
  const int mileage_runs = std::max(runs / 4, 10);
  std::int64_t shipped_records = 0, large_records = 0;
  const std::vector<double> small_costs =
      costs_on_file(FileId::MILEAGE, shipped, MILEAGE_TAB, ops, mileage_runs, 5, &shipped_records);
  const std::vector<double> large_costs =
      costs_on_file(FileId::MILEAGE, large, MILEAGE_TAB, ops, mileage_runs, 5, &large_records);
  if (small_costs.empty() || large_costs.empty()) {
    std::fprintf(stderr, "cannot open the MILEAGE.DAT files for the Mileage File\n");
    return 1;
  }

  std::printf("\nMILEAGE_TAB, headless, median of %d runs, microseconds\n", mileage_runs);
  std::printf("%-24s%14s%14s%10s\n", "operation", "shipped", "2,000,000", "ratio");
  std::printf("%-24s%14lld%14lld\n", "(pairs in MILEAGE.DAT)",
              static_cast<long long>(shipped_records), static_cast<long long>(large_records));
  for (std::size_t i = 0; i < ops.size(); ++i)
    std::printf("%-24s%14.1f%14.1f%9.2fx\n", ops[i].name, small_costs[i], large_costs[i],
                large_costs[i] / std::max(small_costs[i], 0.001));
  std::printf(
      "(the opening counts the pairs; goal: under 50000 at 2,000,000. A key is %d presses less "
      "the opening, per press; goal: each under 1000, the 2,000,000-pair figure within 1.5x of "
      "the shipped one)\n",
      kPresses);
  return 0;
}

}  // namespace zt::bench
