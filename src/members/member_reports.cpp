// The membership and travel-log listings as band tables. Their printed lines end LF CR; a
// band's last line ends as its table says, and an LF LF inside a band leaves a line empty.
#include "members/member_reports.h"

#include "data/ffclubs_layout.h"
#include "data/log_layout.h"

namespace zt {
namespace {

// Header: printed lines 1, 2, (3 empty from the LF LF), 4, 5, 6.
constexpr BandLine kMembershipsHeaderLines[] = {
    {74, "\n\r"}, {0, "\n\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {74, "\r\n\r"}};
constexpr BandField kMembershipsHeader[] = {
    // band line, col  content
    time_of_printing(1, 2),
    text(1, 35, "ZORVAN-TELI"),
    date_of_printing(1, 65),
    text(2, 29, "FREQUENT FLIER MEMBERSHIPS"),
    text(3, 24, "Membership"),  // printed line 4
    text(3, 68, "Point"),
    text(4, 2, "Program"),  // printed line 5
    text(4, 24, "Number"),
    text(4, 51, "Phone"),
    text(4, 68, "Balance"),
    text(5, 2, "--------------------"),  // printed line 6
    text(5, 24, "-----------------------"),
    text(5, 51, "--------------"),
    text(5, 68, "-------"),
};

constexpr BandLine kMembershipsDetailLines[] = {
    {76, "\n\r"}, {64, "\n\r"}, {31, "\n\r"}, {36, "\r\n\n\r"}};
constexpr BandField kMembershipsDetail[] = {
    // line col  source           width
    field(1, 2, FFC::DESC, 20),       field(1, 24, FFC::MEMBER_NO, 23),
    field(1, 51, FFC::RES_PHONE, 14), field(1, 68, FFC::BALANCE, 9, "Z,ZZZ,ZZ0"),
    field(2, 2, FFC::ADDRESS1, 30),   field(2, 51, FFC::ACCT_PHONE, 14),
    field(3, 2, FFC::ADDRESS2, 30),   field(4, 2, FFC::CITY, 19),
    field(4, 24, FFC::STATE, 2),      field(4, 27, FFC::ZIP, 10),
};

constexpr BandLine kTravelLogHeaderLines[] = {
    {69, "\n\r"}, {0, "\n\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {69, "\r\n\r"}};
constexpr BandField kTravelLogHeader[] = {
    // band line, col  content
    time_of_printing(1, 4),     text(1, 34, "ZORVAN-TELI"),
    date_of_printing(1, 60),    text(2, 31, "TRAVEL LOG REPORT"),
    text(3, 14, "Airline"),                          // printed line 4
    text(3, 42, "From/To"),     text(4, 4, "Date"),  // printed line 5
    text(4, 14, "Name"),        text(4, 27, "Flight"),
    text(4, 35, "Class"),       text(4, 42, "Cities"),
    text(4, 64, "Miles"),       text(5, 4, "--------"),  // printed line 6
    text(5, 14, "-----------"), text(5, 27, "------"),
    text(5, 35, "-----"),       text(5, 42, "--------------------"),
    text(5, 64, "------"),
};

constexpr BandLine kTravelLogDetailLines[] = {{69, "\n\r"}, {60, "\r\n\r"}};
constexpr BandField kTravelLogDetail[] = {
    // line col  source           width
    field(1, 4, LOG::DATE, 8, "m/dd/yy"), field(1, 14, LOG::AIRLINE, 20),
    field(1, 35, LOG::FLIGHT, 4),         field(1, 40, LOG::CLASS, 1),
    field(1, 42, LOG::FROM_CITY, 19),     field(1, 64, LOG::MILES, 6, "ZZ,ZZ0"),
    field(2, 42, LOG::TO_CITY, 19),
};

}  // namespace

const ReportSpec kMembershipsReport{
    .key = FFC::DESC_KEY,
    .names_device = true,
    .header = {kMembershipsHeaderLines, kMembershipsHeader},
    .detail = {kMembershipsDetailLines, kMembershipsDetail},
};

const ReportSpec kTravelLogReport{
    .key = LOG::DATE_KEY,
    .names_device = true,
    .header = {kTravelLogHeaderLines, kTravelLogHeader},
    .detail = {kTravelLogDetailLines, kTravelLogDetail},
};

}  // namespace zt
