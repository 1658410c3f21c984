// The backup of a data folder, run in the test's own process so that the disk under it can
// fail: what it copies and counts, the destinations it refuses, damaged files told and left
// out, and a failure at any point of the writing that leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/folder_tools.h"
#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "services/records/sqlite_fault_vfs.h"
#include "support/temp_directory.h"
#include "tests/app/folder_tools_runs.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

Told backup(const fs::path& folder, const fs::path& destination) {
  return told_by(
      [&](const ToolOutput& output) { return back_up(folder, destination.string(), output); });
}

// A failed ASSERT here returns from this helper and not from the test that called it, which goes
// on. count must be at least 1, as the name is worked out modulo count.
void add_phone_entries(const fs::path& folder, int count) {
  RecordFile& pho = data_file(FileId::PHONE);
  ASSERT_EQ(pho.create(folder), 0);
  // add_all asks for one record a call until it gets false. The call with n equal to count fills
  // the buffer once more but returns false, and that record is not kept: 300 asked for gives 300
  // in the file.
  ASSERT_EQ(pho.add_all([n = 0, count](RecordBuffer& b) mutable {
    b.clear();
    // 7919 is prime, so unless count is a multiple of it the names are all different and come out
    // of order: with 300 they begin 0, 119, 238, 57. The product fits a 32-bit int up to n =
    // 271,181.
    b.set_text(PHO::NAME, "Name " + std::to_string(n * 7919 % count));
    b.set_text(PHO::NOTE, std::string(50, 'n'));
    return n++ < count;
  }),
            0);
  pho.close();
}

// A phone book, two city notes with their memo, and the other files empty.
void fill_folder(const fs::path& folder) {
  for (const FileLayout* layout : kLayouts) {
    ASSERT_EQ(data_file(layout->id).create(folder), 0);
    data_file(layout->id).close();
  }
  add_phone_entries(folder, 300);
  RecordFile& usr = data_file(FileId::USR_CITY);
  ASSERT_EQ(usr.open(folder), 0);
  // \x81 is the u with two dots in code page 437; the r after it is no hexadecimal digit, so the
  // escape ends there.
  for (const char* city : {"Boston", "Z\x81rich"}) {
    usr.clear();
    usr.buffer().set_text(USR::CITY, city);
    usr.buffer().set_text(USR::NOTE_LINE[0], std::string("hotel in ") + city);
    ASSERT_EQ(usr.add(), 0);
  }
  usr.close();
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Backup : public ::testing::Test {
 protected:
  // Runs after a failed assertion too. The fault is disarmed first so that closing the files
  // cannot run into it, and the files are closed before the two temporary directories are
  // destroyed with the fixture.
  void TearDown() override {
    fault_vfs::disarm();
    set_record_file_vfs("");
    close_all_data_files();
  }
  TempDirectory folder_, elsewhere_;
};

TEST_F(Backup, CopiesEveryFileWithItsCountAndTheCopyIsADataFolder) {
  fill_folder(folder_.path());
  const fs::path destination = elsewhere_ / "backup";
  const Told told = backup(folder_.path(), destination);
  ASSERT_EQ(told.status, 0) << told.err;
  EXPECT_EQ(told.err, "");
  // Ten .DAT files and the memo file, which has a line of its own and counts notes, make the
  // eleven.
  EXPECT_EQ(told.out,
            "CITY.DAT             0 records\n"
            "EXPENSE.DAT          0 records\n"
            "FFCLUBS.DAT          0 records\n"
            "LOG.DAT              0 records\n"
            "MILEAGE.DAT          0 records\n"
            "PHONE.DAT          300 records\n"
            "SPECFILE.DAT         0 records\n"
            "TSKFILE.DAT          0 records\n"
            "USR_CITY.DAT         2 records\n"
            "USR_CITY.MEM         2 notes\n"
            "X_REF.DAT            0 records\n"
            "11 files copied to " +
                destination.string() + "\n");
  EXPECT_EQ(names_in(destination), names_in(folder_.path()));
  for (const FileLayout* layout : kLayouts)
    EXPECT_EQ(data_file(layout->id).open(destination), 0) << layout->file_name;
  RecordFile& usr = data_file(FileId::USR_CITY);
  usr.clear();
  // The search value has small letters and a plain u, yet must find the city stored with a capital
  // and \x81: the key passes over case and accent, while the note comes back with its bytes
  // unchanged.
  usr.buffer().set_text(USR::CITY, "zurich");
  ASSERT_EQ(usr.get(USR::CITY_KEY), 0);
  EXPECT_EQ(usr.buffer().trimmed(USR::NOTE_LINE[0]), "hotel in Z\x81rich");
  EXPECT_EQ(data_file(FileId::PHONE).count(), 300);
}

TEST_F(Backup, AFolderWithSomeFilesMissingIsCopiedAsItIs) {
  add_phone_entries(folder_.path(), 5);
  const Told told = backup(folder_.path(), elsewhere_.path());
  EXPECT_EQ(told.status, 0) << told.err;
  EXPECT_NE(told.out.find("LOG.DAT      not there\n"), std::string::npos) << told.out;
  EXPECT_NE(told.out.find("PHONE.DAT            5 records\n"), std::string::npos) << told.out;
  EXPECT_EQ(names_in(elsewhere_.path()), std::vector<std::string>{"PHONE.DAT"});

  TempDirectory empty;
  const Told nothing = backup(empty.path(), elsewhere_ / "other");
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.err.find("holds no record files: nothing was written"), std::string::npos);
  EXPECT_FALSE(fs::exists(elsewhere_ / "other"));
}

TEST_F(Backup, ADestinationThatIsNotANewOrEmptyFolderOutsideIsRefused) {
  fill_folder(folder_.path());
  fs::create_directory(folder_ / "inside");
  fs::create_directory(elsewhere_ / "full");
  std::ofstream(elsewhere_ / "full" / "keep.txt") << "mine";
  std::ofstream(elsewhere_ / "a-file") << "mine";
  std::ofstream(elsewhere_ / "a-\x1B]0;title\x07-file") << "mine";
  // The link's path lies outside the data folder but leads into it, so the refusal must go by
  // where the path leads and not by its text.
  fs::create_directory_symlink(folder_.path(), elsewhere_ / "link-to-folder");
  // The data folder itself is refused as not empty, not as inside itself. A missing parent is not
  // made: the system's own error text is expected.
  const struct {
    fs::path destination;
    std::string why;
  } cases[] = {
      {elsewhere_ / "a-file", "is not a folder"},
      {elsewhere_ / "full", "is not an empty folder"},
      {folder_ / "inside", "is inside the data folder"},
      {folder_ / "new", "is inside the data folder"},
      {folder_.path(), "is not an empty folder"},
      {elsewhere_ / "link-to-folder" / "new", "is inside the data folder"},
      {elsewhere_ / "no" / "such" / "parent", "No such file or directory"},
      {elsewhere_ / "a-\x1B]0;title\x07-file", "is not a folder"},
  };
  const std::vector<std::string> before = names_in(folder_.path());
  for (const auto& c : cases) {
    const Told told = backup(folder_.path(), c.destination);
    EXPECT_EQ(told.status, 1) << c.destination;
    EXPECT_EQ(told.out, "");
    // A name's control characters reach the terminal as question marks.
    std::string named = c.destination.string();
    std::replace_if(
        named.begin(), named.end(), [](char b) { return b == '\x1B' || b == '\x07'; }, '?');
    EXPECT_EQ(told.err, "zorvante: " + named + ": " + c.why + ": nothing was written\n");
  }
  EXPECT_EQ(names_in(folder_.path()), before);
  EXPECT_EQ(names_in(elsewhere_ / "full"), std::vector<std::string>{"keep.txt"});
  EXPECT_TRUE(fs::is_empty(folder_ / "inside"));
  EXPECT_FALSE(fs::exists(elsewhere_ / "no"));
}

// Damage found when a file is opened, and damage that only a check of the whole copy finds:
// the file is named with what is wrong and left out, the others are copied, the status is 1.
TEST_F(Backup, ADamagedFileIsToldAndLeftOutAndTheOthersAreCopied) {
  fill_folder(folder_.path());
  const IndexPages index = index_pages(folder_ / "PHONE.DAT", PHO::NAME_KEY);
  ASSERT_GE(index.pages.size(), 3u);
  // SQLite numbers pages from 1, so page p starts at (p - 1) * page_size: page 5 of 4096 bytes
  // would start at 16,384. The whole page is overwritten, which opening the file already notices.
  write_bytes(folder_ / "PHONE.DAT", (index.pages[1] - 1) * index.page_size,
              std::string(index.page_size, 'Z'));
  Told told = backup(folder_.path(), elsewhere_ / "first");
  EXPECT_EQ(told.status, 1);
  EXPECT_EQ(told.err,
            "zorvante: PHONE.DAT: KEY FILE MUST BE REBUILT: not copied ('zorvante check --repair' "
            "mends it)\n");
  EXPECT_NE(told.out.find("10 files copied"), std::string::npos) << told.out;
  EXPECT_FALSE(fs::exists(elsewhere_ / "first" / "PHONE.DAT"));

  // A large file's open looks only at the ends of its key orders.
  fs::remove(folder_ / "PHONE.DAT");
  add_phone_entries(folder_.path(), 3000);
  const IndexPages large = index_pages(folder_ / "PHONE.DAT", PHO::ZIP_KEY);
  // With four pages or more, size / 2 picks an index of at least 2 that is not the last, so the
  // damage lies away from both ends of the list: 4 pages give index 2.
  ASSERT_GE(large.pages.size(), 4u);
  // Starting eight bytes in leaves the first fields of SQLite's page header whole, so the page
  // keeps its type and its cell count; the 16 bytes written spoil what follows.
  write_bytes(folder_ / "PHONE.DAT",
              (large.pages[large.pages.size() / 2] - 1) * large.page_size + 8,
              std::string(16, '\x01'));
  told = backup(folder_.path(), elsewhere_ / "second");
  EXPECT_EQ(told.status, 1);
  EXPECT_TRUE(told.err.starts_with("zorvante: PHONE.DAT: DATA FILE DAMAGED: ")) << told.err;
  EXPECT_TRUE(told.err.ends_with(": not copied\n")) << told.err;
  EXPECT_NE(told.out.find("10 files copied"), std::string::npos) << told.out;
  EXPECT_EQ(names_in(elsewhere_ / "second").size(), 10u);
}

// A disk that fails at any write, sync or truncation of the backup, from then on or once,
// as an I/O error or a full disk: the backup says so and what it wrote is gone, a folder it
// made included; an empty folder it was given stays, empty.
TEST_F(Backup, AFailureAtAnyPointOfTheWritingLeavesNothing) {
  fill_folder(folder_.path());
  // Installed after the folder is filled, so that making the test data does not go through the
  // failing file system.
  fault_vfs::install();
  set_record_file_vfs(fault_vfs::kName);
  const struct {
    fault_vfs::Mode mode;
    bool disk_full;
    const char* told;
  } faults[] = {
      {fault_vfs::Mode::kFailFromThen, false, "DISK I/O ERROR"},
      {fault_vfs::Mode::kFailOnce, true, "DISK FULL"},
  };
  for (const auto& fault : faults) {
    for (const bool given_empty : {false, true}) {
      int point = 1;
      // Each round fails one operation later than the last, until a run ends before the armed one
      // is reached; that run must succeed and ends the loop. A fresh target each time keeps one
      // round's remains from the next.
      for (;; ++point) {
        TempDirectory target;
        const fs::path destination = given_empty ? target.path() : target / "backup";
        fault_vfs::arm({.mode = fault.mode, .at_operation = point, .disk_full = fault.disk_full});
        const Told told = backup(folder_.path(), destination);
        const bool triggered = fault_vfs::triggered();
        fault_vfs::disarm();
        if (!triggered) {
          EXPECT_EQ(told.status, 0) << told.err;
          break;
        }
        SCOPED_TRACE("failing at point " + std::to_string(point));
        EXPECT_EQ(told.status, 1);
        // A failed run prints no counts, not even for files copied before the fault, since the
        // whole copy is taken away again.
        EXPECT_EQ(told.out, "");
        EXPECT_NE(told.err.find(fault.told), std::string::npos) << told.err;
        EXPECT_NE(told.err.find("the backup was not made, and what it wrote to " +
                                destination.string() + " was removed"),
                  std::string::npos)
            << told.err;
        EXPECT_EQ(fs::exists(destination), given_empty);
        if (given_empty) {
          EXPECT_TRUE(fs::is_empty(destination));
        }
      }
      // The loop ends one past the last failing point, so more than 11 means that at least 11
      // points failed, as many as there are files.
      EXPECT_GT(point, 11) << "every file's copy writes";
    }
  }
}

// A real full disk: a small tmpfs as the destination (root only; skipped elsewhere).
TEST_F(Backup, AFullDiskLeavesNothing) {
  // The notes alone come to 20,000 x 50 = 1,000,000 bytes, nearly twice the 524,288 of the disk
  // below, so the copy cannot fit.
  add_phone_entries(folder_.path(), 20000);
  const fs::path disk = elsewhere_ / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  // Unmounts however the test ends from here, a failed ASSERT included, and before the fixture
  // removes the directory under the mount. MNT_DETACH takes the mount away even while something in
  // it is open.
  struct Unmount {
    const fs::path& disk;
    ~Unmount() { ::umount2(disk.c_str(), MNT_DETACH); }
  } unmount{disk};
  const Told told = backup(folder_.path(), disk);
  EXPECT_EQ(told.status, 1);
  EXPECT_NE(told.err.find("PHONE.DAT: DISK FULL: the backup was not made"), std::string::npos)
      << told.err;
  // Looked at while the disk is still mounted; after the unmount the path would show the empty
  // directory beneath and prove nothing.
  EXPECT_TRUE(fs::is_empty(disk));
}

}  // namespace
}  // namespace zt
