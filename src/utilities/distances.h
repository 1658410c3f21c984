// The two distance lists over MILEAGE.DAT: by city names (also the travel log's city-pair
// look-up) and by airport abbreviations. Each line shows the air miles, the kilometres and an
// estimated flight time; "From:" and "To:" above the list reposition it.
#pragma once

namespace zt {

struct BrowseSpec;

// City pairs by MIL:CITY_KEY. With ACTION 4 on entry, Enter picks the highlighted pair.
void CITY_DIS();
// City pairs by the unique MIL:ABBR_KEY.
void ABBREV_DIS();

// Their screens.
extern const BrowseSpec kCityDistances, kAbbrDistances;

}  // namespace zt
