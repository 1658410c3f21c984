// The task report procedures: each runs its layout on TSKFILE.DAT.
#include "engines/report_records.h"
#include "tasks/task_reports.h"

namespace zt {

void TLR02() {
  run_report_on_file(kManagementReport);
}
void TLR03() {
  run_report_on_file(kTechnicalReport);
}
void TLR_04() {
  run_report_on_file(kWaitingOnReport);
}

}  // namespace zt
