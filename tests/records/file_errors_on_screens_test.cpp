// The record files' faults as the user meets them on the screens of a whole run: a flight and
// its credit saved by the travel log under a power cut at any disk operation, a disk error
// at any point of a form's add, and index damage met by paging through a list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "data/layouts.h"
#include "engines/record_access.h"
#include "engines/work_variables.h"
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
