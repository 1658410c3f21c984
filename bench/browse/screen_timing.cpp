// Times a screen procedure headless, the median of many runs (screen_timing.h).
#include "screen_timing.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>

#include "engines/work_variables.h"
#include "services/records/record_file.h"

namespace zt::bench {

// Sorts its own copy and takes the upper middle of an even count: 1, 2, 3, 4 gives 3. The list
// must not be empty.
double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The keys are queued before the clock starts, so queueing them is not timed. ScriptExhausted is
// the normal end of a run whose script does not leave the screen.
double run_once(Headless& h, void (*procedure)(), const KeyScript& script) {
  script(h.console);
  ACTION = 0;
  const auto start = std::chrono::steady_clock::now();
  try {
    procedure();
  } catch (const ScriptExhausted&) {
  }
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

// Each round runs every operation once, so a slow spell of the machine touches them all alike.
// runs must be at least 1, or median_of() gets an empty list.
std::vector<double> medians(Headless& h, void (*procedure)(), const std::vector<Operation>& ops,
                            int runs, int min_warmups) {
  for (int r = 0; r < std::max(runs / 4, min_warmups); ++r)
    for (const Operation& op : ops) run_once(h, procedure, op.script);
  std::vector<std::vector<double>> samples(ops.size());
  for (int r = 0; r < runs; ++r)
    for (std::size_t i = 0; i < ops.size(); ++i)
      samples[i].push_back(run_once(h, procedure, ops[i].script));
  std::vector<double> result;
  for (auto& s : samples) result.push_back(median_of(s));
  return result;
}

// With an opening of 500, a median of 2500 over 200 presses costs 10 per press. A median below the
// opening counts as 0.
std::vector<double> less_opening(const std::vector<double>& medians,
                                 const std::vector<Operation>& ops) {
  std::vector<double> costs;
  for (std::size_t i = 0; i < ops.size(); ++i)
    costs.push_back(i == 0 ? medians[0]
                           : std::max(medians[i] - medians[0], 0.0) / std::max(ops[i].presses, 1));
  return costs;
}

bool on_tmpfs(const std::filesystem::path& dir) {
  struct statfs info {};
  return ::statfs(dir.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// The file stays open across all runs, so opening it is not in the figures; records is left
// untouched when the open fails.
std::vector<double> costs_on_file(FileId id, const std::filesystem::path& dir, void (*procedure)(),
                                  const std::vector<Operation>& ops, int runs, int min_warmups,
                                  std::int64_t* records) {
  RecordFile& file = data_file(id);
  if (file.open(dir) != 0) return {};
  *records = file.count();
  Headless h;
  const std::vector<double> costs =
      less_opening(medians(h, procedure, ops, runs, min_warmups), ops);
  file.close();
  return costs;
}

}  // namespace zt::bench
