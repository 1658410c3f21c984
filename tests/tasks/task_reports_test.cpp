// The three task reports byte for byte against listings laid out by hand from their tables
// (tests/golden/listings), with their control breaks and selections; then on the real files
// of a run, where the history date comes from the settings record.
#include "tasks/task_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engines/work_variables.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"
#include "tests/support/fake_report_data.h"
#include "tests/support/scenario.h"
#include "tests/tasks/task_records.h"

namespace zt {
namespace {

using test::FakeRecord;
using test::FakeReportData;

std::string expected(const std::string& name) {
  return read_all(std::filesystem::path(ZT_LISTINGS_DIR) / name);
}

// Texts default to "" and numbers to 0, so each task below names just the fields that matter to
// it.
struct Printed {
  const char *desc = "", *priority = "", *completed = "";
  double estimate = 0, spent = 0;
  const char *done = "", *comment1 = "", *comment2 = "", *comment3 = "", *assigned_to = "";
  const char *waiting_on = "", *waiting_on2 = "", *note1 = "", *note2 = "", *note6 = "";
};

// In the status key's order: two open tasks, then two closed ones, the second finished before
// the history date of the fixture (1/01/1993) although its date text sorts after it.
const Printed kHotel{.desc = "BOOK HOTEL IN OSLO",
                     .priority = "A",
                     .estimate = 2.5,
                     .comment1 = "Near the central station",
                     .comment3 = "Ask for a quiet room",
                     .assigned_to = "Dana Whitfield",
                     .waiting_on = "Travel desk",
                     .note1 = "Corporate rate code OSL-22",
                     .note6 = "Confirm late arrival"};
// Open in spite of its completion date, because DONE is blank. That date puts it after the hotel,
// which has none.
const Printed kExpenses{.desc = "FILE EXPENSES",
                        .priority = "b",
                        .completed = " 1/15/2026",
                        .estimate = 12.5,
                        .spent = 14.25,
                        .comment1 = "March trip",
                        .comment2 = "Receipts in the blue folder",
                        .assigned_to = "Lee",
                        .waiting_on = "Finance",
                        .waiting_on2 = "APPROVAL",
                        .note2 = "Use the new template"};
const Printed kPassport{.desc = "RENEW PASSPORT",
                        .priority = "A",
                        .completed = " 3/01/1993",
                        .estimate = 3,
                        .spent = 4.5,
                        .done = "Y",
                        .comment1 = "Photos taken",
                        .assigned_to = "Dana Whitfield"};
// As a day this is 17 days before the history date, but as text it sorts after " 3/01/1993", since
// a blank comes before '1'.
const Printed kOldClosed{.desc = "OLD CLOSED TASK",
                         .priority = "C",
                         .completed = "12/15/1992",
                         .estimate = 1,
                         .spent = 1,
                         .done = "Y"};

class TaskReportsTest : public ::testing::Test {
 protected:
  // The temporary directory is a member and already entered when this body runs, so the port map
  // lands there. It sends LPT1 to a file the tests can read. RPT_DEVICE is global and is cleared
  // so that an earlier test's choice doesn't carry over.
  TaskReportsTest() {
    install_screen(&screen);
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
    RPT_DEVICE.clear();
    data.history = " 1/01/1993";
  }
  // Runs before the members are destroyed, so the installed pointer is gone before the screen it
  // points to.
  ~TaskReportsTest() override { install_screen(nullptr); }

  // Tests add their tasks already in the order of the key the report reads by.
  void add(const Printed& t) {
    FakeRecord& r = data.add();
    const std::pair<FieldRef, const char*> fields[] = {
        {TSK::DESC, t.desc},
        {TSK::PRIORITY, t.priority},
        {TSK::COMPLETED, t.completed},
        {TSK::DONE, t.done},
        {TSK::COMMENT1, t.comment1},
        {TSK::COMMENT2, t.comment2},
        {TSK::COMMENT3, t.comment3},
        {TSK::ASSIGNED_TO, t.assigned_to},
        {TSK::WAITING_ON, t.waiting_on},
        {TSK::WAITING_ON2, t.waiting_on2},
        {TSK::TECH_NOTE1, t.note1},
        {TSK::TECH_NOTE2, t.note2},
        {TSK::TECH_NOTE6, t.note6},
    };
    for (auto [f, value] : fields) FakeReportData::set(r, f, value);
    FakeReportData::set(r, TSK::EST_TIME, t.estimate);
    FakeReportData::set(r, TSK::TIME_SPENT, t.spent);
  }
  ReportOutcome run(const ReportSpec& spec) {
    ReportContext context{screen, printing, data};
    return run_report(spec, context);
  }
  std::string printed() { return read_all("LPT1.PRN"); }

  // The order of the members matters: the directory comes first and outlives the rest, the console
  // needs the clock, and the screen needs both.
  TempDirectory dir{/*enter=*/true};
  // 15 March 2026, shortly after 9:05, with 360000 units to the hour and 6000 to the minute. A
  // fixed time keeps the listings from depending on the day of the run.
  FakeClock clock{day_number(2026, 3, 15), 9 * 360000 + 5 * 6000 + 1};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
  PrintingService printing;
  FakeReportData data{TSK::kLayout.record_size};
};

TEST_F(TaskReportsTest, AnEmptyFilePrintsTheHeaderAndOneGroupHeader) {
  // A file without tasks still counts as printed, not as a failure or a cancelled report.
  EXPECT_EQ(run(kManagementReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("tasks_management_empty.txt"));
}

TEST_F(TaskReportsTest, ManagementReportGroupsOpenAndClosedTasks) {
  for (const Printed* t : {&kHotel, &kExpenses, &kPassport, &kOldClosed}) add(*t);
  EXPECT_EQ(run(kManagementReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("tasks_management.txt"));
  // The report leaves no device behind for the next one.
  EXPECT_EQ(RPT_DEVICE, "");
}

TEST_F(TaskReportsTest, TechnicalReportGroupsOpenAndClosedTasks) {
  for (const Printed* t : {&kHotel, &kExpenses, &kPassport, &kOldClosed}) add(*t);
  EXPECT_EQ(run(kTechnicalReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("tasks_technical.txt"));
}

// In the waiting-on key's order. One group for the same first line whatever the second; the
// same name in small letters has a group of its own; a blank first line and a closed task are
// left out.
TEST_F(TaskReportsTest, WaitingOnReportHasAGroupForEachFirstWaitingOnLine) {
  // "finance" stands between "Finance" and "Travel desk", because the key ignores the case of
  // letters; by character codes it would come last. The group break does tell the two spellings
  // apart. The two Finance tasks differ in their second line and must share one group.
  const Printed tasks[] = {
      {.desc = "ORPHAN", .priority = "A", .waiting_on2 = "SECOND LINE ONLY"},
      {.desc = "FILE EXPENSES",
       .priority = "b",
       .estimate = 12.5,
       .waiting_on = "Finance",
       .waiting_on2 = "APPROVAL"},
      {.desc = "PLAN BUDGET",
       .priority = "A",
       .estimate = 6,
       .waiting_on = "Finance",
       .waiting_on2 = "BUDGET"},
      {.desc = "SIGN FORMS",
       .priority = "B",
       .estimate = 0.5,
       .waiting_on = "finance",
       .waiting_on2 = "ZONE"},
      {.desc = "CLOSED", .priority = "A", .done = "Y", .waiting_on = "Travel desk"},
      {.desc = "GET VISA", .priority = "A", .estimate = 999.99, .waiting_on = "Visa office"},
  };
  for (const Printed& t : tasks) add(t);
  EXPECT_EQ(run(kWaitingOnReport), ReportOutcome::kPrinted);
  EXPECT_EQ(printed(), expected("tasks_waiting_on.txt"));
}

// --- on the files of a run ---

// Reports print to the working directory's ports: the scenario's directory while it runs.
class InScenarioDirectory {
 public:
  // The old directory is taken before the body changes it. The change must come before the port
  // map is written, because that path is relative.
  explicit InScenarioDirectory(const test::Scenario& s)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(s.dir());
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
  }
  ~InScenarioDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

void set_history_date(std::string_view date) {
  // The settings record is read first and written back whole, so the other settings keep their
  // values.
  ASSERT_TRUE(rec::get_by_pointer(FileId::SPECFILE, SPC::kSettingsRecord));
  rec::set_text(SPC::HIST_DATE, date);
  ASSERT_EQ(rec::put(FileId::SPECFILE), 0);
}

// The descriptions a management listing prints, in their printed order.
std::vector<std::string> printed_descriptions(const std::string& listing) {
  // Each description found, with its offset in the listing, so that sorting the pairs gives the
  // printed order whatever order the names are searched in.
  std::vector<std::pair<std::size_t, std::string>> found;
  for (const char* desc : {"OPEN", "AFTER", "BEFORE", "ON THE DAY", "NO DATE"}) {
    // The carriage return ties the match to the start of a printed line, and the blank after it
    // keeps a longer word from matching.
    const std::size_t at = listing.find("\r" + std::string(desc) + " ");
    if (at != std::string::npos) found.emplace_back(at, desc);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> descriptions;
  for (const auto& [at, desc] : found) descriptions.push_back(desc);
  return descriptions;
}

TEST(TaskReportsOnFiles, TheHistoryDateOfTheSettingsLeavesOutWhatClosedOnOrBeforeIt) {
  test::Scenario s;
  // Declared after the scenario and so destroyed before it: the working directory is changed back
  // while the scenario's own still exists.
  InScenarioDirectory here(s);
  set_history_date(" 6/01/2025");
  test::add_task({.desc = "BEFORE", .completed = "12/31/2024", .done = "Y"});
  test::add_task({.desc = "AFTER", .completed = " 1/15/2026", .done = "Y"});
  // Closed on the history date itself, which is left out; AFTER is the one with a later date.
  test::add_task({.desc = "ON THE DAY", .completed = " 6/01/2025", .done = "Y"});
  // A closed task without a date can't be placed before the history date, so it is printed.
  test::add_task({.desc = "NO DATE", .done = "Y"});
  // Dated years before the history date but not closed, so the date doesn't leave it out.
  const std::uint32_t open = test::add_task({.desc = "OPEN", .completed = " 1/02/2020"});
  // Makes this task the current one, so the checks at the end can tell whether the report restored
  // it after reading through the file.
  ASSERT_TRUE(rec::get_by_pointer(FileId::TSKFILE, open));

  // True because the report ends by itself, without waiting for a key.
  EXPECT_TRUE(s.run(TLR02));
  const std::string listing = read_all("LPT1.PRN");
  // The status key's order: the open task, then the closed ones by their date texts.
  EXPECT_EQ(printed_descriptions(listing), (std::vector<std::string>{"OPEN", "NO DATE", "AFTER"}));
  EXPECT_EQ(rec::pointer(FileId::TSKFILE), open) << "the current task is put back";
  // The record number alone would not show that the buffer holds the task's text again.
  EXPECT_EQ(test::trimmed(rec::text(TSK::DESC)), "OPEN");
}

}  // namespace
}  // namespace zt
