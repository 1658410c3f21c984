// Which tasks the task reports print: the history date compared as a date (across a year end,
// on the day itself, with blank and unreadable dates), and the waiting-on report's selection.
#include "tasks/task_filters.h"

#include <gtest/gtest.h>

#include "services/time/day_number.h"

namespace zt {
namespace {

// Tables of cases drive both report filters, and each row's reason is printed if its expectation
// fails. Today is a fixed day number, so the results don't depend on when the tests run.
const std::int32_t kToday = day_number(2026, 12, 22);

// Dates are ten characters wide, month first, with a blank before a one-digit month; ten blanks
// mean no date.
struct HistoryCase {
  const char* why;
  std::string_view done, completed, history;
  bool printed;
};

TEST(TaskFilters, ClosedTasksFinishedOnOrBeforeTheHistoryDateAreLeftOut) {
  // The rows across a year end tell date order from text order. A blank sorts before "1", so as
  // text "12/15/1992" comes after " 1/01/1993", yet as a date it is earlier and the task is left
  // out. Where either date is blank or impossible, such as month 13 or February 30, the closed
  // task is still printed.
  const HistoryCase cases[] = {
      {"closed before the cut-off", "Y", " 1/15/1993", " 2/01/1993", false},
      {"closed on the cut-off day itself", "Y", " 2/01/1993", " 2/01/1993", false},
      {"closed the day after", "Y", " 2/02/1993", " 2/01/1993", true},
      {"December before a January cut-off, though its text sorts after", "Y", "12/15/1992",
       " 1/01/1993", false},
      {"January after a June cut-off of the year before, though its text sorts first", "Y",
       " 1/15/2026", " 6/01/2025", true},
      {"an open task is printed whatever its date", " ", " 1/15/1993", " 2/01/1993", true},
      {"only a capital Y closes a task", "y", " 1/15/1993", " 2/01/1993", true},
      {"a closed task without a completion date", "Y", "          ", " 2/01/1993", true},
      {"a completion date that is no date", "Y", "13/45/1993", " 2/01/1993", true},
      {"no history date in the settings", "Y", " 1/15/1993", "          ", true},
      {"a history date that is no date", "Y", " 1/15/1993", " 2/30/1993", true},
  };
  for (const HistoryCase& c : cases) {
    EXPECT_EQ(printed_after_history({.done = c.done, .completed = c.completed}, c.history, kToday),
              c.printed)
        << c.why;
  }
}

struct WaitingCase {
  const char* why;
  std::string_view done, waiting_on;
  bool printed;
};

TEST(TaskFilters, TheWaitingOnReportListsOpenTasksThatWaitOnSomething) {
  // Leading blanks don't hide a name, an empty text counts as waiting on nothing, and a closed
  // task stays out even with a name.
  const WaitingCase cases[] = {
      {"an open task waiting on a name", " ", "Finance", true},
      {"a name after blanks", " ", "   Finance", true},
      {"a blank first line", " ", "", false},
      {"a closed task", "Y", "Finance", false},
  };
  for (const WaitingCase& c : cases) {
    EXPECT_EQ(printed_as_waiting({.done = c.done, .completed = "", .waiting_on = c.waiting_on}),
              c.printed)
        << c.why;
  }
}

}  // namespace
}  // namespace zt
