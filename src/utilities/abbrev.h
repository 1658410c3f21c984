// The airport look-up by three-letter abbreviation over the airport records of CITY.DAT.
#pragma once

namespace zt {

// One airport a page, in abbreviation order; typing an abbreviation finds it.
void ABBREV();

}  // namespace zt
