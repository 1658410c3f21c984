// The phone book report procedures: each runs its layout on its data file.
#include "phone/phone_reports.h"
#include "engines/report_records.h"

namespace zt {

void PHONE_RPT() {
  run_report_on_file(kPhoneListingReport);
}
void LABELS_ZIP() {
  run_report_on_file(kLabelsByZipReport);
}
void LABEL_NAME() {
  run_report_on_file(kLabelsByNameReport);
}

}  // namespace zt
