// The phone book's reports as band tables: the directory listing (a header once, five lines
// per entry) and the labels (five lines per label, one across, no page breaks).
#include "phone/phone_reports.h"

#include "data/phone_layout.h"

namespace zt {
namespace {

// Every line of these bands ends with a line feed alone.
constexpr BandLine kFiveLines[] = {{0, "\n"}, {0, "\n"}, {0, "\n"}, {0, "\n"}, {0, "\n"}};

constexpr BandField kListingHeader[] = {
    // line col  content
    time_of_printing(1, 4),
    text(1, 29, "ZORVAN-TELI"),
    date_of_printing(1, 54),
    text(2, 27, "PHONE DIRECTORY"),
    text(4, 4, "Name                                          Phone"),
    text(5, 4, "------------------------------"),
    text(5, 50, "--------------"),
};

constexpr BandField kListingDetail[] = {
    // line col  source          width
    field(1, 4, PHO::NAME, 30),     field(1, 50, PHO::PHONE, 14),  field(2, 4, PHO::ADDRESS1, 30),
    field(2, 41, PHO::PHONE_D1, 8), field(2, 50, PHO::PHONE1, 14), field(3, 4, PHO::ADDRESS2, 30),
    field(3, 41, PHO::PHONE_D2, 8), field(3, 50, PHO::PHONE2, 14), field(4, 4, PHO::CITY, 19),
    field(4, 24, PHO::STATE, 2),    field(4, 27, PHO::ZIP, 10),    field(4, 41, PHO::PHONE_D3, 8),
    field(4, 50, PHO::PHONE3, 14),  field(5, 4, PHO::NOTE, 60),
};

constexpr BandField kLabel[] = {
    // line col  source          width
    field(1, 3, PHO::NAME, 30), field(2, 3, PHO::ADDRESS1, 30), field(3, 3, PHO::ADDRESS2, 30),
    field(4, 3, PHO::CITY, 19), field(4, 23, PHO::STATE, 2),    field(4, 27, PHO::ZIP, 10),
    // line 5 stays blank: the gap to the next label
};

}  // namespace

const ReportSpec kPhoneListingReport{
    .key = PHO::NAME_KEY,
    .header = {kFiveLines, kListingHeader},
    .detail = {kFiveLines, kListingDetail},
};

// The labels have no header: their header band is a carriage return.
const ReportSpec kLabelsByZipReport{
    .key = PHO::ZIP_KEY,
    .header = kCarriageReturnBand,
    .detail = {kFiveLines, kLabel},
};

const ReportSpec kLabelsByNameReport{
    .key = PHO::NAME_KEY,
    .header = kCarriageReturnBand,
    .detail = {kFiveLines, kLabel},
};

}  // namespace zt
