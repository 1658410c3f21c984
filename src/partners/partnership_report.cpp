// FF_X_RPT's layout as band tables: every link by airline, type letter and partner, with its
// first notes line. Printed lines end LF CR; the last heading line ends CR LF CR, and each
// link's block ends CR LF LF CR, which leaves the blank line between links. The second notes
// line is not printed.
#include "partners/partnership_report.h"

#include "data/x_ref_layout.h"

namespace zt {
namespace {

// Header: printed lines 1, 2, (3 empty from the LF LF), 4, 5, 6.
constexpr BandLine kHeaderLines[] = {
    {68, "\n\r"}, {0, "\n\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\r\n\r"}};
// clang-format off
constexpr BandField kHeader[] = {
    // band line, col  content
    time_of_printing(1, 4),
    text(1, 33, "ZORVAN-TELI"),
    date_of_printing(1, 59),
    text(2, 24, "FREQUENT FLIER CLUB CROSS-REF"),
    text(3, 4, "Airline              Partner              Partner"),  // printed line 4
    text(4, 4, "Name                 Name                 Type"),     // printed line 5
    text(5, 4, "-----------          -----------          -"),        // printed line 6
};

constexpr BandLine kDetailLines[] = {{46, "\n\r"}, {63, "\r\n\n\r"}};
constexpr BandField kDetail[] = {
    // line col  source        width
    field(1,  4, X_R::AIRLINE, 20),
    field(1, 25, X_R::PARTNER, 20),
    field(1, 46, X_R::TYPE,     1),
    field(2,  4, X_R::NOTES1,  60),
};
// clang-format on

}  // namespace

const ReportSpec kPartnershipReport{
    .key = X_R::AIR_KEY,
    .names_device = true,
    .header = {kHeaderLines, kHeader},
    .detail = {kDetailLines, kDetail},
};

}  // namespace zt
