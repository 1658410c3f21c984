// A monotonic clock for tests that moves on by a fixed step at every reading, so that the
// printing service's 30-second limits pass in a few hundred readings.
#pragma once

#include <cstdint>

#include "services/time/monotonic_clock.h"

namespace zt::test {

class SteppingClock : public MonotonicClock {
 public:
  explicit SteppingClock(std::int64_t step_ms) : step_ms_(step_ms) {}
  std::int64_t now_ms() override { return now_ += step_ms_; }

 private:
  std::int64_t step_ms_;
  std::int64_t now_ = 0;
};

}  // namespace zt::test
