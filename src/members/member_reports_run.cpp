// The membership and travel-log report procedures: each runs its layout on its data file.
#include "members/member_reports.h"
#include "engines/report_records.h"

namespace zt {

void FF_RPT() {
  run_report_on_file(kMembershipsReport);
}
void LOG_RPT() {
  run_report_on_file(kTravelLogReport);
}

}  // namespace zt
