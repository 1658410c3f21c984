// The date and time of day in a zone of the system's time-zone database (the IANA zones, with
// their daylight-saving rules and every change of them), worked out by the date library from
// the zone files of /usr/share/zoneinfo, whatever zone the machine's own clock is set to.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/time/clock.h"

namespace zt {

struct ZoneTime {
  std::int32_t day;          // day number of the date in the zone
  std::int32_t time_of_day;  // hundredths since midnight plus one, as the clock's
  friend bool operator==(const ZoneTime&, const ZoneTime&) = default;
};

// The time in `zone` (a name such as "Asia/Kolkata") at `instant`; nothing when the zone cannot
// be loaded: an unknown name, or a database that is missing or damaged.
std::optional<ZoneTime> time_in_zone(Instant instant, std::string_view zone);

}  // namespace zt
