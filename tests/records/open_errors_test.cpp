// What opening a data file reports for each kind of trouble, and the repair of damaged keys.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "services/records/record_key_encoding.h"
#include "support/temp_directory.h"
#include "tests/records/started_together.h"

namespace zt {
namespace {

namespace err = record_error;
namespace fs = std::filesystem;

void write_bytes(const fs::path& path, std::int64_t offset, const std::string& bytes) {
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class OpenErrors : public ::testing::Test {
 protected:
  void TearDown() override { close_all_data_files(); }

  // A PHONE.DAT with `records` entries, closed again.
  void make_phone_book(int records) {
    RecordFile& pho = data_file(FileId::PHONE);
    ASSERT_EQ(pho.create(folder_.path()), 0);
    for (int i = 0; i < records; ++i) {
      pho.clear();
      pho.buffer().set_text(PHO::NAME, "Name " + std::to_string(i * 7919 % records));
      pho.buffer().set_text(PHO::ZIP, std::to_string(10000 + i));
      ASSERT_EQ(pho.add(), 0);
    }
    pho.close();
  }
  int open_phone() { return data_file(FileId::PHONE).open(folder_.path()); }
  fs::path phone_path() const { return folder_ / "PHONE.DAT"; }

  // Every record is there and the key order is whole.
  void expect_phone_book_intact(int records) {
    RecordFile& pho = data_file(FileId::PHONE);
    EXPECT_EQ(pho.count(), records);
    int seen = 0;
    pho.set_position(PHO::NAME_KEY);
    while (pho.next() == 0) ++seen;
    EXPECT_EQ(pho.error_code(), err::kRecordNotAvailable);
    EXPECT_EQ(seen, records);
  }

  TempDirectory folder_;
};

TEST_F(OpenErrors, FilesThatAreNotDataFilesOfThisLayout) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> damage;
    int code;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, err::kFileNotFound},
      {"empty", [](const fs::path& f) { std::ofstream(f / "PHONE.DAT"); }, err::kInvalidDataFile},
      {"text", [](const fs::path& f) { std::ofstream(f / "PHONE.DAT") << std::string(9000, 'x'); },
       err::kInvalidDataFile},
      {"another file's layout",
       [](const fs::path& f) {
         ASSERT_EQ(data_file(FileId::LOG).create(f), 0);
         data_file(FileId::LOG).close();
         fs::rename(f / "LOG.DAT", f / "PHONE.DAT");
       },
       err::kInvalidDataFile},
      {"truncated",
       [](const fs::path& f) {
         ASSERT_EQ(data_file(FileId::PHONE).create(f), 0);
         for (int i = 0; i < 200; ++i) {
           data_file(FileId::PHONE).clear();
           ASSERT_EQ(data_file(FileId::PHONE).add(), 0);
         }
         data_file(FileId::PHONE).close();
         fs::resize_file(f / "PHONE.DAT", fs::file_size(f / "PHONE.DAT") / 2);
       },
       err::kInvalidDataFile},
      {"key encoding of another version",
       [](const fs::path& f) {
         ASSERT_EQ(data_file(FileId::PHONE).create(f), 0);
         data_file(FileId::PHONE).close();
         write_bytes(f / "PHONE.DAT", 60 + 3, std::string(1, '\x7F'));  // user_version, low byte
       },
       err::kRebuildKeys},
      {"a folder", [](const fs::path& f) { fs::create_directory(f / "PHONE.DAT"); },
       err::kInvalidDataFile},
      {"a named pipe", [](const fs::path& f) { ::mkfifo((f / "PHONE.DAT").c_str(), 0600); },
       err::kInvalidDataFile},
  };
  for (const Case& c : cases) {
    TempDirectory folder;
    c.damage(folder.path());
    EXPECT_EQ(data_file(FileId::PHONE).open(folder.path()), c.code) << c.what;
    data_file(FileId::PHONE).close();
  }
  EXPECT_EQ(data_file(FileId::PHONE).open(folder_ / "no-such-folder"), err::kPathNotFound);
}

TEST_F(OpenErrors, MissingMemoFileIsNeverCreated) {
  ASSERT_EQ(data_file(FileId::USR_CITY).create(folder_.path()), 0);
  data_file(FileId::USR_CITY).close();
  fs::remove(folder_ / "USR_CITY.MEM");
  EXPECT_EQ(data_file(FileId::USR_CITY).open(folder_.path()), err::kMemoNotFound);
  EXPECT_EQ(data_file(FileId::USR_CITY).error_text(), "MEMO FILE NOT FOUND");
  EXPECT_FALSE(fs::exists(folder_ / "USR_CITY.MEM"));
}

TEST_F(OpenErrors, MemoFileThatIsNotOurs) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& memo)> damage;
  };
  const Case cases[] = {
      {"text", [](const fs::path& memo) { std::ofstream(memo) << std::string(5000, 'm'); }},
      {"empty", [](const fs::path& memo) { std::ofstream{memo}; }},
      {"a folder",
       [](const fs::path& memo) {
         fs::remove(memo);
         fs::create_directory(memo);
       }},
      {"a data file",
       [](const fs::path& memo) {
         fs::copy_file(memo.parent_path() / "USR_CITY.DAT", memo,
                       fs::copy_options::overwrite_existing);
       }},
  };
  for (const Case& c : cases) {
    TempDirectory folder;
    ASSERT_EQ(data_file(FileId::USR_CITY).create(folder.path()), 0);
    data_file(FileId::USR_CITY).close();
    c.damage(folder / "USR_CITY.MEM");
    EXPECT_EQ(data_file(FileId::USR_CITY).open(folder.path()), err::kInvalidMemoFile) << c.what;
    EXPECT_EQ(data_file(FileId::USR_CITY).error_text(), "INVALID MEMO FILE") << c.what;
    data_file(FileId::USR_CITY).close();
  }
}

TEST_F(OpenErrors, NothingIsLeftBesideTheFilesAtRest) {
  ASSERT_EQ(data_file(FileId::USR_CITY).create(folder_.path()), 0);
  data_file(FileId::USR_CITY).clear();
  ASSERT_EQ(data_file(FileId::USR_CITY).add(), 0);
  close_all_data_files();
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    ++entries;
    EXPECT_TRUE(entry.path().filename() == "USR_CITY.DAT" ||
                entry.path().filename() == "USR_CITY.MEM")
        << entry.path();
  }
  EXPECT_EQ(entries, 2);
}

TEST_F(OpenErrors, SecondProgramInTheSameFolderFindsTheFilesLocked) {
  make_phone_book(3);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const char code = static_cast<char>(open_phone());
    (void)!::write(ready[1], &code, 1);
    ::pause();
    ::_exit(0);
  }
  char child_code = -1;
  ASSERT_EQ(::read(ready[0], &child_code, 1), 1);
  EXPECT_EQ(child_code, 0);
  EXPECT_EQ(open_phone(), err::kFileLocked);
  EXPECT_EQ(data_file(FileId::PHONE).error_text(), "FILE IS ALREADY LOCKED");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(open_phone(), 0) << "the lock goes with the program";
}

// Root passes every permission check, so a child run as root becomes the user nobody
// (uid and gid 65534, no groups) before it opens the file.
TEST_F(OpenErrors, PermissionDeniedAsAnOrdinaryUser) {
  struct Case {
    const char* what;
    fs::perms folder, file;
    int code;
  };
  const Case cases[] = {
      {"writable", fs::perms::all, fs::perms::all, 0},
      {"file without access", fs::perms::all, fs::perms::none, err::kAccessDenied},
      {"read-only file", fs::perms::all, fs::perms::owner_read | fs::perms::others_read,
       err::kAccessDenied},
      {"read-only folder", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec,
       fs::perms::all, err::kAccessDenied},
  };
  make_phone_book(2);
  for (const Case& c : cases) {
    fs::permissions(phone_path(), c.file);
    fs::permissions(folder_.path(), c.folder);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
           ::setresuid(65534, 65534, 65534) != 0))
        ::_exit(99);
      ::_exit(open_phone());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.what;
  }
  fs::permissions(folder_.path(), fs::perms::owner_all);
}

TEST_F(OpenErrors, DamagedIndexOfASmallFileIsFoundAtOpenAndRebuilt) {
  make_phone_book(300);
  const IndexPages index = index_pages(phone_path(), PHO::NAME_KEY);
  ASSERT_GE(index.pages.size(), 3u);
  write_bytes(phone_path(), (index.pages[1] - 1) * index.page_size,
              std::string(index.page_size, 'Z'));
  RecordFile& pho = data_file(FileId::PHONE);
  ASSERT_EQ(open_phone(), err::kRebuildKeys);
  EXPECT_EQ(pho.error_text(), "KEY FILE MUST BE REBUILT");
  ASSERT_EQ(pho.rebuild_keys(), 0) << pho.error_text();
  expect_phone_book_intact(300);
  pho.close();
  EXPECT_EQ(open_phone(), 0);
}

// A large file is not checked whole at open, but both ends of every key order are: damage
// there is found before the first browse reads it.
TEST_F(OpenErrors, DamagedEndsOfALargeFilesIndexAreFoundAtOpen) {
  struct Case {
    const char* what;
    bool last_leaf;       // else the root
    std::int64_t offset;  // within the page
    std::string bytes;    // empty: the whole page
    char fill;
  };
  const Case cases[] = {
      {"first leaf overwritten", false, -1, "", 'Z'},
      {"last leaf overwritten", true, 0, "", '\x01'},
      {"last leaf's first cell pointer outside the page", true, 8, "\xFF\xF0", 0},
      {"root's right child past the end of the file", false, 8, "\x7F\xFF\xFF\xFF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory folder;
    RecordFile& pho = data_file(FileId::PHONE);
    ASSERT_EQ(pho.create(folder.path()), 0);
    ASSERT_EQ(pho.add_all([n = 0](RecordBuffer& b) mutable {
      b.clear();
      b.set_text(PHO::NAME, "Name " + std::to_string(n * 7919 % 3000));
      return n++ < 3000;
    }),
              0);
    pho.close();
    const fs::path path = folder / "PHONE.DAT";
    const IndexPages index = index_pages(path, PHO::NAME_KEY);
    ASSERT_GE(index.pages.size(), 3u);
    const std::int64_t page = c.last_leaf    ? index.pages.back()
                              : c.offset < 0 ? index.pages[1]
                                             : index.pages[0];
    const std::int64_t start = (page - 1) * index.page_size;
    if (c.bytes.empty())
      write_bytes(path, start, std::string(index.page_size, c.fill));
    else
      write_bytes(path, start + c.offset, c.bytes);
    ASSERT_EQ(pho.open(folder.path()), err::kRebuildKeys);
    ASSERT_EQ(pho.rebuild_keys(), 0) << pho.error_text();
    EXPECT_EQ(pho.count(), 3000);
    int seen = 0;
    pho.set_position(PHO::NAME_KEY);
    while (pho.next() == 0) ++seen;
    EXPECT_EQ(seen, 3000);
    pho.close();
  }
}

TEST_F(OpenErrors, KeysOfAnotherEncodingAreComputedAgain) {
  make_phone_book(50);
  write_bytes(phone_path(), 60 + 3, std::string(1, '\x7F'));  // user_version, low byte
  RecordFile& pho = data_file(FileId::PHONE);
  ASSERT_EQ(open_phone(), err::kRebuildKeys);
  ASSERT_EQ(pho.rebuild_keys(), 0) << pho.error_text();
  expect_phone_book_intact(50);
  pho.clear();
  pho.buffer().set_text(PHO::NAME, "name 7");
  ASSERT_EQ(pho.get(PHO::NAME_KEY), 0) << "keys made from the fields, case folded";
  EXPECT_EQ(pho.buffer().trimmed(PHO::NAME), "Name 7");
}

// Files written by the previous key encoding (the byte after the layout version in the
// stamps of the data file and of its memo): the keys are made again, the memo, which holds
// no key, is taken as it is, and every record is found by its plain spelling.
TEST_F(OpenErrors, FilesOfThePreviousKeyEncodingAreRebuiltWithTheirMemo) {
  RecordFile& usr = data_file(FileId::USR_CITY);
  ASSERT_EQ(usr.create(folder_.path()), 0);
  usr.clear();
  usr.buffer().set_text(USR::CITY, "Z\x81rich");
  usr.buffer().set_text(USR::NOTE_LINE[0], "by the lake");
  ASSERT_EQ(usr.add(), 0);
  usr.close();
  const char previous = static_cast<char>(kKeyEncodingVersion - 1);
  for (const char* name : {"USR_CITY.DAT", "USR_CITY.MEM"})
    write_bytes(folder_ / name, 60 + 3, std::string(1, previous));  // user_version, low byte
  ASSERT_EQ(usr.open(folder_.path()), err::kRebuildKeys);
  ASSERT_EQ(usr.rebuild_keys(), 0) << usr.error_text();
  usr.clear();
  usr.buffer().set_text(USR::CITY, "zurich");
  ASSERT_EQ(usr.get(USR::CITY_KEY), 0);
  EXPECT_EQ(usr.buffer().trimmed(USR::NOTE_LINE[0]), "by the lake");
  usr.close();
  EXPECT_EQ(usr.open(folder_.path()), 0) << usr.error_text();
}

// A page of the memo file overwritten: the damage is found at the start (or met while running
// and marked), and the rebuild makes the memo afresh from the notes that can still be read.
// Every record stays; only the notes on the damaged page are blank, and the file works on.
TEST_F(OpenErrors, DamagedMemoFileIsMadeAfreshFromTheNotesThatCanBeRead) {
  constexpr int kRecords = 200;
  RecordFile& usr = data_file(FileId::USR_CITY);
  ASSERT_EQ(usr.create(folder_.path()), 0);
  auto note_of = [](int i) { return "note " + std::to_string(i) + std::string(40, '.'); };
  for (int i = 0; i < kRecords; ++i) {
    usr.clear();
    usr.buffer().set_text(USR::CITY, "City " + std::to_string(i));
    for (int line = 0; line < 8; ++line) usr.buffer().set_text(USR::NOTE_LINE[line], note_of(i));
    ASSERT_EQ(usr.add(), 0);
  }
  usr.close();
  const fs::path memo = folder_ / "USR_CITY.MEM";
  std::int64_t leaf = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(memo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pageno FROM dbstat WHERE name = 'memos' AND "
                                 "pagetype = 'leaf' ORDER BY pageno",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::int64_t> leaves;
    while (sqlite3_step(stmt) == SQLITE_ROW) leaves.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ASSERT_GE(leaves.size(), 4u);
    leaf = leaves[leaves.size() / 2];
  }
  write_bytes(memo, (leaf - 1) * 4096, std::string(4096, '\xAB'));

  ASSERT_EQ(usr.open(folder_.path()), err::kRebuildKeys);
  ASSERT_EQ(usr.rebuild_keys(), 0) << usr.error_text();
  EXPECT_EQ(usr.count(), kRecords);
  int kept = 0, blank = 0;
  usr.set_position(USR::CITY_KEY);
  while (usr.next() == 0) {
    const std::string first = usr.buffer().trimmed(USR::NOTE_LINE[0]);
    if (first.empty()) {
      ++blank;
    } else {
      ++kept;
      EXPECT_EQ(first, note_of(std::stoi(usr.buffer().trimmed(USR::CITY).substr(5))));
    }
  }
  EXPECT_EQ(usr.error_code(), err::kRecordNotAvailable) << usr.error_text();
  EXPECT_EQ(kept + blank, kRecords);
  EXPECT_GT(blank, 0);
  EXPECT_GT(kept, kRecords / 2);
  usr.clear();
  usr.buffer().set_text(USR::CITY, "After");
  EXPECT_EQ(usr.add(), 0) << usr.error_text();
  usr.close();
  EXPECT_EQ(usr.open(folder_.path()), 0) << usr.error_text();
}

TEST_F(OpenErrors, DamageMetWhileRunningIsRebuiltAtTheNextStart) {
  make_phone_book(3000);
  const IndexPages index = index_pages(phone_path(), PHO::ZIP_KEY);
  ASSERT_GE(index.pages.size(), 4u);
  // A page in the middle of the order: opening a large file looks only at both ends.
  const std::int64_t middle = index.pages[index.pages.size() / 2];
  write_bytes(phone_path(), (middle - 1) * index.page_size, std::string(index.page_size, '\x01'));
  RecordFile& pho = data_file(FileId::PHONE);
  ASSERT_EQ(open_phone(), 0);
  pho.set_position(PHO::ZIP_KEY);
  int rc = 0;
  while ((rc = pho.next()) == 0) {
  }
  EXPECT_EQ(rc, err::kRebuildKeys);
  pho.close();
  ASSERT_EQ(open_phone(), err::kRebuildKeys);
  ASSERT_EQ(pho.rebuild_keys(), 0) << pho.error_text();
  expect_phone_book_intact(3000);
}

// A data file or memo reached through a symbolic link is the link's target: it is opened,
// written and rebuilt there, and the link stays. A link to nothing is an error of its own,
// never a missing file to make afresh.
TEST_F(OpenErrors, SymbolicLinksAreFollowedAndALinkToNothingIsAnError) {
  const fs::path elsewhere = folder_ / "elsewhere";
  const fs::path here = folder_ / "here";
  fs::create_directories(elsewhere);
  fs::create_directories(here);
  RecordFile& pho = data_file(FileId::PHONE);
  RecordFile& usr = data_file(FileId::USR_CITY);

  fs::create_symlink(elsewhere / "PHONE.DAT", here / "PHONE.DAT");
  EXPECT_EQ(pho.open(here), err::kBrokenLink);
  EXPECT_EQ(pho.error_text(), "BROKEN LINK");
  EXPECT_EQ(pho.create(here), err::kBrokenLink);
  EXPECT_TRUE(fs::is_symlink(here / "PHONE.DAT"));
  EXPECT_FALSE(fs::exists(elsewhere / "PHONE.DAT"));
  // A link that leads back to itself is no more a missing file than one that leads nowhere.
  fs::create_symlink("X_REF.DAT", here / "X_REF.DAT");
  RecordFile& xref = data_file(FileId::X_REF);
  EXPECT_EQ(xref.open(here), err::kBrokenLink);
  EXPECT_EQ(xref.create(here), err::kBrokenLink);
  EXPECT_TRUE(fs::is_symlink(here / "X_REF.DAT"));
  fs::remove(here / "X_REF.DAT");

  ASSERT_EQ(usr.create(elsewhere), 0);
  usr.close();
  fs::create_symlink(elsewhere / "USR_CITY.DAT", here / "USR_CITY.DAT");
  fs::create_symlink(elsewhere / "NO_SUCH.MEM", here / "USR_CITY.MEM");
  EXPECT_EQ(usr.open(here), err::kBrokenLink) << "a memo linked to nothing";
  EXPECT_EQ(usr.create(here), err::kBrokenLink);
  EXPECT_TRUE(fs::is_symlink(here / "USR_CITY.MEM"));

  // A file with damaged keys behind a link: rebuilt where it lies, the link kept.
  {
    TempDirectory target;
    RecordFile& made = data_file(FileId::PHONE);
    ASSERT_EQ(made.create(target.path()), 0);
    for (int i = 0; i < 300; ++i) {
      made.clear();
      made.buffer().set_text(PHO::NAME, "Name " + std::to_string(i * 7919 % 300));
      ASSERT_EQ(made.add(), 0);
    }
    made.close();
    const IndexPages index = index_pages(target / "PHONE.DAT", PHO::NAME_KEY);
    ASSERT_GE(index.pages.size(), 3u);
    write_bytes(target / "PHONE.DAT", (index.pages[1] - 1) * index.page_size,
                std::string(index.page_size, 'Z'));
    fs::rename(target / "PHONE.DAT", elsewhere / "PHONE.DAT");
  }
  ASSERT_EQ(pho.open(here), err::kRebuildKeys);
  ASSERT_EQ(pho.rebuild_keys(), 0) << pho.error_text();
  EXPECT_TRUE(fs::is_symlink(here / "PHONE.DAT"));
  pho.clear();
  pho.buffer().set_text(PHO::NAME, "Added through the link");
  ASSERT_EQ(pho.add(), 0);
  pho.close();
  for (const auto& entry : fs::directory_iterator(here))
    EXPECT_TRUE(fs::is_symlink(entry.path())) << entry.path() << " left beside the links";
  ASSERT_EQ(pho.open(elsewhere), 0) << "the target holds the rebuilt file";
  EXPECT_EQ(pho.count(), 301);
}

// Two copies of the program started at the same moment in a folder where a file is missing,
// or has keys to rebuild: one makes (or rebuilds) the file and the other finds it locked,
// never a file made again over the one the first copy already writes to. Every entry a copy
// saved must be there afterwards.
TEST(StartedTogether, TwoCopiesNeverMakeOrRebuildTheSameFileTwice) {
  constexpr int kRounds = 30, kCopies = 3;
  for (const bool rebuild : {false, true}) {
    for (int round = 0; round < kRounds; ++round) {
      TempDirectory folder;
      RecordFile& pho = data_file(FileId::PHONE);
      if (rebuild) {
        ASSERT_EQ(pho.create(folder.path()), 0);
        pho.close();
        write_bytes(folder / "PHONE.DAT", 60 + 3, std::string(1, '\x7F'));  // keys to redo
      }
      SCOPED_TRACE(std::string(rebuild ? "rebuild" : "create") + " round " + std::to_string(round));
      const std::vector<int> saved = test::run_started_together(
          kCopies,
          [&] {
            const int opened = rebuild ? pho.open(folder.path()) : pho.create(folder.path());
            return opened == err::kRebuildKeys ? pho.rebuild_keys() : opened;
          },
          [&](int copy) {
            pho.clear();
            pho.buffer().set_text(PHO::NAME, "Copy " + std::to_string(copy));
            return pho.add();
          });
      // Copies that all found each other's lock leave the keys to the next start.
      int opened = pho.open(folder.path());
      if (opened == err::kRebuildKeys && saved.empty()) opened = pho.rebuild_keys();
      ASSERT_EQ(opened, 0) << pho.error_text();
      EXPECT_EQ(pho.count(), static_cast<std::int64_t>(saved.size())) << "round " << round;
      for (const int copy : saved) {
        pho.clear();
        pho.buffer().set_text(PHO::NAME, "Copy " + std::to_string(copy));
        EXPECT_EQ(pho.get(PHO::NAME_KEY), 0) << "round " << round << ": copy " << copy;
      }
      pho.close();
    }
  }
}

// A real full disk: a small tmpfs (root only; skipped elsewhere). The write that does not
// fit is refused with DISK FULL and every record saved before it stays readable.
TEST(DiskFull, RefusedWriteLeavesTheFileAsItWas) {
  TempDirectory folder;
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=160k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  struct Unmount {
    const fs::path& disk;
    ~Unmount() {
      close_all_data_files();
      ::umount2(disk.c_str(), MNT_DETACH);
    }
  } unmount{disk};
  RecordFile& pho = data_file(FileId::PHONE);
  ASSERT_EQ(pho.create(disk), 0);
  int saved = 0, rc = 0;
  while (saved < 5000) {
    pho.clear();
    pho.buffer().set_text(PHO::NAME, "Entry " + std::to_string(saved));
    pho.buffer().set_text(PHO::NOTE, std::string(60, 'n'));
    if ((rc = pho.add()) != 0) break;
    ++saved;
  }
  EXPECT_EQ(rc, err::kDiskFull);
  EXPECT_EQ(pho.error_text(), "DISK FULL");
  EXPECT_GT(saved, 10);
  EXPECT_EQ(pho.count(), saved);
  pho.close();
  EXPECT_EQ(pho.open(disk), 0) << pho.error_text();
  EXPECT_EQ(pho.count(), saved);
  pho.set_position(PHO::NAME_KEY);
  int seen = 0;
  while (pho.next() == 0) ++seen;
  EXPECT_EQ(seen, saved);
}

}  // namespace
}  // namespace zt
