// Golden screens of the task list's four windows, as text and colours: the maintenance list,
// the full form changing a task, the status list and the status form asking to delete.
#include <gtest/gtest.h>

#include "services/terminal/keys.h"
#include "tasks/tasks.h"
#include "tests/support/golden.h"
#include "tests/support/scenario.h"
#include "tests/tasks/task_records.h"

namespace zt {
namespace {

using test::Scenario;

void add_three_tasks() {
  test::add_task({.desc = "BOOK HOTEL IN OSLO", .priority = "A", .estimate = 2.5});
  test::add_task({.desc = "FILE EXPENSES",
                  .priority = "b",
                  .completed = " 1/15/2026",
                  .estimate = 12.5,
                  .spent = 14.25,
                  .waiting_on = "Finance",
                  .waiting_on2 = "APPROVAL",
                  .comment1 = "March trip",
                  .assigned_to = "Lee",
                  .tech_note1 = "Use the new template"});
  test::add_task({.desc = "RENEW PASSPORT", .priority = "C", .completed = "11/30/2026"});
}

TEST(TasksGolden, MaintenanceList) {
  Scenario s;
  add_three_tasks();
  s.keys({key::kDown});
  EXPECT_FALSE(s.run(TM00));
  EXPECT_TRUE(test::matches_golden(s.console(), "tasks_tm00"));
}

TEST(TasksGolden, FullFormChangingATask) {
  Scenario s;
  add_three_tasks();
  s.keys({key::kDown, key::kEnter});
  EXPECT_FALSE(s.run(TM00));
  EXPECT_TRUE(test::matches_golden(s.console(), "tasks_tm01"));
}

TEST(TasksGolden, StatusList) {
  Scenario s;
  add_three_tasks();
  s.keys({key::kDown, key::kDown});
  EXPECT_FALSE(s.run(TL03));
  EXPECT_TRUE(test::matches_golden(s.console(), "tasks_tl03"));
}

TEST(TasksGolden, StatusFormAskingToDelete) {
  Scenario s;
  add_three_tasks();
  s.keys({key::kDown, key::kDel});
  EXPECT_FALSE(s.run(TL03));
  EXPECT_TRUE(test::matches_golden(s.console(), "tasks_tl04_delete"));
}

}  // namespace
}  // namespace zt
