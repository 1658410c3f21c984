// The task list's printed reports: management (hours and comments), technical (comments,
// waiting-on lines and notes) and waiting on (the open tasks grouped by whom they wait on).
#pragma once

#include "engines/report_engine.h"

namespace zt {

// "Management Report" and "Technical Report": the tasks in status order, grouped by the
// closed mark, leaving out closed tasks finished on or before the settings' history date.
void TLR02();
void TLR03();
// "Waiting on Report": open tasks that wait on someone, a group for each first waiting-on line.
void TLR_04();

// Their layouts, for the tests.
extern const ReportSpec kManagementReport;
extern const ReportSpec kTechnicalReport;
extern const ReportSpec kWaitingOnReport;

}  // namespace zt
