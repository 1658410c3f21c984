// The task lists and forms on a headless screen: the status order of both lists, the short
// status form (its delete question, the fields it keeps, a finished task moving down and a
// cleared date reopening it), and the full form's required fields, capitals and hour limits.
#include <gtest/gtest.h>

#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "tasks/tasks.h"
#include "tests/support/scenario.h"
#include "tests/tasks/task_records.h"

namespace zt {
namespace {

using test::add_task;
using test::Scenario;
using test::Task;
using test::trimmed;

// The descriptions TM00 shows, top to bottom, until the first blank line.
std::vector<std::string> tm00_lines(const Scenario& s) {
  std::vector<std::string> lines;
  for (int line = 1; line <= 16; ++line) {
    const auto at = test::in_tm00(4 + line, 3);
    std::string desc = trimmed(s.text(at.row, at.col, 30));
    // A task with a blank description would end the reading here too, so tests that use this name
    // all their tasks.
    if (desc.empty()) break;
    lines.push_back(desc);
  }
  return lines;
}

// The line of TL03 the bar is on (0: none), read from the bar's colours.
int tl03_bar_line(const Scenario& s) {
  // 0x0E is the colour of a line without the bar. The first line from the top with any other
  // colour counts as the bar, whatever that colour is.
  for (int line = 1; line <= 16; ++line) {
    const auto at = test::in_tl03(4 + line, 5);
    if (s.attr(at.row, at.col) != 0x0E) return line;
  }
  return 0;
}
std::string tl03_line(const Scenario& s, int line) {
  const auto at = test::in_tl03(4 + line, 5);
  return trimmed(s.text(at.row, at.col, 30));
}

// Reads the task back by its record number.
void read_task(std::uint32_t pointer) {
  // A failed ASSERT leaves this helper but not the test that called it. On success the task is in
  // the shared record buffer, where the rec::text and rec::number calls that follow find it.
  ASSERT_TRUE(rec::get_by_pointer(FileId::TSKFILE, pointer));
}

struct OrderCase {
  const char* why;
  std::vector<Task> tasks;  // in the order they are added
  // Expected twice: as the lines of the window and as the order of the key in the file.
  std::vector<std::string> shown;
};

TEST(TaskLists, TheStatusKeyOrdersOpenTasksFirstThenByTheStoredDateText) {
  // Stored dates are ten characters, with a blank in place of a leading zero, and compare as text.
  // " 1/05/2026" comes before "12/15/2025" because a blank sorts before '1', and the ten blanks of
  // an open task come before both.
  const OrderCase cases[] = {
      {"a new task has no date and comes before every finished one",
       {{"FILED", "A", " 3/01/2026"}, {"NEW"}},
       {"NEW", "FILED"}},
      {"the date text orders by month first: January 2026 before December 2025",
       {{"DECEMBER", "A", "12/15/2025"}, {"JANUARY", "A", " 1/05/2026"}},
       {"JANUARY", "DECEMBER"}},
      {"months 1 to 9 come before 10 to 12",
       {{"OCTOBER", "A", "10/01/2026"}, {"SEPTEMBER", "A", " 9/30/2026"}},
       {"SEPTEMBER", "OCTOBER"}},
      {"the same date follows the priority; small and capital letters sort together",
       {{"B TASK", "B"}, {"SMALL A", "a"}, {"C TASK", "C"}, {"CAPITAL A", "A"}},
       {"SMALL A", "CAPITAL A", "B TASK", "C TASK"}},
      {"the same priority follows the estimate",
       {{"LONG", "A", "", 40}, {"SHORT", "A", "", 2.5}},
       {"SHORT", "LONG"}},
      {"equal keys are all kept, in the order they were added",
       {{"FIRST", "A", "", 1}, {"SECOND", "A", "", 1}},
       {"FIRST", "SECOND"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case has a scenario of its own, so the tasks of one case don't show up in the lists of
    // the next.
    Scenario s;
    for (const Task& t : c.tasks) add_task(t);
    EXPECT_FALSE(s.run(TM00));  // waits on the list
    EXPECT_EQ(tm00_lines(s), c.shown);
    EXPECT_EQ(test::descriptions_in(TSK::STATUS_KEY), c.shown) << "the file's key";
  }
}

TEST(TaskLists, TheMaintenanceListShowsPriorityAndCompletionDate) {
  Scenario s;
  add_task({"RENEW PASSPORT", "b", " 7/04/2026"});
  EXPECT_FALSE(s.run(TM00));
  const auto line = test::in_tm00(5, 3);
  // The 45 characters are the description in 30, two blanks, the priority in 1, two blanks and the
  // date in 10, whose own first character is a blank here.
  EXPECT_EQ(s.text(line.row, line.col, 45), "RENEW PASSPORT                  b   7/04/2026");
}

// --- the status form ---

TEST(TaskStatus, FinishingATaskMovesItBelowTheOpenOnesAndKeepsWhatTheFormDoesNotShow) {
  Scenario s;
  add_task({"BOOK HOTEL", "A", "", 1});
  // The record number is kept because finishing the task changes its place in the status key, and
  // the number still finds it there. The fields filled here that the short form doesn't show would
  // come back blank if saving built a new record.
  const std::uint32_t report = add_task({.desc = "FILE REPORT",
                                         .priority = "b",
                                         .estimate = 12.5,
                                         .spent = 3,
                                         .waiting_on = "Finance",
                                         .waiting_on2 = "APPROVAL",
                                         .comment1 = "Quarterly figures",
                                         .assigned_to = "Dana",
                                         .tech_note1 = "Use the new template"});
  add_task({"CALL BANK", "C", "", 1});
  // With no dates the priorities A, b, C give the order, so one Down reaches the second line.
  s.keys({key::kDown, key::kEnter});  // FILE REPORT
  // The date is typed without its leading blank. Enter takes it and moves on to the hours, and
  // Enter there saves the form.
  s.type("1/04/2027").keys({key::kEnter});
  s.type("14.25").keys({key::kEnter});
  EXPECT_FALSE(s.run(TL03));

  // The page is rebuilt on the finished task: the last of the file, so the page ends with it.
  EXPECT_EQ(tl03_line(s, 3), "FILE REPORT");
  EXPECT_EQ(tl03_bar_line(s), 3);
  // The date " 1/04/2027" now puts the task behind both blank dates, although its priority b comes
  // before the C of CALL BANK.
  EXPECT_EQ(test::descriptions_in(TSK::STATUS_KEY),
            (std::vector<std::string>{"BOOK HOTEL", "CALL BANK", "FILE REPORT"}));
  // Walking the key has moved the shared buffer through the whole file, so the task must be
  // fetched again before its fields are checked.
  read_task(report);
  EXPECT_EQ(rec::text(TSK::COMPLETED), " 1/04/2027");
  EXPECT_DOUBLE_EQ(rec::number(TSK::TIME_SPENT), 14.25);
  // DONE is in the list because it must stay blank: a completion date entered in this form doesn't
  // set it.
  const std::pair<FieldRef, std::string> kept[] = {
      {TSK::DESC, "FILE REPORT"},
      {TSK::PRIORITY, "b"},
      {TSK::WAITING_ON, "Finance"},
      {TSK::WAITING_ON2, "APPROVAL"},
      {TSK::COMMENT1, "Quarterly figures"},
      {TSK::ASSIGNED_TO, "Dana"},
      {TSK::TECH_NOTE1, "Use the new template"},
      {TSK::DONE, ""},
  };
  for (const auto& [field, value] : kept) EXPECT_EQ(trimmed(rec::text(field)), value) << field.name;
  EXPECT_DOUBLE_EQ(rec::number(TSK::EST_TIME), 12.5);
}

// With a full page of tasks after its new place, the page starts with the finished task.
TEST(TaskStatus, ThePageStartsWithTheFinishedTaskAtItsNewPlace) {
  Scenario s;
  add_task({"LAST OPEN TASK"});
  // Days 10 to 27 make 18 finished tasks, more than the 15 lines left below the first. The
  // description and date are views of temporary strings that live until the add_task call ends; a
  // Task kept in a variable would point at freed text.
  for (int day = 10; day < 28; ++day)
    add_task({.desc = "DONE " + std::to_string(day),
              .completed = "12/" + std::to_string(day) + "/2026"});
  s.keys({key::kEnter});
  // The first Enter takes the date, the second leaves the hours as they are and saves.
  s.type("1/02/2027").keys({key::kEnter, key::kEnter});
  EXPECT_FALSE(s.run(TL03));
  // " 1/02/2027" sorts before "12/10/2026" as text, so the task stays first in the file although
  // its date is the latest.
  EXPECT_EQ(tl03_line(s, 1), "LAST OPEN TASK");
  EXPECT_EQ(tl03_line(s, 2), "DONE 10");
  EXPECT_EQ(tl03_bar_line(s), 1);
}

TEST(TaskStatus, ClearingTheDateReopensTheTask) {
  Scenario s;
  add_task({"OPEN ONE", "A"});
  const std::uint32_t done = add_task({"FINISHED ONE", "A", " 2/01/2026"});
  s.keys({key::kDown, key::kEnter});
  s.type(" ").keys({key::kEnter, key::kEnter});  // a blank replaces the date
  EXPECT_FALSE(s.run(TL03));
  read_task(done);
  // Ten blanks are what a new task has, so the key treats the reopened task as an open one.
  EXPECT_EQ(rec::text(TSK::COMPLETED), std::string(10, ' '));
  // Both tasks now have a blank date, priority A and estimate 0, so their order rests on how equal
  // keys are kept.
  EXPECT_EQ(test::descriptions_in(TSK::STATUS_KEY),
            (std::vector<std::string>{"OPEN ONE", "FINISHED ONE"}));
}

TEST(TaskStatus, TheFormShowsTheTaskBesideItsTwoEntries) {
  Scenario s;
  add_task({.desc = "RENEW PASSPORT", .priority = "A", .estimate = 2.5, .spent = 0.75});
  s.keys({key::kEnter});
  EXPECT_FALSE(s.run(TL03));
  // Takes positions inside the status form. Its window of 10 x 32 starts at row 7, column 24, so
  // (4, 2) is read at screen row 11, column 26.
  const auto at = [&](int row, int col, int width) {
    const auto p = test::in_tl04(row, col);
    return s.text(p.row, p.col, width);
  };
  EXPECT_EQ(at(4, 2, 30), "RENEW PASSPORT                ");
  EXPECT_EQ(at(5, 21, 10), "          ") << "no date yet";
  EXPECT_EQ(at(6, 21, 6), "  0.75");
  EXPECT_EQ(at(8, 21, 1), "A");
  EXPECT_EQ(at(9, 21, 6), "  2.50");
  // Row 7 is where the delete question stands when there is one.
  EXPECT_EQ(at(7, 2, 30), std::string(30, ' ')) << "a change asks nothing";
  EXPECT_FALSE(s.shows("Record will be Changed"));
}

// Del in the status list: the description stays where it stands and the question shows below
// the entries.
TEST(TaskStatus, DeleteShowsItsQuestionBelowTheEntries) {
  Scenario s;
  add_task({"KEEP ME"});
  add_task({"DELETE ME", "B"});
  // KEEP ME has the default priority A and comes first, so Down puts the bar on DELETE ME.
  s.keys({key::kDown, key::kDel});
  EXPECT_FALSE(s.run(TL03));
  const auto question = test::in_tl04(7, 2);
  const auto desc = test::in_tl04(4, 2);
  // The 21 characters of the question are centred in 30, with four blanks before and five after.
  // Comparing the full width also shows that nothing else is left on the row.
  EXPECT_EQ(s.text(question.row, question.col, 30), "    Press Enter to Delete     ");
  EXPECT_EQ(trimmed(s.text(desc.row, desc.col, 30)), "DELETE ME");
}

TEST(TaskStatus, OnlyEnterAnswersTheDeleteQuestion) {
  struct Case {
    const char* why;
    int key;
    bool deleted;
    int beeps;
  };
  const Case cases[] = {
      {"Enter deletes", key::kEnter, true, 0},
      {"Esc beeps and deletes nothing", key::kEsc, false, 1},
      {"a letter beeps and deletes nothing", 'y', false, 1},
      {"Ctrl-Esc leaves without deleting", key::kCtrlEsc, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Scenario s;
    add_task({"KEEP ME"});
    add_task({"DELETE ME", "B"});
    // The key under test is the last one queued, so a beep can come from nothing but the answer to
    // the question.
    s.keys({key::kDown, key::kDel, c.key});
    EXPECT_FALSE(s.run(TL03));
    const std::vector<std::string> left = c.deleted
                                              ? std::vector<std::string>{"KEEP ME"}
                                              : std::vector<std::string>{"KEEP ME", "DELETE ME"};
    EXPECT_EQ(test::descriptions_in(TSK::STATUS_KEY), left);
    EXPECT_EQ(s.beeps(), c.beeps);
  }
}

TEST(TaskStatus, InsAddsATaskWithOnlyADateAndHours) {
  Scenario s;
  add_task({"NAMED"});
  s.keys({key::kIns});
  s.type("3/15/2026").keys({key::kEnter});
  s.type("2").keys({key::kEnter});
  EXPECT_FALSE(s.run(TL03));
  // The lowest values in the key's fields start the walk before the first task. It is done by hand
  // here because descriptions_in trims the text and gives no other fields.
  rec::clear(FileId::TSKFILE, rec::Fill::kLowest);
  rec::set_start(TSK::STATUS_KEY);
  ASSERT_TRUE(rec::next(FileId::TSKFILE));
  // NAMED has no date and comes first, so the second step reaches the new task.
  ASSERT_TRUE(rec::next(FileId::TSKFILE));
  // The fields nobody filled must hold blanks over their whole width, not bytes left from another
  // record.
  EXPECT_EQ(rec::text(TSK::DESC), std::string(30, ' '));
  EXPECT_EQ(rec::text(TSK::PRIORITY), " ");
  EXPECT_EQ(rec::text(TSK::COMPLETED), " 3/15/2026");
}

struct HoursCase {
  const char* typed;
  bool accepted;
};

TEST(TaskStatus, HoursSpentLieBetweenNothingAndTheLargestTheFieldHolds) {
  // Two values on the bounds and two beyond them. The upper bound is what six characters with two
  // decimals can hold: 999.99.
  const HoursCase cases[] = {{"0", true}, {"999.99", true}, {"-1", false}, {"1000", false}};
  for (const HoursCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario s;
    // The task starts with 5 hours spent, so a refused entry can be told from an accepted 0.
    const std::uint32_t task = add_task({"TASK", "A", "", 0, 5});
    s.keys({key::kEnter, key::kEnter});  // the date as it is
    s.type(c.typed).keys({key::kEnter});
    EXPECT_FALSE(s.run(TL03));
    EXPECT_EQ(s.beeps(), c.accepted ? 0 : 1);
    read_task(task);
    EXPECT_DOUBLE_EQ(rec::number(TSK::TIME_SPENT), c.accepted ? std::stod(c.typed) : 5.0);
  }
}

// --- the full form ---

TEST(TaskMaintenance, DescriptionAndPriorityAreRequiredAndTheDescriptionIsInCapitals) {
  Scenario s;
  // The empty list opens the form for a new task at once.
  s.keys({key::kEnter});  // a blank description is refused
  // The leading blanks and the small letters are there to be changed: the file must hold "BOOK
  // FLIGHTS".
  s.type("  book flights").keys({key::kEnter});
  s.keys({key::kEnter});  // a blank priority is refused
  s.type("a").keys({key::kEnter});
  s.type("-2").keys({key::kEnter});  // a negative estimate is refused
  // The refused -2 keeps the cursor in the estimate, and the new typing replaces it. Ctrl-Enter
  // saves from here without passing the remaining fields.
  s.type("1.5").keys({key::kCtrlEnter});
  EXPECT_FALSE(s.run(TM00));
  // One beep for each refusal: the blank description, the blank priority and the negative
  // estimate.
  EXPECT_EQ(s.beeps(), 3);
  ASSERT_EQ(test::descriptions_in(TSK::STATUS_KEY), std::vector<std::string>{"BOOK FLIGHTS"});
  // Read from the record the walk in descriptions_in left in the buffer, which is the right one
  // because the file holds a single task. Unlike the description, the priority keeps its small
  // letter.
  EXPECT_EQ(rec::text(TSK::PRIORITY), "a");
  EXPECT_DOUBLE_EQ(rec::number(TSK::EST_TIME), 1.5);
  EXPECT_EQ(rec::text(TSK::DONE), " ");
  EXPECT_EQ(tm00_lines(s), std::vector<std::string>{"BOOK FLIGHTS"});
}

TEST(TaskMaintenance, CommentAndNoteLinesRunOnAtTheirLastCharacter) {
  Scenario s;
  add_task({"NOTES"});
  s.keys({key::kEnter});
  // The first Enter opened the form on the description; these five pass the fields before the
  // comments, which makes the first comment line the sixth field.
  for (int i = 0; i < 5; ++i) s.keys({key::kEnter});  // on to the first comment line
  const std::string first(60, 'x');
  // The 60 x's fill the first line and the rest runs on into the second, so Enter leaves the
  // second line, not the first.
  s.type(first + "second line").keys({key::kEnter});
  s.keys({key::kEnter});  // the third line as it is
  // The same over two boundaries: 60 characters in each of the first two notes and the last 10 in
  // the third.
  s.type(std::string(60, 't') + std::string(60, 'u') + "third note").keys({key::kCtrlEnter});
  EXPECT_FALSE(s.run(TM00));
  rec::clear(FileId::TSKFILE, rec::Fill::kLowest);
  rec::set_start(TSK::STATUS_KEY);
  ASSERT_TRUE(rec::next(FileId::TSKFILE));
  EXPECT_EQ(rec::text(TSK::COMMENT1), first);
  EXPECT_EQ(trimmed(rec::text(TSK::COMMENT2)), "second line");
  EXPECT_EQ(rec::text(TSK::TECH_NOTE1), std::string(60, 't'));
  EXPECT_EQ(rec::text(TSK::TECH_NOTE2), std::string(60, 'u'));
  EXPECT_EQ(trimmed(rec::text(TSK::TECH_NOTE3)), "third note");
}

TEST(TaskMaintenance, EscapingAChangeWritesNothing) {
  Scenario s;
  const std::uint32_t task = add_task({"AS IT WAS"});
  s.keys({key::kEnter});
  // Enter accepts the new description into the form before Ctrl-Esc leaves it, so the test covers
  // a change already taken from its field.
  s.type("CHANGED").keys({key::kEnter, key::kCtrlEsc});
  EXPECT_FALSE(s.run(TM00));
  // Fetched from the file, so that text the form left in the buffer can't be taken for the stored
  // one.
  read_task(task);
  EXPECT_EQ(trimmed(rec::text(TSK::DESC)), "AS IT WAS");
  EXPECT_EQ(tm00_lines(s), std::vector<std::string>{"AS IT WAS"});
}

// F1 shows the topic of the field, or else of the screen.
TEST(TaskScreens, F1ShowsTheTopicOfTheFieldOrElseOfTheScreen) {
  struct Case {
    void (*list)();
    std::vector<int> keys;  // from the list, before F1
    const char* title;
  };
  // The first Enter opens the form and each further one moves on a field. In the full form the
  // fifth field thus has the topic on dates and the sixth the one on notes.
  const Case cases[] = {
      {TM00, {}, "LIST SCREENS"},
      {TM00, {key::kEnter}, "TASK LIST"},
      {TM00, {key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter}, "DATES"},
      {TM00,
       {key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter},
       "NOTES"},
      {TL03, {key::kEnter}, "DATES"},
      {TL03, {key::kEnter, key::kEnter}, "ENTRY FORMS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Scenario s;
    add_task({"A TASK"});
    for (int k : c.keys) s.keys({k});
    s.keys({key::kF1});
    EXPECT_FALSE(s.run(c.list));
    EXPECT_TRUE(s.shows(c.title)) << s.screen_text();
  }
}

}  // namespace
}  // namespace zt
