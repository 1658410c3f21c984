// Damaged record and memo files met by the start of a run: each is repaired, its damaged file
// kept beside it, and told once in a window the user closes; what cannot be repaired stops the
// run under its own file's name, as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/startup.h"
#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "services/terminal/keys.h"
#include "tests/support/file_contents.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using test::Scenario;

constexpr int kCities = 200;

std::string note_of(int city) {
  return "note " + std::to_string(city) + std::string(40, '.');
}

void overwrite(const fs::path& file, std::int64_t offset, const std::string& bytes) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One page of a table overwritten: the middle leaf, or the root.
void damage_page(const fs::path& file, std::string_view table, bool root) {
  const TablePages pages = table_pages(file, table);
  ASSERT_GE(pages.leaves.size(), 4u) << file;
  const std::int64_t page = root ? pages.root : pages.leaves[pages.leaves.size() / 2];
  overwrite(file, (page - 1) * pages.page_size, std::string(pages.page_size, '\xAB'));
}

// Every file as a first run leaves it, then `kCities` cities with eight lines of notes each.
void make_cities_with_notes(const fs::path& dir) {
  G_OPENFILES(dir);
  ASSERT_EQ(data_file(FileId::USR_CITY).add_all([i = 0](RecordBuffer& city) mutable {
    city.clear();
    city.set_text(USR::CITY, "City " + std::to_string(i));
    for (const FieldRef& line : USR::NOTE_LINE) city.set_text(line, note_of(i));
    return i++ < kCities;
  }),
            0);
  close_data_files();
}

// The start of a run up to the main menu: true when it got there without waiting for a key.
bool start(Scenario& s) {
  return s.run([&] { G_OPENFILES(s.dir()); });
}

TEST(RepairsAtStart, ADamagedMemoIsKeptAsideMadeAfreshWithTheNotesThatReadAndToldOnce) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& memo)> damage;
    bool notes_read;            // some notes can still be read
    const char* earlier_copy;   // a damaged copy kept by an earlier repair, or nullptr
    bool through_link = false;  // USR_CITY.MEM is a symbolic link to elsewhere/USR_CITY.MEM
  };
  const Case cases[] = {
      {"empty", [](const fs::path& memo) { fs::resize_file(memo, 0); }, false, nullptr},
      {"truncated", [](const fs::path& memo) { fs::resize_file(memo, 4096); }, false, nullptr},
      {"garbage",
       [](const fs::path& memo) {
         std::ofstream(memo, std::ios::binary) << std::string(fs::file_size(memo), 'g');
       },
       false, "USR_CITY.MEM.damaged"},
      {"one bad page", [](const fs::path& memo) { damage_page(memo, "memos", false); }, true,
       nullptr},
      {"one bad page, through a link",
       [](const fs::path& memo) { damage_page(memo, "memos", false); }, true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged;
    Scenario s({.prepare =
                    [&](const fs::path& dir) {
                      make_cities_with_notes(dir);
                      c.damage(dir / "USR_CITY.MEM");
                      damaged = read_all(dir / "USR_CITY.MEM");
                      if (c.earlier_copy) std::ofstream(dir / c.earlier_copy) << "earlier";
                      if (c.through_link) {
                        fs::create_directory(dir / "elsewhere");
                        fs::rename(dir / "USR_CITY.MEM", dir / "elsewhere" / "USR_CITY.MEM");
                        fs::create_symlink(dir / "elsewhere" / "USR_CITY.MEM",
                                           dir / "USR_CITY.MEM");
                      }
                    },
                .open_files = false});
    const fs::path lies = c.through_link ? s.dir() / "elsewhere" : s.dir();
    EXPECT_FALSE(start(s)) << "the repair is told in a window that waits for a key";
    const std::string told = s.screen_text();
    EXPECT_TRUE(s.shows("USR_CITY.MEM was damaged")) << told;
    EXPECT_TRUE(s.shows("Press Enter or Esc to continue")) << told;

    RecordFile& usr = data_file(FileId::USR_CITY);
    EXPECT_EQ(usr.count(), kCities);
    int read = 0;
    usr.set_position(USR::CITY_KEY);
    while (usr.next() == 0) {
      const std::string first = usr.buffer().trimmed(USR::NOTE_LINE[0]);
      if (first.empty()) continue;
      ++read;
      EXPECT_EQ(first, note_of(std::stoi(usr.buffer().trimmed(USR::CITY).substr(5))));
    }
    EXPECT_EQ(usr.error_code(), record_error::kRecordNotAvailable) << usr.error_text();
    if (c.notes_read) {
      EXPECT_GT(read, kCities / 2);
      EXPECT_LT(read, kCities);
      EXPECT_NE(told.find(std::to_string(read) + " notes could be read"), std::string::npos)
          << told;
    } else {
      EXPECT_EQ(read, 0);
      EXPECT_NE(told.find("no note could be read"), std::string::npos) << told;
    }
    const std::string kept = c.earlier_copy ? "USR_CITY.MEM.damaged.1" : "USR_CITY.MEM.damaged";
    if (c.through_link) {
      EXPECT_NE(told.find((lies / kept).string()), std::string::npos) << told;
      EXPECT_TRUE(fs::is_symlink(s.dir() / "USR_CITY.MEM"));
    } else {
      EXPECT_NE(told.find("kept as " + kept), std::string::npos) << told;
    }
    EXPECT_TRUE(read_all(lies / kept) == damaged) << "the damaged file is kept as it was";
    if (c.earlier_copy) {
      EXPECT_EQ(read_all(s.dir() / c.earlier_copy), "earlier");
    }

    usr.clear();
    usr.buffer().set_text(USR::CITY, "After");
    usr.buffer().set_text(USR::NOTE_LINE[0], "a note after the repair");
    EXPECT_EQ(usr.add(), 0) << usr.error_text();
    close_data_files();
    EXPECT_TRUE(start(s)) << "told once: the next start goes straight on\n" << s.screen_text();
  }
}

// A data file that is no database, or cut short, is named as itself, not as its memo; the
// memo is left as it was.
TEST(RepairsAtStart, ADamagedDataFileWithAMemoStopsUnderItsOwnName) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& file)> damage;
  };
  const Case cases[] = {
      {"garbage",
       [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(fs::file_size(file), 'g');
       }},
      {"truncated", [](const fs::path& file) { fs::resize_file(file, 4096); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string memo;
    Scenario s({.prepare =
                    [&](const fs::path& dir) {
                      make_cities_with_notes(dir);
                      c.damage(dir / "USR_CITY.DAT");
                      memo = read_all(dir / "USR_CITY.MEM");
                    },
                .open_files = false});
    s.keys({key::kEnter});
    EXPECT_FALSE(start(s));
    EXPECT_TRUE(s.shows("'Cannot Open USR_CITY.DAT - Error: INVALID DATA'")) << s.screen_text();
    EXPECT_TRUE(read_all(s.dir() / "USR_CITY.MEM") == memo) << "the memo is left as it was";
    EXPECT_FALSE(fs::exists(s.dir() / "USR_CITY.MEM.damaged"));
  }
}

// A page of a data file's own records overwritten: the start saves every record that can still
// be read into a fresh file with whole keys, keeps the damaged file beside it (beside a link's
// target, where the file lies) and says how many were saved. A file of which no record can be
// read stops as before, and stays as it is.
TEST(RepairsAtStart, DamagedRecordPagesAreSalvagedAndToldOnce) {
  constexpr int kEntries = 200;
  struct Case {
    const char* what;
    bool root;          // the root page of the records, else a leaf in the middle
    bool through_link;  // PHONE.DAT is a symbolic link to elsewhere/PHONE.DAT
  };
  const Case cases[] = {
      {"a leaf of records", false, false},
      {"a leaf of records, through a link", false, true},
      {"the root of the records", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged;
    Scenario s({.prepare =
                    [&](const fs::path& dir) {
                      G_OPENFILES(dir);
                      ASSERT_EQ(
                          data_file(FileId::PHONE).add_all([i = 0](RecordBuffer& entry) mutable {
                            entry.clear();
                            entry.set_text(PHO::NAME, "Name " + std::to_string(1000 + i));
                            entry.set_text(PHO::NOTE, std::string(60, 'n'));
                            return i++ < kEntries;
                          }),
                          0);
                      close_data_files();
                      damage_page(dir / "PHONE.DAT", "records", c.root);
                      damaged = read_all(dir / "PHONE.DAT");
                      if (c.through_link) {
                        fs::create_directory(dir / "elsewhere");
                        fs::rename(dir / "PHONE.DAT", dir / "elsewhere" / "PHONE.DAT");
                        fs::create_symlink(dir / "elsewhere" / "PHONE.DAT", dir / "PHONE.DAT");
                      }
                    },
                .open_files = false});
    const fs::path lies = c.through_link ? s.dir() / "elsewhere" : s.dir();
    EXPECT_FALSE(start(s));
    const std::string told = s.screen_text();
    if (c.root) {
      EXPECT_TRUE(s.shows("'Cannot Build PHONE.DAT - Error: INVALID DATA F'")) << told;
      EXPECT_TRUE(read_all(lies / "PHONE.DAT") == damaged) << "left as it was";
      EXPECT_FALSE(fs::exists(lies / "PHONE.DAT.damaged"));
      continue;
    }
    RecordFile& pho = data_file(FileId::PHONE);
    const std::int64_t saved = pho.count();
    EXPECT_LT(saved, kEntries);
    EXPECT_GT(saved, kEntries / 2);
    EXPECT_TRUE(
        s.shows("PHONE.DAT was damaged: " + std::to_string(saved) + " records could be read"))
        << told;
    const std::string kept =
        c.through_link ? (lies / "PHONE.DAT.damaged").string() : std::string("PHONE.DAT.damaged");
    EXPECT_NE(told.find(kept), std::string::npos) << told;
    EXPECT_TRUE(read_all(lies / "PHONE.DAT.damaged") == damaged) << "kept as it was";
    EXPECT_EQ(fs::is_symlink(s.dir() / "PHONE.DAT"), c.through_link);
    int listed = 0;
    pho.set_position(PHO::NAME_KEY);
    while (pho.next() == 0) ++listed;
    EXPECT_EQ(listed, saved) << "the keys hold every saved record";
    pho.clear();
    pho.buffer().set_text(PHO::NAME, "Added after");
    EXPECT_EQ(pho.add(), 0) << pho.error_text();
    close_data_files();
    EXPECT_TRUE(start(s)) << "told once\n" << s.screen_text();
    EXPECT_EQ(data_file(FileId::PHONE).count(), saved + 1);
  }
}

}  // namespace
}  // namespace zt
