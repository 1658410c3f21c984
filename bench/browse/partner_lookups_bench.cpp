// CARX, the look-up of car rental partners by partner name, on X_REF.DAT files of 1,000,000
// links: one where every fifth link in key order is a car partner, one where every ten
// thousandth is. The filter reads past every link that fails it, so a move costs in proportion
// to the links it skips; the figures show how much. Each is the median of many headless runs,
// less the opening run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "partner_lookups.h"
#include "partners/partners.h"
#include "screen_timing.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"

namespace zt::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Link i's partner, in an order unrelated to i, and whether it passes: every `one_in`th partner
// of the key order is a car partner, the others are hotels, cards, airlines and others.
std::int64_t scrambled(std::int64_t i, std::int64_t size) {
  return (i * 7919 + 104729) % size;
}

int prepare_links(const std::filesystem::path& dir, std::int64_t size, std::int64_t one_in) {
  RecordFile& file = data_file(FileId::X_REF);
  std::filesystem::create_directories(dir);
  if (file.open(dir) == 0) {
    if (file.count() == size) return 0;
    file.close();
  }
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (const int rc = file.create(dir); rc != 0) return rc;
  std::fprintf(stderr, "building %lld links, 1 in %lld a car partner, in %s ...\n",
               static_cast<long long>(size), static_cast<long long>(one_in), dir.c_str());
  const auto start = Clock::now();
  std::int64_t i = 0;
  const int rc = file.add_all([&](RecordBuffer& b) {
    if (i == size) return false;
    const std::int64_t order = scrambled(i, size);
    char partner[32];
    std::snprintf(partner, sizeof partner, "Partner %07lld", static_cast<long long>(order));
    b.clear();
    b.set_text(X_R::PARTNER, partner);
    b.set_text(X_R::AIRLINE, "Airline " + std::to_string(i % 50));
    b.set_text(X_R::TYPE, order % one_in == 0 ? "C" : std::string(1, "HBAO"[i % 4]));
    ++i;
    return true;
  });
  std::fprintf(stderr, "  built in %.1f s\n",
               std::chrono::duration<double>(Clock::now() - start).count());
  return rc;
}

}  // namespace

int time_partner_lookups(const std::filesystem::path& base, long long links, int runs) {
  const std::vector<Operation> ops = {
      {"open CARX", [](HeadlessConsole&) {}},
      {"PgDn", [](HeadlessConsole& c) { c.keys({key::kPgDn}); }},
      {"locator search",
       [](HeadlessConsole& c) {
         c.type("Partner 05");
         c.pause(60);
       }},
  };
  struct Density {
    std::int64_t one_in;
    int runs;  // the sparse file's moves read so much that fewer runs tell as much
  };
  const Density densities[] = {{5, runs}, {10'000, std::max(runs / 20, 5)}};

  std::vector<std::vector<double>> results;
  Headless h;
  for (const Density& d : densities) {
    const auto dir = base / ("zt-browse-bench-xref-" + std::to_string(links) + "-1in" +
                             std::to_string(d.one_in));
    if (const int rc = prepare_links(dir, links, d.one_in); rc != 0) {
      std::fprintf(stderr, "cannot prepare %s: error %d %s\n", dir.c_str(), rc,
                   std::string(record_error_text(rc)).c_str());
      return 1;
    }
    results.push_back(medians(h, CARX, ops, d.runs, 2));
    data_file(FileId::X_REF).close();
  }

  std::printf("\nCARX on %lld links, headless, median, microseconds\n", links);
  std::printf("%-24s%14s%14s\n", "operation", "1 in 5", "1 in 10,000");
  for (std::size_t i = 0; i < ops.size(); ++i) {
    std::printf("%-24s", ops[i].name);
    for (const auto& r : results) std::printf("%14.1f", less_opening(r, ops)[i]);
    std::printf("\n");
  }
  // A page of 16 passing links read through the sparse file skips about 16 x 10,000 links.
  const double pgdn_sparse = less_opening(results[1], ops)[1];
  std::printf(
      "(a move is its run less the opening run; goal: PgDn and the search under 1000 at "
      "1 in 5; at 1 in 10,000 a page skips about 160,000 links: %.2f microseconds each)\n",
      pgdn_sparse / 160'000.0);
  return 0;
}

}  // namespace zt::bench
