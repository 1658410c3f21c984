// The task reports' selections, on the stored texts of a task.
#include "tasks/task_filters.h"

#include "services/time/day_number.h"

namespace zt {
namespace {

// Only exactly "Y" closes a task; "y", "Y " and an empty mark all count as open.
bool closed(std::string_view done) {
  return done == "Y";
}

bool blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

bool printed_after_history(const TaskMarks& task, std::string_view history_date,
                           std::int32_t today) {
  if (!closed(task.done)) return true;
  const std::optional<std::int32_t> completed = parse_date(task.completed, today);
  const std::optional<std::int32_t> cut_off = parse_date(history_date, today);
  // Must come before the comparison, which reads both values; a date that cannot be read keeps the
  // task on the report rather than hiding it.
  if (!completed || !cut_off) return true;
  return *completed > *cut_off;
}

bool printed_as_waiting(const TaskMarks& task) {
  return !closed(task.done) && !blank(task.waiting_on);
}

}  // namespace zt
