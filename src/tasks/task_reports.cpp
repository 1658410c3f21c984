// The task reports as band tables with their selections and control breaks. Every printed
// line ends LF CR, as in the other listings; the group footers, the closing band and the page
// footer are a carriage return alone, so nothing shows at a break or at the end.
#include "tasks/task_reports.h"

#include "data/tskfile_layout.h"
#include "services/screen/screen.h"
#include "tasks/task_filters.h"

namespace zt {
namespace {

// clang-format off
constexpr BandLine kTwoLines[]      = {{0, "\n\r"}, {0, "\n\r"}};
// The number of entries is the height of the band, and the fields laid on it name their line from
// 1. A band therefore needs at least as many entries as the highest line its fields use; entries
// beyond that print as blank lines, like the third one under each report's header.
constexpr BandLine kThreeLines[]    = {{0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}};
constexpr BandLine kFourLines[]     = {{0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}};
constexpr BandLine kFiveLines[]     = {{0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}};
constexpr BandLine kThirteenLines[] = {{0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"},
                                       {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"},
                                       {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}};
// clang-format on

TaskMarks marks_of(ReportData& data) {
  // Only the first waiting-on line is handed over, so a task with text in WAITING_ON2 alone does
  // not count as waiting.
  return {.done = data.text(TSK::DONE),
          .completed = data.text(TSK::COMPLETED),
          .waiting_on = data.text(TSK::WAITING_ON)};
}

// Today comes from the screen's clock, not straight from the system, so a test that sets that
// clock also fixes the century given to two-digit years.
bool after_history_date(ReportData& data) {
  return printed_after_history(marks_of(data), data.history_date(), screen().clock().today());
}

bool waiting_on_someone(ReportData& data) {
  return printed_as_waiting(marks_of(data));
}

// --- TLR02, management ---

// clang-format off
constexpr BandField kManagementHeader[] = {
    // line col  content
    time_of_printing(1, 1),
    text(1, 36, "ZORVAN-TELI"),
    date_of_printing(1, 71),
    text(2, 34, "MANAGEMENT REPORT                     Task List"),
    // line 3 blank
};
constexpr BandField kManagementGroupHeader[] = {
    // line 1 blank
    text(2, 45, "DATE              ESTIMATED   ACTUAL"),
    text(3,  1, "DESCRIPTION                 PRIORITY      FINISHED               TIME      TIME"),
    text(4,  1, "------------------------------  -        ----------             ------    ------"),
};
// COMMENT3 ends at column 60, which leaves room on the same line for ASSIGNED_TO in columns 65 to
// 79.
constexpr BandField kManagementDetail[] = {
    // line col  source            width
    field(1,  1, TSK::DESC,        30),
    field(1, 33, TSK::PRIORITY,     1),
    field(1, 42, TSK::COMPLETED,   10),
    field(1, 65, TSK::EST_TIME,     6),
    field(1, 75, TSK::TIME_SPENT,   6),
    field(2,  1, TSK::COMMENT1,    60),
    field(3,  1, TSK::COMMENT2,    60),
    field(4,  1, TSK::COMMENT3,    60),
    field(4, 65, TSK::ASSIGNED_TO, 15),
    // line 5 blank
};

// --- TLR03, technical ---

constexpr BandField kTechnicalHeader[] = {
    time_of_printing(1, 5),
    text(1, 36, "ZORVAN-TELI"),
    date_of_printing(1, 66),
    text(2, 34, "TECHNICAL REPORT                 Task List"),
};
// P, R and the dash stand one under another in column 11, over the single character of the
// priority. The other dashes cover columns 21 to 50 and 61 to 70, where the detail puts the
// description and the completion date.
constexpr BandField kTechnicalGroupHeader[] = {
    text(1, 11, "P                                                  COMPLETE"),
    text(2, 11, "R                   DESCRIPTION                      DATE"),
    text(3, 11, "-         ------------------------------          ----------"),
};
constexpr BandField kTechnicalDetail[] = {
    // line col  source            width
    field( 1, 11, TSK::PRIORITY,     1),
    field( 1, 21, TSK::DESC,        30),
    field( 1, 61, TSK::COMPLETED,   10),
    field( 2, 11, TSK::COMMENT1,    60),
    field( 3, 11, TSK::COMMENT2,    60),
    field( 4, 11, TSK::COMMENT3,    60),
    field( 5, 11, TSK::WAITING_ON,  30),
    field( 6, 11, TSK::WAITING_ON2, 30),
    field( 7, 11, TSK::TECH_NOTE1,  60),
    field( 8, 11, TSK::TECH_NOTE2,  60),
    field( 9, 11, TSK::TECH_NOTE3,  60),
    field(10, 11, TSK::TECH_NOTE4,  60),
    field(11, 11, TSK::TECH_NOTE5,  60),
    field(12, 11, TSK::TECH_NOTE6,  60),
    // line 13 blank
};

// --- TLR_04, waiting on ---

constexpr BandField kWaitingHeader[] = {
    time_of_printing(1, 2),
    text(1, 36, "ZORVAN-TELI"),
    date_of_printing(1, 70),
    text(2, 33, "WAITING ON REPORT                     Task List"),
};
// As in the management report, the dashes follow the detail fields, here at columns 2, 35, 40 and
// 50; "EST." sits at 41, right above "TIME".
constexpr BandField kWaitingGroupHeader[] = {
    // line 1 blank
    text(2, 41, "EST."),
    text(3,  2, "WAITING ON                     PRIO    TIME     DESCRIPTION"),
    text(4,  2, "------------------------------   -    ------    ------------------------------"),
};
// Both lines of the band hold a field, so no blank line parts one task from the next.
constexpr BandField kWaitingDetail[] = {
    // line col  source            width
    field(1,  2, TSK::WAITING_ON,  30),
    field(1, 35, TSK::PRIORITY,     1),
    field(1, 40, TSK::EST_TIME,     6),
    field(1, 50, TSK::DESC,        30),
    field(2,  2, TSK::WAITING_ON2, 30),
};
// clang-format on

}  // namespace

// The break on DONE relies on the key bringing open and closed tasks in two runs; in another order
// a group would start again at each change of the mark. The const object is visible to other
// source files only because the header, included above, declares it extern.
const ReportSpec kManagementReport{
    .key = TSK::STATUS_KEY,
    .names_device = true,
    .header = {kThreeLines, kManagementHeader},
    .detail = {kFiveLines, kManagementDetail},
    .selected = after_history_date,
    .break_field = TSK::DONE,
    .group_header = {kFourLines, kManagementGroupHeader},
};

// Same key, selection and break as the management report, so both print the same tasks in the same
// order; only the bands differ.
const ReportSpec kTechnicalReport{
    .key = TSK::STATUS_KEY,
    .names_device = true,
    .header = {kThreeLines, kTechnicalHeader},
    .detail = {kThirteenLines, kTechnicalDetail},
    .selected = after_history_date,
    .break_field = TSK::DONE,
    .group_header = {kThreeLines, kTechnicalGroupHeader},
};

// Grouped by the first waiting-on line, so it is read by WAIT_KEY: in status order, tasks waiting
// on the same person could lie apart and their group would be headed more than once.
const ReportSpec kWaitingOnReport{
    .key = TSK::WAIT_KEY,
    .names_device = true,
    .header = {kThreeLines, kWaitingHeader},
    .detail = {kTwoLines, kWaitingDetail},
    .selected = waiting_on_someone,
    .break_field = TSK::WAITING_ON,
    .group_header = {kFourLines, kWaitingGroupHeader},
};

}  // namespace zt
