// What the phone book's maintenance list costs on a large PHONE.DAT, headless: opening it, Down
// on the last line, PgDn, Ctrl-PgDn and a locator search, each the median of many runs, for a
// book of 10,000 and of 1,000,000 entries, and the ratio between the two sizes. Then the same
// list in a real terminal (a pseudo-terminal) with the real clock: the time from a key to the
// last byte written for it. Last, the travel guide's airport list on the shipped CITY.DAT and on
// one of 1,000,000 records (airport_list.h), and the Mileage File of the Factory Menu on the
// shipped MILEAGE.DAT and on one of 2,000,000 pairs (mileage_list.h).
//
//   browse_bench [--sizes 10000,1000000] [--runs 200] [--terminal-runs 50] [--dir DIR]
//                [--partner-links 1000000] [--only partners|guide|mileage]
//
// A last section times the rent-a-car look-up's filter on large cross-references
// (partner_lookups.h).
//
// The books are built once per size in DIR/zt-browse-bench-SIZE, every field of every entry
// filled, and reused while they hold the right number of entries. DIR is an ordinary folder
// (the build tree's bench-data unless --dir says otherwise), where the files are as they are for
// a user; a tmpfs folder is named as such beside the figures.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "airport_list.h"
#include "data/layouts.h"
#include "engines/work_variables.h"
#include "mileage_list.h"
#include "partner_lookups.h"
#include "phone/phone.h"
#include "screen_timing.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"
#include "terminal_timing.h"

namespace {

using namespace zt;
using Clock = std::chrono::steady_clock;

// A name for entry i, in an order unrelated to i so that the adds land all over the key.
std::string name_of(std::int64_t i, std::int64_t size) {
  const std::int64_t scrambled = (i * 7919 + 104729) % size;
  char text[32];
  std::snprintf(text, sizeof text, "Person %07lld", static_cast<long long>(scrambled));
  return text;
}

int prepare_book(const std::filesystem::path& dir, std::int64_t size) {
  RecordFile& file = data_file(FileId::PHONE);
  std::filesystem::create_directories(dir);
  if (file.open(dir) == 0) {
    if (file.count() == size) return 0;
    file.close();
  }
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (const int rc = file.create(dir); rc != 0) return rc;
  std::fprintf(stderr, "building a book of %lld entries in %s ...\n", static_cast<long long>(size),
               dir.c_str());
  const auto start = Clock::now();
  std::int64_t i = 0;
  // Every field a user fills, each to most of its width.
  const int rc = file.add_all([&](RecordBuffer& b) {
    if (i == size) return false;
    const std::string n = std::to_string(100000 + i % 900000);
    b.clear();
    b.set_text(PHO::NAME, name_of(i, size) + ", Given Names");
    b.set_text(PHO::PHONE, "(617) 555-" + n.substr(2));
    b.set_text(PHO::PHONE_D1, "Office");
    b.set_text(PHO::PHONE1, "(617) 555-0" + n.substr(3));
    b.set_text(PHO::PHONE_D2, "Mobile");
    b.set_text(PHO::PHONE2, "(857) 555-1" + n.substr(3));
    b.set_text(PHO::PHONE_D3, "Fax");
    b.set_text(PHO::PHONE3, "(617) 555-2" + n.substr(3));
    b.set_text(PHO::NOTE, "Met at the spring fair; prefers a call before noon, ref " + n);
    b.set_text(PHO::ADDRESS1, n + " Commonwealth Avenue");
    b.set_text(PHO::ADDRESS2, "Suite " + n.substr(3) + ", Floor 12");
    b.set_text(PHO::CITY, "Springfield Centre");
    b.set_text(PHO::STATE, "MA");
    b.set_text(PHO::COUNTRY, "USA");
    b.set_text(PHO::ZIP, "0" + n.substr(2) + "-1234");
    ++i;
    return true;
  });
  std::fprintf(stderr, "  built in %.1f s\n",
               std::chrono::duration<double>(Clock::now() - start).count());
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int64_t> sizes = {10'000, 1'000'000};
  int runs = 200;
  int terminal_runs = 50;
  long long partner_links = 1'000'000;
  std::string only;  // "partners": that section alone
  std::filesystem::path base = ZT_BENCH_DATA_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--partner-links") partner_links = std::max(1000LL, std::atoll(argv[i + 1]));
    if (option == "--only") only = argv[i + 1];
    if (option == "--sizes") {
      sizes.clear();
      std::string list = argv[i + 1];
      for (std::size_t at = 0; at < list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        sizes.push_back(std::atoll(list.substr(at, comma - at).c_str()));
        at = comma + 1;
      }
    } else if (option == "--runs") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--terminal-runs") {
      terminal_runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--dir") {
      base = argv[i + 1];
    }
  }

  std::filesystem::create_directories(base);
  std::printf("files in %s%s\n\n", base.c_str(),
              zt::bench::on_tmpfs(base) ? " (tmpfs: memory, not an ordinary folder)" : "");
  std::fflush(stdout);
  if (only == "partners") return zt::bench::time_partner_lookups(base, partner_links, runs);
  if (only == "guide") return zt::bench::time_airport_list(base, runs);
  if (only == "mileage") return zt::bench::time_mileage_list(base, runs);

  using namespace zt::key;
  // The opening alone, then each move after the opening; a move's cost is the difference.
  const std::vector<zt::bench::Operation> ops = {
      {"open PHONE_MAINT", [](HeadlessConsole&) {}},
      {"Down on the last line",
       [](HeadlessConsole& c) {
         c.keys({kEnd, kDown});
       }},
      {"PgDn", [](HeadlessConsole& c) { c.keys({kPgDn}); }},
      {"Ctrl-PgDn", [](HeadlessConsole& c) { c.keys({kCtrlPgDn}); }},
      {"locator search",
       [](HeadlessConsole& c) {
         c.type("Person 05");
         c.pause(60);
       }},
  };

  std::vector<std::vector<double>> results;
  std::vector<std::vector<zt::bench::KeyTiming>> in_terminal;
  zt::bench::Headless h;
  for (std::int64_t size : sizes) {
    const auto dir = base / ("zt-browse-bench-" + std::to_string(size));
    if (const int rc = prepare_book(dir, size); rc != 0) {
      std::fprintf(stderr, "cannot prepare %s: error %d %s\n", dir.c_str(), rc,
                   std::string(record_error_text(rc)).c_str());
      return 1;
    }
    results.push_back(zt::bench::medians(h, PHONE_MAINT, ops, runs, 10));
    data_file(FileId::PHONE).close();
    try {
      in_terminal.push_back(zt::bench::time_keys_in_terminal(dir, terminal_runs));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cannot time the list in a terminal: %s\n", e.what());
      return 1;
    }
  }

  std::printf("PHONE_MAINT, headless, median of %d runs, microseconds\n", runs);
  std::printf("%-24s", "operation");
  for (std::int64_t size : sizes) std::printf("%14lld", static_cast<long long>(size));
  if (sizes.size() > 1) std::printf("%10s", "ratio");
  std::printf("\n");
  for (std::size_t i = 0; i < ops.size(); ++i) {
    std::printf("%-24s", ops[i].name);
    std::vector<double> costs;
    for (const auto& r : results) costs.push_back(zt::bench::less_opening(r, ops)[i]);
    for (double c : costs) std::printf("%14.1f", c);
    if (costs.size() > 1) std::printf("%9.2fx", costs.back() / std::max(costs.front(), 0.001));
    std::printf("\n");
  }
  std::printf(
      "(a move is its run less the opening run; goal: each under 1000, ratio within 1.5x)\n");

  std::printf(
      "\nPHONE_MAINT in a terminal, real clock, key to the last byte written, %d runs, "
      "milliseconds (median / worst)\n",
      terminal_runs);
  std::printf("%-24s", "key");
  for (std::int64_t size : sizes) std::printf("%20lld", static_cast<long long>(size));
  std::printf("\n");
  for (std::size_t k = 0; k < in_terminal.front().size(); ++k) {
    std::printf("%-24s", in_terminal.front()[k].key.c_str());
    for (const auto& timings : in_terminal)
      std::printf("%11.2f /%7.2f", timings[k].median_ms, timings[k].worst_ms);
    std::printf("\n");
  }
  std::printf("(goal: PgDn under 5 ms; every list key well under the half-second typing pause)\n");
  if (const int rc = zt::bench::time_airport_list(base, runs); rc != 0) return rc;
  if (const int rc = zt::bench::time_mileage_list(base, runs); rc != 0) return rc;
  return zt::bench::time_partner_lookups(base, partner_links, runs);
}
