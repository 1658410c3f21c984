// Times a screen procedure headless: its keys queued on a headless console with a fake clock,
// the procedure run until the script is used up, and the median of many such runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "data/field_ref.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"

namespace zt::bench {

// The screen the procedures draw on while they are timed.
struct Headless {
  FakeClock clock{1, 3'600'001};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
  Headless() { install_screen(&screen); }
  ~Headless() { install_screen(nullptr); }
};

using KeyScript = std::function<void(HeadlessConsole&)>;

struct Operation {
  const char* name;
  KeyScript script;
  int presses = 1;  // how many times the script presses the key it times
};

double median_of(std::vector<double> values);

// Microseconds of one run of `procedure` with `script` queued, up to the wait after it.
double run_once(Headless& h, void (*procedure)(), const KeyScript& script);

// The median microseconds of each operation over `runs` rounds, after warm-up rounds (a quarter
// of the runs, at least `min_warmups`) so that the first file measured is not the cold one.
std::vector<double> medians(Headless& h, void (*procedure)(), const std::vector<Operation>& ops,
                            int runs, int min_warmups);

// What each operation costs when ops[0] only opens the screen: the opening as it is, every other
// operation less the opening, per press.
std::vector<double> less_opening(const std::vector<double>& medians,
                                 const std::vector<Operation>& ops);

// Whether `dir` lies on a tmpfs (memory) rather than a disk: figures there are not a user's.
bool on_tmpfs(const std::filesystem::path& dir);

// The costs of `ops` (ops[0] the opening) on the file of `id` in `dir`, with the number of its
// records in `records`; empty when the file cannot be opened.
std::vector<double> costs_on_file(FileId id, const std::filesystem::path& dir, void (*procedure)(),
                                  const std::vector<Operation>& ops, int runs, int min_warmups,
                                  std::int64_t* records);

}  // namespace zt::bench
