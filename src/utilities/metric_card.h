// METRIC_SCRN, the card of approximate standard-to-metric conversions: length, area, mass,
// volume and a temperature scale.
#pragma once

namespace zt {

struct ViewSpec;

// Shows the card until Enter or Esc; other keys beep.
void METRIC_SCRN();

// Its screen.
extern const ViewSpec kMetricCard;

}  // namespace zt
