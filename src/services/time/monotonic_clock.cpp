// The machine's monotonic clock.
#include "services/time/monotonic_clock.h"

#include <time.h>

namespace zt {
namespace {

class SystemMonotonicClock : public MonotonicClock {
 public:
  std::int64_t now_ms() override {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened to 64 bits before scaling; nanoseconds are cut, not rounded: 2 s and 1,999,999 ns
    // give 2001.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  }
};

}  // namespace

MonotonicClock& system_monotonic_clock() {
  // Built on the first call, then shared by all callers.
  static SystemMonotonicClock clock;
  return clock;
}

}  // namespace zt
