// METRIC_SCRN, the card of approximate standard-to-metric conversions: length, area, mass,
// volume and a temperature scale.
#pragma once

namespace zt {

// Shows the card until Enter or Esc; other keys beep.
void METRIC_SCRN();

}  // namespace zt
