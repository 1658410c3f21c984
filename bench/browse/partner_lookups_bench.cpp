// CARX, the look-up of car rental partners by partner name, on X_REF.DAT files of 1,000,000
// links with every field filled: one where every fifth link in key order is a car partner, one
// where every ten thousandth is, over 50 airlines, and the sparse one again over 1,000 airlines
// (the look-up merges each airline's run of car links, so that some moves seek once for every
// airline). Each figure is the median of many headless runs, less the opening run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "engines/work_variables.h"
#include "partner_lookups.h"
#include "partners/partners.h"
#include "screen_timing.h"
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

struct LinkFile {
  const char* passing;
  std::int64_t one_in;
  int airlines;
  bool has_goal;
};

int prepare_links(const std::filesystem::path& dir, std::int64_t size, const LinkFile& kind) {
  RecordFile& file = data_file(FileId::X_REF);
  std::filesystem::create_directories(dir);
  if (file.open(dir) == 0) {
    if (file.count() == size) return 0;
    file.close();
  }
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (const int rc = file.create(dir); rc != 0) return rc;
  std::fprintf(stderr, "building %lld links, 1 in %lld a car partner, %d airlines, in %s ...\n",
               static_cast<long long>(size), static_cast<long long>(kind.one_in), kind.airlines,
               dir.c_str());
  const auto start = Clock::now();
  std::int64_t i = 0;
  const int rc = file.add_all([&](RecordBuffer& b) {
    if (i == size) return false;
    const std::int64_t order = scrambled(i, size);
    char partner[32];
    std::snprintf(partner, sizeof partner, "Partner %07lld", static_cast<long long>(order));
    const std::string airline = "Airline " + std::to_string(i % kind.airlines);
    b.clear();
    b.set_text(X_R::PARTNER, partner);
    b.set_text(X_R::AIRLINE, airline);
    b.set_text(X_R::TYPE, order % kind.one_in == 0 ? "C" : std::string(1, "HBAO"[i % 4]));
    b.set_text(X_R::NOTES1, "Earn 500 points a stay or rental; book through " + airline);
    b.set_text(X_R::NOTES2, std::string("Quote the member number; valid to 12/31 for ") + partner);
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
      {"Ctrl-PgDn", [](HeadlessConsole& c) { c.keys({key::kCtrlPgDn}); }},
      {"locator search",
       [](HeadlessConsole& c) {
         c.type("Partner 05");
         c.pause(60);
       }},
  };
  constexpr double kGoalMicroseconds = 1000;
  const LinkFile files[] = {
      {"1 in 5", 5, 50, true},
      {"1 in 10,000", 10'000, 50, true},
      {"1 in 10,000", 10'000, 1'000, false},
  };

  std::vector<std::vector<double>> results;
  Headless h;
  for (const LinkFile& f : files) {
    const auto dir =
        base / ("zt-browse-bench-xref-" + std::to_string(links) + "-1in" +
                std::to_string(f.one_in) + "-" + std::to_string(f.airlines) + "airlines");
    if (const int rc = prepare_links(dir, links, f); rc != 0) {
      std::fprintf(stderr, "cannot prepare %s: error %d %s\n", dir.c_str(), rc,
                   std::string(record_error_text(rc)).c_str());
      return 1;
    }
    results.push_back(less_opening(medians(h, CARX, ops, runs, 2), ops));
    data_file(FileId::X_REF).close();
  }

  std::printf("\nCARX on %lld links, every field filled, headless, median, microseconds\n", links);
  std::printf("%-18s", "links passing");
  for (const LinkFile& f : files) std::printf("%14s", f.passing);
  std::printf("\n%-18s", "airlines");
  for (const LinkFile& f : files) std::printf("%14d", f.airlines);
  std::printf("\n");
  for (std::size_t i = 0; i < ops.size(); ++i) {
    std::printf("%-18s", ops[i].name);
    bool met = true;
    for (std::size_t f = 0; f < std::size(files); ++f) {
      std::printf("%14.1f", results[f][i]);
      if (files[f].has_goal) met = met && results[f][i] < kGoalMicroseconds;
    }
    std::printf("   goal < %.0f over 50 airlines: %s\n", kGoalMicroseconds,
                met ? "met" : "NOT MET");
  }
  std::printf(
      "(a move is its run less the opening run. Where few links pass, the look-up merges each\n"
      " airline's run of car links: the opening, and a move that turns back or jumps far, seek\n"
      " once for every airline, so the last column is no longer under a millisecond; every\n"
      " partner here has a link of its own, so seeking partner by partner would not help)\n");
  return 0;
}

}  // namespace zt::bench
