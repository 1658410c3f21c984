// Crash safety of the record files: a write that fails at any disk operation, or a power cut
// there, leaves the data file and its memo as they were before or after the write, never in
// between; a program killed in the middle of a burst of writes loses no committed record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/sqlite_fault_vfs.h"
#include "support/temp_directory.h"

namespace zt {
namespace {

namespace err = record_error;

// The files the writes are tried on: one with a memo (its writes commit across two files)
// and one without.
struct Sample {
  FileId id;
  FieldRef name, version, note, last_note;
  KeyRef key;
};
constexpr Sample kNotes{FileId::USR_CITY,  USR::CITY,         USR::STATE,
                        USR::NOTE_LINE[0], USR::NOTE_LINE[7], USR::CITY_KEY};
constexpr Sample kPhoneBook{FileId::PHONE, PHO::NAME,     PHO::STATE,
                            PHO::NOTE,     PHO::ADDRESS1, PHO::NAME_KEY};
const Sample* sample = &kNotes;

RecordFile& usr() {
  return data_file(sample->id);
}

void fill_note(const std::string& city, int version) {
  usr().clear();
  usr().buffer().set_text(sample->name, city);
  usr().buffer().set_text(sample->version, std::to_string(version));
  usr().buffer().set_text(sample->note, city + " version " + std::to_string(version));
  usr().buffer().set_text(sample->last_note,
                          std::string(sample->last_note.width, static_cast<char>('a' + version)));
}

// The whole file as text, in record-number order, after checking that the key order holds
// the same records.
std::string file_state() {
  std::string state;
  usr().set_record_order();
  int records = 0;
  while (usr().next() == 0) {
    ++records;
    state += std::to_string(usr().pointer()) + ":" + usr().buffer().trimmed(sample->name) + "/" +
             usr().buffer().trimmed(sample->version) + "/" + usr().buffer().trimmed(sample->note) +
             "/" + usr().buffer().trimmed(sample->last_note) + "\n";
  }
  usr().set_position(sample->key);
  int keyed = 0;
  while (usr().next() == 0) ++keyed;
  EXPECT_EQ(keyed, records) << "the key holds every record once";
  return state;
}

class FaultedWrites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fault_vfs::install(); }
  void SetUp() override { set_record_file_vfs(fault_vfs::kName); }
  void TearDown() override {
    fault_vfs::disarm();
    close_all_data_files();
    set_record_file_vfs("");
    sample = &kNotes;
  }

  struct Operation {
    const char* name;
    std::function<int()> run;
  };
  static std::vector<Operation> operations() {
    return {
        {"add",
         [] {
           fill_note("Denver", 1);
           return usr().add();
         }},
        {"put",
         [] {
           if (usr().get(2) != 0) return usr().error_code();
           fill_note("Boston", 2);
           return usr().put();
         }},
        {"delete", [] { return usr().get(2) != 0 ? usr().error_code() : usr().remove(); }},
    };
  }

  // A fresh file of three notes in `folder`; returns its state.
  static std::string three_notes(const TempDirectory& folder) {
    EXPECT_EQ(usr().create(folder.path()), 0);
    for (const char* city : {"Albany", "Boston", "Chicago"}) {
      fill_note(city, 0);
      EXPECT_EQ(usr().add(), 0);
    }
    return file_state();
  }

  // Runs `operation` with the fault at each disk operation in turn until it runs clean.
  void every_fault_point(const Operation& operation, fault_vfs::Mode mode, std::uint32_t seed) {
    std::string after;
    {
      TempDirectory folder;
      three_notes(folder);
      ASSERT_EQ(operation.run(), 0);
      after = file_state();
      usr().close();
    }
    for (int point = 1; point < 200; ++point) {
      TempDirectory folder;
      const std::string before = three_notes(folder);
      fault_vfs::arm(
          {.mode = mode, .at_operation = point, .disk_full = point % 3 == 0, .seed = seed});
      const int rc = operation.run();
      const bool hit = fault_vfs::triggered();
      if (mode == fault_vfs::Mode::kPowerLoss) {
        usr().close();  // the program dies here; nothing more reaches the disk
        fault_vfs::drop_unsynced_writes();
      }
      fault_vfs::disarm();
      usr().close();
      ASSERT_EQ(usr().open(folder.path()), 0)
          << operation.name << " point " << point << ": " << usr().error_text();
      const std::string now = file_state();
      EXPECT_TRUE(now == before || now == after)
          << operation.name << " point " << point << " left:\n"
          << now;
      if (!hit) {
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(now, after);
        return;
      }
      if (mode != fault_vfs::Mode::kPowerLoss && rc == 0) {
        EXPECT_EQ(now, after) << operation.name << " point " << point << " reported success";
      }
      if (rc != 0) {
        EXPECT_FALSE(usr().error_text().empty());
      }
      usr().close();
    }
    FAIL() << operation.name << " never ran clean";
  }
};

TEST_F(FaultedWrites, DiskFailingFromAnyPointOn) {
  for (const Operation& operation : operations())
    every_fault_point(operation, fault_vfs::Mode::kFailFromThen, 1);
}

TEST_F(FaultedWrites, OneFailedDiskOperation) {
  for (const Operation& operation : operations())
    every_fault_point(operation, fault_vfs::Mode::kFailOnce, 1);
}

TEST_F(FaultedWrites, PowerCutAtAnyPoint) {
  for (std::uint32_t seed : {1u, 2u, 3u})
    for (const Operation& operation : operations())
      every_fault_point(operation, fault_vfs::Mode::kPowerLoss, seed);
}

// A disk error at any operation of a write, seen through the same open file: what the write
// reported is what the file holds (a failed write changed nothing, a successful one is all
// there), and the next write works once the disk does, without restarting.
TEST_F(FaultedWrites, AnErrorAtAnyPointIsReportedTruthfullyAndTheNextWriteWorks) {
  struct Fault {
    fault_vfs::Mode mode;
    bool disk_full;
  };
  const Fault faults[] = {{fault_vfs::Mode::kFailOnce, false},
                          {fault_vfs::Mode::kFailOnce, true},
                          {fault_vfs::Mode::kFailFromThen, false}};
  for (const Sample* file : {&kNotes, &kPhoneBook}) {
    sample = file;
    for (const Fault& fault : faults) {
      for (const Operation& operation : operations()) {
        std::string after;
        {
          TempDirectory folder;
          three_notes(folder);
          ASSERT_EQ(operation.run(), 0);
          after = file_state();
          usr().close();
        }
        for (int point = 1;; ++point) {
          SCOPED_TRACE(std::string(usr().name()) + " " + operation.name + " point " +
                       std::to_string(point) + (fault.disk_full ? " full" : "") +
                       (fault.mode == fault_vfs::Mode::kFailOnce ? " once" : " from then on"));
          ASSERT_LT(point, 200) << "never ran clean";
          TempDirectory folder;
          const std::string before = three_notes(folder);
          fault_vfs::arm({.mode = fault.mode, .at_operation = point, .disk_full = fault.disk_full});
          const int rc = operation.run();
          const bool hit = fault_vfs::triggered();
          fault_vfs::disarm();
          const std::string now = file_state();
          if (rc == 0)
            EXPECT_EQ(now, after) << "reported as saved";
          else if (fault.mode == fault_vfs::Mode::kFailOnce)
            EXPECT_EQ(now, before) << "reported as failed: " << usr().error_text();
          else  // the disk failed until now: the file could not be asked at the time
            EXPECT_TRUE(now == before || now == after) << now;
          fill_note("Erie", 3);
          ASSERT_EQ(usr().add(), 0) << usr().error_text();
          const std::string with_next = file_state();
          usr().close();
          ASSERT_EQ(usr().open(folder.path()), 0);
          EXPECT_EQ(file_state(), with_next) << "on the disk as seen";
          usr().close();
          if (!hit) break;
        }
      }
    }
  }
}

TEST_F(FaultedWrites, FileWorksOnAfterAFailedWrite) {
  TempDirectory folder;
  three_notes(folder);
  fault_vfs::arm({.mode = fault_vfs::Mode::kFailOnce, .at_operation = 1, .disk_full = true});
  fill_note("Denver", 1);
  EXPECT_EQ(usr().add(), err::kDiskFull);
  EXPECT_EQ(usr().error_text(), "DISK FULL");
  fault_vfs::disarm();
  ASSERT_EQ(usr().add(), 0);
  EXPECT_EQ(usr().count(), 4);
}

// Many records added at once on a disk that fails: all of them or none, and the failure is told.
TEST_F(FaultedWrites, AFailedBulkAddIsToldAndAddsNothing) {
  const struct {
    fault_vfs::Mode mode;
    int at_operation;
  } faults[] = {{fault_vfs::Mode::kFailFromThen, 1},
                {fault_vfs::Mode::kFailOnce, 1},
                {fault_vfs::Mode::kFailFromThen, 3}};
  for (const auto& fault : faults) {
    TempDirectory folder;
    const std::string before = three_notes(folder);
    fault_vfs::arm({.mode = fault.mode, .at_operation = fault.at_operation, .disk_full = true});
    int added = 0;
    const int rc = usr().add_all([&](RecordBuffer&) {
      if (added == 5) return false;
      fill_note("Denver", 0);
      ++added;
      return true;
    });
    const bool hit = fault_vfs::triggered();
    fault_vfs::disarm();
    usr().close();
    ASSERT_TRUE(hit);
    EXPECT_NE(rc, 0) << "at operation " << fault.at_operation;
    ASSERT_EQ(usr().open(folder.path()), 0);
    EXPECT_EQ(file_state(), before);
    usr().close();
  }
}

// Opening sound files reads them and nothing more: a start changes nothing on the disk, so a
// start cut short can never leave a journal behind.
TEST_F(FaultedWrites, OpeningSoundFilesWritesNothing) {
  TempDirectory folder;
  for (FileId id : kOpeningOrder) ASSERT_EQ(data_file(id).create(folder.path()), 0);
  fill_note("Albany", 0);
  ASSERT_EQ(usr().add(), 0);
  // A flight saved with its credit: the notes of that change are read at every start.
  RecordFile& programmes = data_file(FileId::FFCLUBS);
  programmes.clear();
  ASSERT_EQ(programmes.add(), 0);
  data_file(FileId::LOG).clear();
  ASSERT_EQ(data_file(FileId::LOG).add_with(programmes), 0);
  close_all_data_files();
  fault_vfs::arm({.mode = fault_vfs::Mode::kFailFromThen, .at_operation = 1});
  for (FileId id : kOpeningOrder)
    EXPECT_EQ(data_file(id).open(folder.path()), 0) << data_file(id).name();
  complete_linked_writes();
  EXPECT_EQ(usr().count(), 1);
  EXPECT_EQ(fault_vfs::operations(), 0);
  close_all_data_files();
  EXPECT_EQ(fault_vfs::operations(), 0);
}

// A child adds, changes and deletes notes and reports each committed write through a pipe;
// it is killed at a random moment. Every reported write must be found, whole.
TEST(KilledProgram, KeepsEveryCommittedRecord) {
  std::mt19937 random(20260101);
  for (int round = 0; round < 25; ++round) {
    TempDirectory folder;
    ASSERT_EQ(usr().create(folder.path()), 0);
    usr().close();
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(report[0]);
      if (usr().open(folder.path()) != 0) ::_exit(2);
      for (int i = 1;; ++i) {
        fill_note("City " + std::to_string(i), 0);
        if (usr().add() != 0) ::_exit(3);
        char message[5] = {'A'};
        std::int32_t number = usr().pointer();
        std::memcpy(message + 1, &number, 4);
        (void)!::write(report[1], message, 5);
        if (i % 3 == 0 && usr().get(number - 1) == 0) {
          fill_note("City " + std::to_string(i - 1), 1);
          if (usr().put() == 0) {
            message[0] = 'P';
            number -= 1;
            std::memcpy(message + 1, &number, 4);
            (void)!::write(report[1], message, 5);
          }
        }
        // A delete is announced first: the kill may fall between its commit and its report.
        if (i % 4 == 0 && usr().get(number) == 0) {
          message[0] = 'd';
          std::memcpy(message + 1, &number, 4);
          (void)!::write(report[1], message, 5);
          if (usr().remove() != 0) ::_exit(4);
          message[0] = 'D';
          std::memcpy(message + 1, &number, 4);
          (void)!::write(report[1], message, 5);
        }
      }
    }
    ::close(report[1]);
    constexpr int kDeleted = -1, kMayBeDeleted = -2;
    std::map<std::int32_t, int> committed;  // record number -> version, or a delete
    auto take = [&](const char* message) {
      std::int32_t number;
      std::memcpy(&number, message + 1, 4);
      committed[number] = message[0] == 'A'   ? 0
                          : message[0] == 'P' ? 1
                          : message[0] == 'd' ? kMayBeDeleted
                                              : kDeleted;
    };
    // The clock starts with the first committed write, however slowly the child started.
    char message[5];
    ASSERT_EQ(::read(report[0], message, 5), 5);
    take(message);
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(report[0], message, 5) == 5) take(message);
    ::close(report[0]);

    ASSERT_EQ(usr().open(folder.path()), 0) << "round " << round << ": " << usr().error_text();
    for (const auto& [number, version] : committed) {
      const int rc = usr().get(number);
      if (version == kMayBeDeleted) continue;
      if (version == kDeleted) {
        EXPECT_EQ(rc, err::kRecordNotFound) << "deleted record " << number;
        continue;
      }
      ASSERT_EQ(rc, 0) << "round " << round << " record " << number;
      EXPECT_GE(std::stoi(usr().buffer().trimmed(USR::STATE)), version);
    }
    // Every record there is whole: its memo belongs to it and to the same version.
    usr().set_record_order();
    while (usr().next() == 0) {
      const std::string city = usr().buffer().trimmed(USR::CITY);
      const int version = std::stoi(usr().buffer().trimmed(USR::STATE));
      EXPECT_EQ(usr().buffer().trimmed(USR::NOTE_LINE[0]),
                city + " version " + std::to_string(version));
      EXPECT_EQ(usr().buffer().text(USR::NOTE_LINE[7]),
                std::string(60, static_cast<char>('a' + version)));
    }
    usr().close();
  }
}

}  // namespace
}  // namespace zt
