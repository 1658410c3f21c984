// Which tasks the task reports print: closed tasks finished on or before the history date of
// the settings are left out, and the waiting-on report lists only open tasks that wait on
// something. Dates are compared as dates, so that a cut-off in one year is not passed by a
// task finished in December of the year before.
#pragma once

#include <cstdint>
#include <string_view>

namespace zt {

// A task's TSK:DONE, TSK:COMPLETED and TSK:WAITING_ON as stored.
struct TaskMarks {
  std::string_view done;
  std::string_view completed;
  std::string_view waiting_on = {};
};

// Whether the management and technical reports print the task against the history date (both
// date texts as stored, m/dd/yyyy). A task that is not closed ("Y") is always printed, and so
// is one whose completion date or the history date is blank or no date; `today` places a
// two-digit year.
bool printed_after_history(const TaskMarks& task, std::string_view history_date,
                           std::int32_t today);

// Whether the waiting-on report prints the task: it is not closed and its first waiting-on
// line is not blank.
bool printed_as_waiting(const TaskMarks& task);

}  // namespace zt
