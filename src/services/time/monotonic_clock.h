// Milliseconds on a clock that only moves forward: the time limits of printing and the pace of
// the reports' keyboard check. Injectable, so that tests pass 30 seconds without waiting them.
#pragma once

#include <cstdint>

namespace zt {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::int64_t now_ms() = 0;
};

// The machine's monotonic clock (never set back, unaffected by changes of the date).
MonotonicClock& system_monotonic_clock();

}  // namespace zt
