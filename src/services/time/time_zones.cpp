// Zone times through the date library's time-zone support on the system's database.
#include "services/time/time_zones.h"

#include <date/tz.h>

#include <exception>

#include "services/time/day_number.h"

namespace zt {

std::optional<ZoneTime> time_in_zone(Instant instant, std::string_view zone) {
  using std::chrono::milliseconds;
  try {
    // The library reads the database on first use and a zone's rules when the zone is first
    // asked for; it reports a name it does not know, or files it cannot read, by throwing.
    const date::time_zone* tz = date::locate_zone(zone);
    const date::local_time<milliseconds> local = tz->to_local(instant);
    const date::local_days day = date::floor<date::days>(local);
    const std::int64_t since_midnight = (local - day).count();
    static const std::int32_t epoch_day = day_number(1970, 1, 1);
    return ZoneTime{static_cast<std::int32_t>(day.time_since_epoch().count() + epoch_day),
                    static_cast<std::int32_t>(since_midnight / 10 + 1)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace zt
