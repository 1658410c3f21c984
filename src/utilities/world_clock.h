// The world clock: the time in twelve cities of the world at this moment, each told by its own
// zone of the system's time-zone database, so that daylight saving and half-hour zones are right
// in every season, whatever zone the machine's clock is set to.
#pragma once

#include <string>
#include <string_view>

#include "services/time/clock.h"

namespace zt {

struct ViewSpec;

// The clock; F2 opens the daylight-saving clock over it. Redraws itself as the minute changes.
void TIME_ZONE();
// The same clock under the heading "Daylight Savings Time"; called only from TIME_ZONE.
void DS_TIME_ZONE();

// What a city's cell shows: its time in `zone` at `instant` on the 12-hour clock, 7 characters
// (" 9:05AM"), or "--:--" in that width when the zone cannot be loaded: no time rather than
// a wrong one.
std::string zone_time_text(Instant instant, std::string_view zone);
inline constexpr std::string_view kUnknownZoneTime = "--:--  ";

// Their screens.
extern const ViewSpec kClock, kDaylightClock;

}  // namespace zt
