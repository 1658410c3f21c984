// The layout of the printed partnership cross-reference, for its procedure and the tests.
#pragma once

#include "engines/report_engine.h"

namespace zt {

extern const ReportSpec kPartnershipReport;

}  // namespace zt
