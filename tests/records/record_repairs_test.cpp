// The repairs of damaged record files one by one, and the check that says which each file
// needs: records saved from around damaged pages, the damaged file kept under a name of its
// own, nothing lost when a repair is cut short, and a check that changes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "services/records/sqlite_fault_vfs.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"
#include "tests/records/started_together.h"

namespace zt {
namespace {

namespace err = record_error;
namespace fs = std::filesystem;

std::string name_of(std::int64_t record_number) {
  return "Name " + std::to_string(100'000 + record_number);
}

void overwrite_page(const fs::path& file, const TablePages& pages, std::int64_t page) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp((page - 1) * pages.page_size);
  const std::string garbage(static_cast<std::size_t>(pages.page_size), '\xAB');
  out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// PHONE.DAT with `entries` entries, record n named name_of(n), closed again.
void make_phone_book(const fs::path& dir, int entries) {
  RecordFile& pho = data_file(FileId::PHONE);
  ASSERT_EQ(pho.create(dir), 0);
  ASSERT_EQ(pho.add_all([n = 0, entries](RecordBuffer& b) mutable {
    b.clear();
    b.set_text(PHO::NAME, name_of(n + 1));
    b.set_text(PHO::NOTE, std::string(60, 'n'));
    return n++ < entries;
  }),
            0);
  pho.close();
}

// USR_CITY.DAT with `cities` cities, each with a note naming it, closed again.
void make_cities(const fs::path& dir, int cities) {
  RecordFile& usr = data_file(FileId::USR_CITY);
  ASSERT_EQ(usr.create(dir), 0);
  ASSERT_EQ(usr.add_all([n = 0, cities](RecordBuffer& b) mutable {
    b.clear();
    b.set_text(USR::CITY, name_of(n + 1));
    for (const FieldRef& line : USR::NOTE_LINE) b.set_text(line, "note of " + name_of(n + 1));
    return n++ < cities;
  }),
            0);
  usr.close();
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> folder_contents(const fs::path& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir))
    contents[entry.path().filename().string()] =
        fs::is_regular_file(entry.path()) ? read_all(entry.path()) : "(not a file)";
  return contents;
}

class RecordRepairs : public ::testing::Test {
 protected:
  void TearDown() override { close_all_data_files(); }
  TempDirectory folder_;
};

// Damaged leaves of a large file's records are not looked at by the open: a read meets them,
// marks the file, the next open asks for the rebuild, the rebuild finds records it cannot read,
// and the salvage saves every record of every other page, with whole keys.
TEST_F(RecordRepairs, SalvageSavesEveryRecordOffTheDamagedPages) {
  constexpr int kEntries = 3'000;
  struct Case {
    const char* what;
    std::function<std::vector<std::size_t>(std::size_t leaves)> damaged;
  };
  const Case cases[] = {
      {"the first leaf", [](std::size_t) { return std::vector<std::size_t>{0}; }},
      {"a leaf in the middle", [](std::size_t n) { return std::vector<std::size_t>{n / 2}; }},
      {"the last leaf", [](std::size_t n) { return std::vector<std::size_t>{n - 1}; }},
      {"two leaves apart",
       [](std::size_t n) {
         return std::vector<std::size_t>{1, n / 2 + 2};
       }},
      {"three leaves side by side",
       [](std::size_t n) {
         return std::vector<std::size_t>{n / 3, n / 3 + 1, n / 3 + 2};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory folder;
    make_phone_book(folder.path(), kEntries);
    const fs::path file = folder / "PHONE.DAT";
    const TablePages pages = table_pages(file, "records");
    ASSERT_GE(pages.leaves.size(), 10u);
    int lost = 0;
    for (const std::size_t leaf : c.damaged(pages.leaves.size())) {
      overwrite_page(file, pages, pages.leaves[leaf]);
      lost += pages.rows[leaf];
    }
    RecordFile& pho = data_file(FileId::PHONE);
    ASSERT_EQ(pho.open(folder.path()), 0) << "a large file's records are not read at open";
    pho.set_record_order();
    while (pho.next() == 0) {
    }
    EXPECT_EQ(pho.error_code(), err::kRebuildKeys);
    pho.close();
    const std::string damaged = read_all(file);  // marked for the rebuild
    ASSERT_EQ(pho.open(folder.path()), err::kRebuildKeys);
    ASSERT_EQ(pho.rebuild_keys(), err::kDataFileDamaged);
    EXPECT_EQ(pho.error_text(), "DATA FILE DAMAGED");
    EXPECT_TRUE(read_all(file) == damaged) << "a rebuild that fails leaves the file as it was";
    ASSERT_EQ(pho.salvage_records(folder.path()), 0) << pho.error_text();

    EXPECT_EQ(pho.count(), kEntries - lost);
    ASSERT_EQ(pho.repairs().size(), 1u);
    EXPECT_EQ(pho.repairs()[0].saved, kEntries - lost);
    EXPECT_EQ(pho.repairs()[0].kept, folder / "PHONE.DAT.damaged");
    EXPECT_TRUE(read_all(folder / "PHONE.DAT.damaged") == damaged);
    int read = 0;
    pho.set_record_order();
    while (pho.next() == 0) {
      ++read;
      EXPECT_EQ(pho.buffer().trimmed(PHO::NAME), name_of(pho.pointer()));
    }
    EXPECT_EQ(read, kEntries - lost);
    int keyed = 0;
    pho.set_position(PHO::NAME_KEY);
    while (pho.next() == 0) ++keyed;
    EXPECT_EQ(keyed, kEntries - lost);
    pho.clear();
    pho.buffer().set_text(PHO::NAME, "Added after");
    ASSERT_EQ(pho.add(), 0) << pho.error_text();
    EXPECT_GT(pho.pointer(), kEntries) << "no record number is given twice";
    pho.close();
    EXPECT_EQ(pho.open(folder.path()), 0);
    pho.close();
  }
}

// The damaged copy's name: the next free number when NAME.damaged holds another file; the
// same name again when an interrupted salvage already gave it to this very file.
TEST_F(RecordRepairs, TheDamagedFileIsKeptUnderAFreeName) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> before;
    const char* kept;
  };
  const Case cases[] = {
      {"nothing kept before", [](const fs::path&) {}, "PHONE.DAT.damaged"},
      {"an earlier copy there",
       [](const fs::path& dir) {
         std::ofstream(dir / "PHONE.DAT.damaged") << "earlier";
         std::ofstream(dir / "PHONE.DAT.damaged.1") << "earlier still";
       },
       "PHONE.DAT.damaged.2"},
      {"a salvage cut short after keeping it",
       [](const fs::path& dir) {
         ASSERT_EQ(::link((dir / "PHONE.DAT").c_str(), (dir / "PHONE.DAT.damaged").c_str()), 0);
       },
       "PHONE.DAT.damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory folder;
    make_phone_book(folder.path(), 300);
    const TablePages pages = table_pages(folder / "PHONE.DAT", "records");
    overwrite_page(folder / "PHONE.DAT", pages, pages.leaves[pages.leaves.size() / 2]);
    const std::string damaged = read_all(folder / "PHONE.DAT");
    c.before(folder.path());
    const auto before = folder_contents(folder.path());
    RecordFile& pho = data_file(FileId::PHONE);
    ASSERT_EQ(pho.salvage_records(folder.path()), 0) << pho.error_text();
    ASSERT_EQ(pho.repairs().size(), 1u);
    EXPECT_EQ(pho.repairs()[0].kept, folder / c.kept);
    EXPECT_EQ(repair_notice(pho.repairs()[0]),
              "PHONE.DAT was damaged: " + std::to_string(pho.count()) +
                  " records could be read.\nIt has been made afresh with them.\nThe damaged file "
                  "is kept as " +
                  c.kept + ".");
    auto after = folder_contents(folder.path());
    EXPECT_TRUE(after[c.kept] == damaged);
    for (const auto& [name, bytes] : before) {
      if (name != "PHONE.DAT" && name != c.kept) {
        EXPECT_TRUE(after[name] == bytes) << name;
      }
    }
    after.erase("PHONE.DAT");
    after.erase(c.kept);
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " left";
    pho.close();
  }
}

// A salvage of a file with damaged records and a damaged memo, cut short by a power loss at
// each disk operation in turn: the damaged files are still there as they were, nothing is kept
// or left beside them, and the next salvage saves what the first would have.
TEST_F(RecordRepairs, ASalvageCutShortAnywhereLeavesTheDamagedFilesToSalvageAgain) {
  fault_vfs::install();
  constexpr int kCities = 300;
  const auto damaged_files = [](const fs::path& dir) {
    make_cities(dir, kCities);
    for (const auto& [file, table] :
         {std::pair{"USR_CITY.DAT", "records"}, std::pair{"USR_CITY.MEM", "memos"}}) {
      const TablePages pages = table_pages(dir / file, table);
      ASSERT_GE(pages.leaves.size(), 4u) << file;
      overwrite_page(dir / file, pages, pages.leaves[pages.leaves.size() / 2]);
    }
  };
  RecordFile& usr = data_file(FileId::USR_CITY);
  std::int64_t records = 0, notes = 0;
  {
    TempDirectory folder;
    damaged_files(folder.path());
    ASSERT_EQ(usr.salvage_records(folder.path()), 0) << usr.error_text();
    records = usr.count();
    ASSERT_EQ(usr.repairs().size(), 2u) << "the memo and the records";
    notes = usr.repairs()[0].saved;
    EXPECT_TRUE(usr.repairs()[0].memo);
    EXPECT_LT(notes, records);
    usr.close();
  }
  set_record_file_vfs(fault_vfs::kName);
  for (int point = 1;; ++point) {
    SCOPED_TRACE("power cut at disk operation " + std::to_string(point));
    ASSERT_LT(point, 2'000) << "never ran clean";
    TempDirectory folder;
    damaged_files(folder.path());
    const auto before = folder_contents(folder.path());
    fault_vfs::arm({.mode = fault_vfs::Mode::kPowerLoss, .at_operation = point});
    const int salvaged = usr.salvage_records(folder.path());
    const bool hit = fault_vfs::triggered();
    usr.close();
    fault_vfs::drop_unsynced_writes();
    fault_vfs::disarm();
    if (!hit) {
      EXPECT_EQ(salvaged, 0);
      break;
    }
    EXPECT_NE(salvaged, 0);
    EXPECT_TRUE(folder_contents(folder.path()) == before);
    ASSERT_EQ(usr.salvage_records(folder.path()), 0) << usr.error_text();
    EXPECT_EQ(usr.count(), records);
    ASSERT_EQ(usr.repairs().size(), 2u);
    EXPECT_EQ(usr.repairs()[0].saved, notes);
    usr.close();
  }
  set_record_file_vfs("");
}

// What check() finds in each kind of damage, the files left exactly as they were; then the
// repairs it names, one by one, leave a file that checks sound.
TEST_F(RecordRepairs, CheckSaysWhatIsWrongChangesNothingAndItsRepairsMakeTheFileSound) {
  struct Case {
    const char* what;
    FileId file;
    std::function<void(const fs::path& dir)> damage;
    int code;
    bool keys, records, memo;
    bool repairable;
  };
  const auto damage_leaf = [](const char* file, const char* table) {
    return [=](const fs::path& dir) {
      const TablePages pages = table_pages(dir / file, table);
      overwrite_page(dir / file, pages, pages.leaves[pages.leaves.size() / 2]);
    };
  };
  const Case cases[] = {
      {"sound", FileId::PHONE, [](const fs::path&) {}, 0, false, false, false, true},
      {"an index page", FileId::PHONE,
       [](const fs::path& dir) {
         const IndexPages index = index_pages(dir / "PHONE.DAT", PHO::NAME_KEY);
         std::fstream out(dir / "PHONE.DAT", std::ios::in | std::ios::out | std::ios::binary);
         out.seekp((index.pages[1] - 1) * index.page_size);
         out << std::string(static_cast<std::size_t>(index.page_size), 'Z');
       },
       err::kRebuildKeys, true, false, false, true},
      {"a page of records", FileId::PHONE, damage_leaf("PHONE.DAT", "records"), err::kRebuildKeys,
       false, true, false, true},
      {"cut short", FileId::PHONE,
       [](const fs::path& dir) {
         fs::resize_file(dir / "PHONE.DAT", fs::file_size(dir / "PHONE.DAT") / 2);
       },
       err::kInvalidDataFile, false, true, false, true},
      {"a page of notes", FileId::USR_CITY, damage_leaf("USR_CITY.MEM", "memos"), err::kRebuildKeys,
       false, false, true, true},
      {"a memo of garbage", FileId::USR_CITY,
       [](const fs::path& dir) { std::ofstream(dir / "USR_CITY.MEM") << std::string(9000, 'g'); },
       err::kInvalidMemoFile, false, false, true, true},
      {"no memo", FileId::USR_CITY, [](const fs::path& dir) { fs::remove(dir / "USR_CITY.MEM"); },
       err::kMemoNotFound, false, false, false, false},
      {"a folder for a memo", FileId::USR_CITY,
       [](const fs::path& dir) {
         fs::remove(dir / "USR_CITY.MEM");
         fs::create_directory(dir / "USR_CITY.MEM");
       },
       err::kInvalidMemoFile, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory folder;
    if (c.file == FileId::PHONE)
      make_phone_book(folder.path(), 300);
    else
      make_cities(folder.path(), 300);
    c.damage(folder.path());
    const auto before = folder_contents(folder.path());

    RecordFile& file = data_file(c.file);
    const RecordFile::Check found = file.check(folder.path());
    EXPECT_EQ(found.code, c.code);
    EXPECT_EQ(found.keys_damaged, c.keys);
    EXPECT_EQ(found.records_damaged, c.records);
    EXPECT_EQ(found.memo_damaged, c.memo);
    EXPECT_EQ(found.sound(), c.code == 0);
    EXPECT_EQ(found.problems.empty(), c.code == 0) << ::testing::PrintToString(found.problems);
    EXPECT_FALSE(file.is_open());
    EXPECT_TRUE(folder_contents(folder.path()) == before) << "the check changed the folder";

    int code = err::kNone;
    if (found.memo_damaged) code = file.remake_memo(folder.path());
    if (found.records_damaged) code = file.salvage_records(folder.path());
    if (found.keys_damaged) code = file.rebuild_keys();
    if (c.repairable) {
      EXPECT_EQ(code, 0) << file.error_text();
    }
    const RecordFile::Check after = file.check(folder.path());
    EXPECT_EQ(after.sound(), c.repairable) << ::testing::PrintToString(after.problems);
    if (!c.repairable) {
      EXPECT_TRUE(folder_contents(folder.path()) == before) << "nothing to repair was touched";
    }
  }
}

// Copies of the program started at the same moment on a damaged file: one repairs it and the
// others find it locked (or, coming later, sound), never a second repair over the first one's
// work, never a second damaged copy. Every city a copy saved afterwards is there.
// The repairs in the order start-up calls them.
int start_up(RecordFile& file, const fs::path& dir) {
  int opened = file.open(dir);
  if (opened == err::kInvalidMemoFile) opened = file.remake_memo(dir);
  if (opened == err::kRebuildKeys) opened = file.rebuild_keys();
  if (opened == err::kDataFileDamaged) opened = file.salvage_records(dir);
  return opened;
}

TEST(RepairsStartedTogether, CopiesNeverRepairTheSameFileTwice) {
  constexpr int kRounds = 15, kCopies = 3, kCities = 300;
  struct Case {
    const char* what;
    const char* file;
    const char* table;  // a leaf of it overwritten, or the whole file when nullptr
  };
  const Case cases[] = {
      {"a memo of garbage", "USR_CITY.MEM", nullptr},
      {"a page of records", "USR_CITY.DAT", "records"},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
      TempDirectory folder;
      make_cities(folder.path(), kCities);
      if (c.table) {
        const TablePages pages = table_pages(folder / c.file, c.table);
        overwrite_page(folder / c.file, pages, pages.leaves[pages.leaves.size() / 2]);
      } else {
        std::ofstream(folder / c.file) << std::string(9000, 'g');
      }
      RecordFile& usr = data_file(FileId::USR_CITY);
      const std::vector<int> saved = test::run_started_together(
          kCopies, [&] { return start_up(usr, folder.path()); },
          [&](int copy) {
            usr.clear();
            usr.buffer().set_text(USR::CITY, "Copy " + std::to_string(copy));
            return usr.add();
          });
      // Copies that all found each other's lock leave the repair to the next start.
      ASSERT_EQ(start_up(usr, folder.path()), 0) << usr.error_text();
      const fs::path kept = folder / (std::string(c.file) + ".damaged");
      EXPECT_TRUE(fs::exists(kept));
      EXPECT_FALSE(fs::exists(kept.string() + ".1")) << "repaired twice";
      for (const int copy : saved) {
        usr.clear();
        usr.buffer().set_text(USR::CITY, "Copy " + std::to_string(copy));
        EXPECT_EQ(usr.get(USR::CITY_KEY), 0) << "copy " << copy;
      }
      usr.close();
    }
  }
}

}  // namespace
}  // namespace zt
