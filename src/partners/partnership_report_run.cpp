// FF_X_RPT: the partnership cross-reference printed from X_REF.DAT.
#include "partners/partners.h"
#include "partners/partnership_report.h"
#include "engines/report_records.h"

namespace zt {

void FF_X_RPT() {
  run_report_on_file(kPartnershipReport);
}

}  // namespace zt
