// A change of two files at once, as the travel log saves a flight with its programme's new
// balance: under a power cut or a failing disk at any disk operation of the save, both files
// end changed or neither does, once the files are opened again (or, in the same run, before
// the programme file is used again).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/sqlite_fault_vfs.h"
#include "services/time/day_number.h"
#include "support/temp_directory.h"

namespace zt {
namespace {

namespace err = record_error;
namespace fs = std::filesystem;

RecordFile& log_file() {
  return data_file(FileId::LOG);
}
RecordFile& programmes() {
  return data_file(FileId::FFCLUBS);
}

constexpr std::int64_t kBalance = 1'000;
constexpr std::int64_t kCredit = 750;

class LinkedWrites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fault_vfs::install(); }
  void SetUp() override { set_record_file_vfs(fault_vfs::kName); }
  void TearDown() override {
    fault_vfs::disarm();
    close_all_data_files();
    set_record_file_vfs("");
  }

  // LOG.DAT with one flight and FFCLUBS.DAT with two programmes, Delta holding kBalance.
  static void make_files(const fs::path& folder) {
    ASSERT_EQ(programmes().create(folder), 0);
    for (const char* name : {"American", "Delta"}) {
      programmes().clear();
      programmes().buffer().set_text(FFC::DESC, name);
      programmes().buffer().set_number(FFC::BALANCE, kBalance);
      ASSERT_EQ(programmes().add(), 0);
    }
    ASSERT_EQ(log_file().create(folder), 0);
    fill_flight("Delta", 500, kBalance);
    ASSERT_EQ(log_file().add(), 0);
  }
  static void fill_flight(const char* airline, int miles, std::int64_t points) {
    log_file().clear();
    log_file().buffer().set_number(LOG::DATE, day_number(2026, 12, 1));
    log_file().buffer().set_text(LOG::AIRLINE, airline);
    log_file().buffer().set_number(LOG::MILES, miles);
    log_file().buffer().set_number(LOG::POINTS, static_cast<double>(points));
  }

  // The save of a new flight with its credit, or of a changed flight credited again.
  static int save(bool new_flight) {
    if (programmes().get(2) != 0) return programmes().error_code();
    const std::int64_t balance = programmes().buffer().scaled(FFC::BALANCE) + kCredit;
    programmes().buffer().set_number(FFC::BALANCE, static_cast<double>(balance));
    if (new_flight) {
      fill_flight("Delta", 750, balance);
      return log_file().add_with(programmes());
    }
    if (log_file().get(1) != 0) return log_file().error_code();
    log_file().buffer().set_number(LOG::MILES, 750);
    log_file().buffer().set_number(LOG::POINTS, static_cast<double>(balance));
    return log_file().put_with(programmes());
  }

  // "flights N, miles of the first, Delta's balance, American's balance".
  static std::string state() {
    std::string text = "flights " + std::to_string(log_file().count());
    if (log_file().get(1) == 0)
      text += ", first " + std::to_string(log_file().buffer().scaled(LOG::MILES));
    for (std::int32_t programme : {2, 1})
      text += programmes().get(programme) == 0
                  ? ", " + std::to_string(programmes().buffer().scaled(FFC::BALANCE))
                  : ", gone";
    return text;
  }
  static void open_both(const fs::path& folder) {
    ASSERT_EQ(programmes().open(folder), 0) << programmes().error_text();
    ASSERT_EQ(log_file().open(folder), 0) << log_file().error_text();
    complete_linked_writes();
  }
};

TEST_F(LinkedWrites, AFlightAndItsCreditAreOneChangeUnderAPowerCutAnywhere) {
  for (const bool new_flight : {true, false}) {
    const std::string before = "flights 1, first 500, 1000, 1000";
    const std::string after =
        new_flight ? "flights 2, first 500, 1750, 1000" : "flights 1, first 750, 1750, 1000";
    for (std::uint32_t seed : {1u, 2u}) {
      for (int point = 1;; ++point) {
        SCOPED_TRACE((new_flight ? "new flight, point " : "changed flight, point ") +
                     std::to_string(point) + ", seed " + std::to_string(seed));
        ASSERT_LT(point, 300) << "never ran clean";
        TempDirectory folder;
        make_files(folder.path());
        fault_vfs::arm({.mode = fault_vfs::Mode::kPowerLoss, .at_operation = point, .seed = seed});
        const int rc = save(new_flight);
        const bool hit = fault_vfs::triggered();
        close_all_data_files();  // the program dies here
        fault_vfs::drop_unsynced_writes();
        fault_vfs::disarm();
        open_both(folder.path());
        const std::string now = state();
        EXPECT_TRUE(now == before || now == after) << now;
        if (!hit) {
          EXPECT_EQ(rc, 0);
          EXPECT_EQ(now, after);
          close_all_data_files();
          break;
        }
        close_all_data_files();
      }
    }
  }
}

// A failing disk while the program runs: a save reported as failed changed neither file, one
// reported as done shows in both as soon as they are read, and the next save works once the
// disk does.
TEST_F(LinkedWrites, ADiskErrorAnywhereLeavesBothOrNeitherInTheRunningProgram) {
  struct Fault {
    fault_vfs::Mode mode;
    bool disk_full;
  };
  const Fault faults[] = {{fault_vfs::Mode::kFailOnce, false},
                          {fault_vfs::Mode::kFailOnce, true},
                          {fault_vfs::Mode::kFailFromThen, false}};
  for (const Fault& fault : faults) {
    for (int point = 1;; ++point) {
      SCOPED_TRACE("point " + std::to_string(point) + (fault.disk_full ? " full" : "") +
                   (fault.mode == fault_vfs::Mode::kFailOnce ? " once" : " from then on"));
      ASSERT_LT(point, 300) << "never ran clean";
      TempDirectory folder;
      make_files(folder.path());
      fault_vfs::arm({.mode = fault.mode, .at_operation = point, .disk_full = fault.disk_full});
      const int rc = save(true);
      const bool hit = fault_vfs::triggered();
      fault_vfs::disarm();
      const std::string now = state();
      if (rc == 0)
        EXPECT_EQ(now, "flights 2, first 500, 1750, 1000") << "reported as saved";
      else
        EXPECT_EQ(now, "flights 1, first 500, 1000, 1000") << log_file().error_text();
      ASSERT_EQ(save(true), 0) << log_file().error_text();
      const std::string with_next = state();
      close_all_data_files();
      open_both(folder.path());
      EXPECT_EQ(state(), with_next) << "on the disk as seen";
      close_all_data_files();
      if (!hit) break;
    }
  }
}

// The programme file is never written over with a change it has taken in already, nor with
// one it never saw: a programme changed after its credit keeps that change through key
// rebuilds of both files, and a copy from before the last change taken in is left as it is.
TEST_F(LinkedWrites, OnlyTheChangeAFileStillOwesIsEverMadeAgain) {
  {
    TempDirectory folder;
    make_files(folder.path());
    ASSERT_EQ(save(true), 0);
    ASSERT_EQ(programmes().get(2), 0);
    programmes().buffer().set_number(FFC::BALANCE, 7'777);
    ASSERT_EQ(programmes().put(), 0);
    ASSERT_EQ(programmes().rebuild_keys(), 0);
    ASSERT_EQ(log_file().rebuild_keys(), 0);
    close_all_data_files();
    open_both(folder.path());
    EXPECT_EQ(state(), "flights 2, first 500, 7777, 1000");
    close_all_data_files();
  }
  TempDirectory folder;
  make_files(folder.path());
  close_all_data_files();
  fs::copy_file(folder / "FFCLUBS.DAT", folder / "old copy");
  open_both(folder.path());
  ASSERT_EQ(save(true), 0);
  ASSERT_EQ(save(true), 0);
  close_all_data_files();
  fs::rename(folder / "old copy", folder / "FFCLUBS.DAT");
  open_both(folder.path());
  EXPECT_EQ(state(), "flights 3, first 500, 1000, 1000");
}

TEST_F(LinkedWrites, NothingIsWrittenWithoutACurrentRecordInTheOtherFile) {
  TempDirectory folder;
  make_files(folder.path());
  programmes().no_current_record();
  fill_flight("Delta", 100, 0);
  EXPECT_EQ(log_file().add_with(programmes()), err::kRecordNotAvailable);
  EXPECT_EQ(state(), "flights 1, first 500, 1000, 1000");
}

}  // namespace
}  // namespace zt
