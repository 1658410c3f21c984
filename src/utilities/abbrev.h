// The airport look-up by three-letter abbreviation over the airport records of CITY.DAT.
#pragma once

namespace zt {

struct BrowseSpec;

// One airport a page, in abbreviation order; typing an abbreviation finds it.
void ABBREV();

// Its screen.
extern const BrowseSpec kAirportAbbreviations;

}  // namespace zt
