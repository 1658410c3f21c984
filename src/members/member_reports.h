// The membership and travel-log listings of the reports menu.
#pragma once

#include "engines/report_engine.h"

namespace zt {

// Every programme membership with its address, telephones and point balance, by name.
void FF_RPT();
// Every logged flight, oldest first.
void LOG_RPT();

// Their layouts, for the tests.
extern const ReportSpec kMembershipsReport;
extern const ReportSpec kTravelLogReport;

}  // namespace zt
