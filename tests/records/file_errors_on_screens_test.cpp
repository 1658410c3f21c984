// The record files' faults as the user meets them on the screens of a whole run: a flight and
// its credit saved by the travel log under a power cut at any disk operation, a disk error
// at any point of a form's add, and index damage met by paging through a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/layouts.h"
#include "engines/record_access.h"
#include "engines/work_variables.h"
#include "guide/guide.h"
#include "members/members.h"
#include "phone/phone.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "services/records/sqlite_fault_vfs.h"
#include "services/terminal/keys.h"
#include "tests/members/member_records.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

class FileErrorsOnScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fault_vfs::install(); }
  void SetUp() override {
    set_record_file_vfs(fault_vfs::kName);
    UPD_BALANCE.assign(1, 'N');
  }
  void TearDown() override {
    fault_vfs::disarm();
    set_record_file_vfs("");
  }
};

// Types a new flight of 750 miles on Delta into LOGMAINT and answers "Y", which saves it.
void log_flight_with_credit(Scenario& s) {
  s.type("12/01/26").keys({key::kEnter});
  s.type("Delta").keys({key::kEnter});
  s.type("221").keys({key::kEnter, key::kEnter});
  s.type("BOSTON").keys({key::kEnter});
  s.type("750").keys({key::kEnter});
  s.type("CHICAGO").keys({key::kEnter});
  s.type("Y");
}

TEST_F(FileErrorsOnScreens, TheTravelLogSavesAFlightAndItsCreditBothOrNeither) {
  for (int point = 1;; ++point) {
    SCOPED_TRACE("power cut at disk operation " + std::to_string(point));
    ASSERT_LT(point, 300) << "never ran clean";
    Scenario s;
    const std::uint32_t delta = test::add_program({.name = "Delta", .balance = 1'000});
    log_flight_with_credit(s);
    rec::clear(FileId::LOG, rec::Fill::kBlanks);
    rec::no_current(FileId::LOG);
    ACTION = 1;
    fault_vfs::arm({.mode = fault_vfs::Mode::kPowerLoss, .at_operation = point});
    s.run(LOGMAINT);
    const bool hit = fault_vfs::triggered();
    close_data_files();  // the program dies here
    fault_vfs::drop_unsynced_writes();
    fault_vfs::disarm();
    G_OPENFILES(s.dir());  // the next start
    const std::int64_t flights = rec::file(FileId::LOG).count();
    const std::int64_t balance = test::balance_of(delta);
    EXPECT_TRUE((flights == 0 && balance == 1'000) || (flights == 1 && balance == 1'750))
        << flights << " flights, balance " << balance;
    if (!hit) {
      EXPECT_EQ(flights, 1);
      break;
    }
  }
}

// A disk error at any point of an add: the form reports an error exactly when the record is
// not in the file, and stays open with what was typed, which the next Ctrl-Enter saves once.
TEST_F(FileErrorsOnScreens, AFormTellsTheTruthAfterADiskErrorAndSavesWhatWasTypedAgain) {
  for (int point = 1;; ++point) {
    SCOPED_TRACE("I/O error at disk operation " + std::to_string(point));
    ASSERT_LT(point, 200) << "never ran clean";
    Scenario s;
    rec::clear(FileId::PHONE, rec::Fill::kBlanks);
    rec::no_current(FileId::PHONE);
    ACTION = 1;
    s.type("Adams, Ann").keys({key::kCtrlEnter});
    s.keys({key::kEnter, key::kCtrlEnter});  // acknowledges an error and saves again
    fault_vfs::arm({.mode = fault_vfs::Mode::kFailOnce, .at_operation = point});
    EXPECT_TRUE(s.run(PHONE)) << s.screen_text();
    const bool hit = fault_vfs::triggered();
    fault_vfs::disarm();
    EXPECT_EQ(ACTION, 0);
    EXPECT_EQ(rec::file(FileId::PHONE).count(), 1);
    if (!hit) break;
  }
}

// A flight whose save meets a disk error is saved at the next Ctrl-Enter with its programme's
// credit, both once: the credit is worked out afresh, never added to the one that failed.
TEST_F(FileErrorsOnScreens, AFlightSavedAgainAfterADiskErrorCreditsItsProgrammeOnce) {
  for (int point = 1;; ++point) {
    SCOPED_TRACE("I/O error at disk operation " + std::to_string(point));
    ASSERT_LT(point, 300) << "never ran clean";
    Scenario s;
    const std::uint32_t delta = test::add_program({.name = "Delta", .balance = 1'000});
    log_flight_with_credit(s);
    s.keys({key::kEnter, key::kCtrlEnter});  // acknowledges an error and saves again
    rec::clear(FileId::LOG, rec::Fill::kBlanks);
    rec::no_current(FileId::LOG);
    ACTION = 1;
    fault_vfs::arm({.mode = fault_vfs::Mode::kFailOnce, .at_operation = point});
    s.run(LOGMAINT);
    const bool hit = fault_vfs::triggered();
    fault_vfs::disarm();
    EXPECT_EQ(rec::file(FileId::LOG).count(), 1) << s.screen_text();
    EXPECT_EQ(test::balance_of(delta), 1'750);
    if (!hit) break;
  }
}

// What a save of two files left on the disk: the files read as the next start finds them,
// before anything completes a change that only one of them holds.
std::string flights_on_disk(const fs::path& dir) {
  close_data_files();
  RecordFile& log = data_file(FileId::LOG);
  RecordFile& programmes = data_file(FileId::FFCLUBS);
  std::string state;
  if (log.open(dir) != 0 || programmes.open(dir) != 0) return "cannot open";
  state = "flights " + std::to_string(log.count());
  if (log.get(1) == 0)
    state += " of " + std::to_string(std::llround(log.buffer().number(LOG::MILES))) + " miles";
  if (programmes.get(1) == 0)
    state += ", balance " + std::to_string(std::llround(programmes.buffer().number(FFC::BALANCE)));
  close_data_files();
  return state;
}

std::string notes_on_disk(const fs::path& dir) {
  close_data_files();
  RecordFile& notes = data_file(FileId::USR_CITY);
  if (notes.open(dir) != 0) return "cannot open";
  std::string state = "notes " + std::to_string(notes.count());
  if (notes.get(1) == 0) state += ": " + notes.buffer().trimmed(USR::NOTE_LINE[0]);
  close_data_files();
  return state;
}

void open_log_form_on_a_new_flight() {
  rec::clear(FileId::LOG, rec::Fill::kBlanks);
  rec::no_current(FileId::LOG);
  ACTION = 1;
}

// A save that writes two files: a flight with its programme's credit (added or changed), a
// city's notes with their memo file.
struct TwoFileSave {
  const char* what;
  void (*prepare)(Scenario& s);  // records, the keys of the save, ACTION and the buffer
  void (*form)();
  std::string (*on_disk)(const fs::path& dir);
  std::string before;
  std::string after;
  std::vector<std::string> contexts;  // of the stop message, one for each file
};

const TwoFileSave kTwoFileSaves[] = {
    {"a new flight credited",
     [](Scenario& s) {
       test::add_program({.name = "Delta", .balance = 1'000});
       log_flight_with_credit(s);
       open_log_form_on_a_new_flight();
     },
     LOGMAINT,
     flights_on_disk,
     "flights 0, balance 1000",
     "flights 1 of 750 miles, balance 1750",
     {"Adding to LOG", "Changing FFCLUBS"}},
    {"a changed flight credited again",
     [](Scenario& s) {
       test::add_program({.name = "Delta", .balance = 1'000});
       open_log_form_on_a_new_flight();
       rec::set_text(LOG::AIRLINE, "Delta");
       rec::buffer(FileId::LOG).set_number(LOG::MILES, 500);
       ASSERT_EQ(rec::add(FileId::LOG), 0);
       s.keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
       s.type("750").keys({key::kEnter, key::kEnter}).type("Y");
       ACTION = 2;
     },
     LOGMAINT,
     flights_on_disk,
     "flights 1 of 500 miles, balance 1000",
     "flights 1 of 750 miles, balance 1750",
     {"Changing LOG", "Changing FFCLUBS"}},
    {"a city's notes",
     [](Scenario& s) {
       s.type("boston").keys({key::kEnter}).type("ma").type("usa").type("hotel");
       s.keys({key::kCtrlEnter});
       rec::clear(FileId::USR_CITY, rec::Fill::kBlanks);
       rec::no_current(FileId::USR_CITY);
       ACTION = 1;
     },
     USR_FROM,
     notes_on_disk,
     "notes 0",
     "notes 1: hotel",
     {"Adding to USR_CITY"}},
};

// Each save of two files with its disk failing once at each operation in turn, as an I/O
// error and as a full disk: a form that closes has left both files changed on the disk; one
// that tells the failure, naming the file and the error, has changed neither, and saves what
// is still typed at the next Ctrl-Enter, both files once.
TEST_F(FileErrorsOnScreens, ASaveOfTwoFilesIsToldWhenEitherFailsAndSavedWholeOnceAgain) {
  for (const TwoFileSave& save : kTwoFileSaves) {
    for (const bool disk_full : {false, true}) {
      const std::string error_text(
          record_error_text(disk_full ? record_error::kDiskFull : record_error::kDiskError));
      std::set<std::string> told_for;  // the contexts told at some point
      for (int point = 1;; ++point) {
        SCOPED_TRACE(std::string(save.what) + ", " + error_text + " at disk operation " +
                     std::to_string(point));
        ASSERT_LT(point, 300) << "never ran clean";
        const fault_vfs::Plan fault{
            .mode = fault_vfs::Mode::kFailOnce, .at_operation = point, .disk_full = disk_full};
        Scenario first;
        save.prepare(first);
        fault_vfs::arm(fault);
        const bool closed = first.run(save.form);
        const bool hit = fault_vfs::triggered();
        fault_vfs::disarm();
        if (closed) {
          EXPECT_EQ(ACTION, 0);
          EXPECT_EQ(save.on_disk(first.dir()), save.after) << "closed as saved";
        } else {
          const auto told = std::find_if(
              save.contexts.begin(), save.contexts.end(), [&](const std::string& context) {
                return first.shows("'" + ("Error: " + error_text + " " + context).substr(0, 32) +
                                   "'");
              });
          ASSERT_NE(told, save.contexts.end()) << first.screen_text();
          told_for.insert(*told);
          EXPECT_EQ(save.on_disk(first.dir()), save.before) << "told as failed";

          Scenario again;
          save.prepare(again);
          again.keys({key::kEnter, key::kCtrlEnter});  // acknowledges the error, saves again
          fault_vfs::arm(fault);
          EXPECT_TRUE(again.run(save.form)) << again.screen_text();
          fault_vfs::disarm();
          EXPECT_EQ(ACTION, 0);
          EXPECT_EQ(save.on_disk(again.dir()), save.after) << "saved again";
        }
        if (!hit) break;
      }
      EXPECT_EQ(told_for.size(), save.contexts.size()) << save.what << ": each file's failure told";
    }
  }
}

// A disk that fails from some operation of a flight's save on: a save told as failed leaves
// the form open and neither file changed, unless the flight could not be taken back out of the
// log either; then the form closes after the message and the next start completes the credit.
TEST_F(FileErrorsOnScreens, AFlightSavedAsTheDiskFailsForGoodIsCreditedWholeOrNotAtAll) {
  int kept_in_the_log = 0;
  for (int point = 1;; ++point) {
    SCOPED_TRACE("disk failing from operation " + std::to_string(point));
    ASSERT_LT(point, 300) << "never ran clean";
    Scenario s;
    kTwoFileSaves[0].prepare(s);
    s.keys({key::kEnter});  // acknowledges an error
    fault_vfs::arm({.mode = fault_vfs::Mode::kFailFromThen, .at_operation = point});
    const bool closed = s.run(LOGMAINT);
    const bool hit = fault_vfs::triggered();
    const bool told = s.console().script_done();
    fault_vfs::disarm();
    close_data_files();
    G_OPENFILES(s.dir());  // the next start
    const std::string next_start = "flights " + std::to_string(rec::file(FileId::LOG).count()) +
                                   ", balance " + std::to_string(test::balance_of(1));
    if (closed) {
      EXPECT_EQ(ACTION, 0);
      EXPECT_EQ(next_start, "flights 1, balance 1750");
      if (told) ++kept_in_the_log;
    } else {
      EXPECT_TRUE(told);
      EXPECT_EQ(next_start, "flights 0, balance 1000");
    }
    if (!hit) break;
  }
  EXPECT_GT(kept_in_the_log, 0);
}

// 3,000 entries with an index page in the middle overwritten: opening a file that large looks
// only at both ends of its indexes, so the damage is met by paging. The list says so where it
// is, marks the file, and the next start rebuilds it.
TEST_F(FileErrorsOnScreens, DamageMetByPgDnIsToldAndRebuiltAtTheNextStart) {
  constexpr int kEntries = 3'000;
  auto damaged_phone_book = [](const fs::path& dir) {
    RecordFile& pho = data_file(FileId::PHONE);
    ASSERT_EQ(pho.create(dir), 0);
    ASSERT_EQ(pho.add_all([n = 0](RecordBuffer& b) mutable {
      b.clear();
      b.set_text(PHO::NAME, "Name " + std::to_string(100'000 + n * 7919 % kEntries));
      return n++ < kEntries;
    }),
              0);
    pho.close();
    const IndexPages index = index_pages(dir / "PHONE.DAT", PHO::NAME_KEY);
    ASSERT_GE(index.pages.size(), 4u);
    const std::int64_t middle = index.pages[index.pages.size() / 2];
    std::fstream file(dir / "PHONE.DAT", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((middle - 1) * index.page_size);
    const std::string garbage(static_cast<std::size_t>(index.page_size), '\x01');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  };
  // One notice names the error and the repair; the paging keys after the damage are refused
  // while it stands, and the run goes on behind it.
  Scenario shown({.prepare = damaged_phone_book});
  for (int page = 0; page < kEntries / 16 + 2; ++page) shown.keys({key::kPgDn});
  EXPECT_FALSE(shown.run(PHONE_MAINT));
  EXPECT_TRUE(shown.shows("Error: KEY FILE MUST BE REBUILT Reading PHONE")) << shown.screen_text();
  EXPECT_TRUE(shown.shows("PHONE.DAT will be rebuilt at the next start")) << shown.screen_text();
  EXPECT_TRUE(shown.shows("Press Enter or Esc to continue")) << shown.screen_text();
  EXPECT_GT(shown.beeps(), 0) << "paging keys refused while the notice stands";

  Scenario closed({.prepare = damaged_phone_book});
  for (int page = 0; page < kEntries / 16 + 2; ++page) closed.keys({key::kPgDn});
  closed.keys({key::kEsc});  // closes the notice, not the program
  EXPECT_FALSE(closed.run(PHONE_MAINT));
  EXPECT_FALSE(closed.shows("will be rebuilt")) << closed.screen_text();
  EXPECT_TRUE(closed.shows("Name 10")) << "the entries read before the damage stay listed";
  close_data_files();
  EXPECT_EQ(data_file(FileId::PHONE).open(shown.dir()), record_error::kRebuildKeys);
  data_file(FileId::PHONE).close();
  G_OPENFILES(shown.dir());
  EXPECT_EQ(rec::file(FileId::PHONE).count(), kEntries);
  rec::set_start(PHO::NAME_KEY);
  int listed = 0;
  while (rec::next(FileId::PHONE)) ++listed;
  EXPECT_EQ(listed, kEntries);
}

}  // namespace
}  // namespace zt
