// The phone book's printed lists: the directory listing and the address labels by zip code
// and by name.
#pragma once

#include "engines/report_engine.h"

namespace zt {

// "Phone Book Listing": every entry with its numbers, address and note, in name order.
void PHONE_RPT();
// One five-line address label per entry, in zip-code order and in name order.
void LABELS_ZIP();
void LABEL_NAME();

// Their layouts, for the tests and the benchmark.
extern const ReportSpec kPhoneListingReport;
extern const ReportSpec kLabelsByZipReport;
extern const ReportSpec kLabelsByNameReport;

}  // namespace zt
