// The check of a data folder on each kind of damage the start knows, with and without
// --repair: the line of the damaged file, nothing changed by a plain check, the start's mend
// made and told by --repair, and a sound folder afterwards wherever the start could mend it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/folder_tools.h"
#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"
#include "tests/app/folder_tools_runs.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// The status and both output streams of one check_files run come back together in a Told, so a
// test can compare what was printed along with the result.
Told check(const fs::path& folder, bool repair) {
  return told_by([&](const ToolOutput& output) { return check_files(folder, repair, output); });
}

// Every file made, a phone book of `entries` and 200 city notes with eight lines each.
void fill_folder(const fs::path& folder, int entries) {
  // The ASSERT macros return from the function they stand in, which must therefore be void; a
  // failure here ends the filling but not the calling test.
  for (const FileLayout* layout : kLayouts) {
    ASSERT_EQ(data_file(layout->id).create(folder), 0);
    data_file(layout->id).close();
  }
  RecordFile& pho = data_file(FileId::PHONE);
  ASSERT_EQ(pho.open(folder), 0);
  // The callback fills one record per call and returns false once there are no more. With 30
  // entries the calls for n = 0 to 29 return true, and the one for n = 30 ends the run without
  // adding its record.
  ASSERT_EQ(pho.add_all([n = 0, entries](RecordBuffer& b) mutable {
    b.clear();
    // 7919 is prime and shares no factor with the entry counts used here, so each name from 0 to
    // entries - 1 occurs once but out of order: with 30 entries, 0, 29, 28 and so on. An entries
    // of 0 would divide by zero.
    b.set_text(PHO::NAME, "Name " + std::to_string(n * 7919 % entries));
    b.set_text(PHO::ZIP, std::to_string(10000 + n));
    return n++ < entries;
  }),
            0);
  pho.close();
  RecordFile& usr = data_file(FileId::USR_CITY);
  ASSERT_EQ(usr.open(folder), 0);
  for (int i = 0; i < 200; ++i) {
    usr.clear();
    usr.buffer().set_text(USR::CITY, "City " + std::to_string(i));
    // The long lines give the memo its bulk, as overwrite_middle_leaf needs at least three pages
    // of rows to work on.
    for (const FieldRef& line : USR::NOTE_LINE) usr.buffer().set_text(line, std::string(50, 'n'));
    ASSERT_EQ(usr.add(), 0);
  }
  usr.close();
}

// Pages count from 1, so page 3 of 4096 bytes starts at offset 8192. The whole page is replaced
// and the file keeps its length.
void overwrite_page(const fs::path& path, std::int64_t page, int page_size, char fill) {
  write_bytes(path, (page - 1) * page_size, std::string(page_size, fill));
}

// The middle page of the rows of `table` ("records", "memos") in the file at `path`.
void overwrite_middle_leaf(const fs::path& path, std::string_view table) {
  const TablePages pages = table_pages(path, table);
  // With three or more leaves the one at size / 2 is neither the first nor the last: index 1 of 3,
  // index 2 of 5.
  ASSERT_GE(pages.leaves.size(), 3u);
  overwrite_page(path, pages.leaves[pages.leaves.size() / 2], pages.page_size, '\xAB');
}

// Comparing two of these maps shows a file added, removed or renamed as well as one whose bytes
// changed.
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = read_all(entry.path());
  return files;
}

// The report's line of `name` ("PHONE.DAT    ..."), without the name.
std::string line_of(const std::string& report, std::string_view name) {
  std::size_t at = 0;
  while ((at = report.find(name, at)) != std::string::npos) {
    // A name counts only at the start of a line: CITY.DAT is also found inside USR_CITY.DAT, and a
    // mend's message repeats the name of its file further along.
    if (at == 0 || report[at - 1] == '\n') {
      const std::size_t end = report.find('\n', at);
      std::string line = report.substr(at, end - at);
      // The search starts behind the name and skips the padding that aligns the columns. Some text
      // must follow the name, since substr throws when nothing but spaces is found.
      return line.substr(line.find_first_not_of(' ', name.size()));
    }
    at += name.size();
  }
  return "(no line)";
}

TEST(Check, ASoundFolderIsOneOkLineAFile) {
  TempDirectory folder;
  fill_folder(folder.path(), 30);
  const Told told = check(folder.path(), false);
  EXPECT_EQ(told.status, 0);
  // The whole output is compared, so an extra line, another order or other padding fails too. The
  // memo has a line of its own, counted in notes.
  EXPECT_EQ(told.out,
            "CITY.DAT     ok, 0 records\n"
            "EXPENSE.DAT  ok, 0 records\n"
            "FFCLUBS.DAT  ok, 0 records\n"
            "LOG.DAT      ok, 0 records\n"
            "MILEAGE.DAT  ok, 0 records\n"
            "PHONE.DAT    ok, 30 records\n"
            "SPECFILE.DAT ok, 0 records\n"
            "TSKFILE.DAT  ok, 0 records\n"
            "USR_CITY.DAT ok, 200 records\n"
            "USR_CITY.MEM ok, 200 notes\n"
            "X_REF.DAT    ok, 0 records\n");
  EXPECT_EQ(told.err, "");
  close_all_data_files();
}

TEST(Check, EachDamageTheStartKnowsIsToldAndRepairedAsTheStartRepairsIt) {
  struct Case {
    const char* what;
    int entries;  // in the phone book: above a few hundred, opening looks only at the key ends
    std::function<void(const fs::path&)> damage;
    std::string_view file;  // whose line tells it
    std::string told;       // how the line starts; "" for the integrity check's own words
    std::string mended;     // how the line starts after --repair
    std::string now;        // and what it ends with; "" when it cannot be mended
  };
  auto phone = [](const fs::path& f) { return f / "PHONE.DAT"; };
  const Case cases[] = {
      {"a damaged key page of a small file", 300,
       [&](const fs::path& f) {
         // The index must have at least two pages for this; the 300 entries are there to fill
         // them.
         const IndexPages index = index_pages(phone(f), PHO::NAME_KEY);
         overwrite_page(phone(f), index.pages[1], index.page_size, 'Z');
       },
       "PHONE.DAT", "", "", ": keys rebuilt; now ok, 300 records"},
      {"a damaged key page in the middle of a large file", 3000,
       [&](const fs::path& f) {
         // The damage is put in the middle of the page list, since opening a file of this size
         // looks only at the key ends; the check has to find it all the same.
         const IndexPages index = index_pages(phone(f), PHO::ZIP_KEY);
         overwrite_page(phone(f), index.pages[index.pages.size() / 2], index.page_size, '\x01');
       },
       "PHONE.DAT", "", "", ": keys rebuilt; now ok, 3000 records"},
      {"keys of another encoding", 50,
       [&](const fs::path& f) { write_bytes(phone(f), 60 + 3, std::string(1, '\x7F')); },
       "PHONE.DAT", "the keys are to be made again", "the keys are to be made again: keys rebuilt",
       "; now ok, 50 records"},
      {"damage met while the screens ran, marked for the next start", 50,
       [&](const fs::path& f) { write_bytes(phone(f), 60, std::string(1, '\x40')); }, "PHONE.DAT",
       "the keys are to be made again", "the keys are to be made again: keys rebuilt",
       "; now ok, 50 records"},
      {"a damaged page of the memo", 10,
       [](const fs::path& f) { overwrite_middle_leaf(f / "USR_CITY.MEM", "memos"); },
       "USR_CITY.MEM", "damaged",
       "damaged, or not the memo of this file: USR_CITY.MEM was damaged: ",
       " kept as USR_CITY.MEM.damaged; now ok, "},
      {"a damaged page of records", 300,
       [&](const fs::path& f) { overwrite_middle_leaf(phone(f), "records"); }, "PHONE.DAT", "", "",
       " kept as PHONE.DAT.damaged; now ok, "},
      {"a truncated file", 300,
       [&](const fs::path& f) { fs::resize_file(phone(f), fs::file_size(phone(f)) / 2); },
       "PHONE.DAT", "shorter than its header says",
       "shorter than its header says: PHONE.DAT was damaged: ",
       " kept as PHONE.DAT.damaged; now ok, "},
      {"a missing file", 10, [](const fs::path& f) { fs::remove(f / "LOG.DAT"); }, "LOG.DAT",
       "not there (the start makes it empty)", "not there: made empty", "; now ok, 0 records"},
      {"a text file in place of a data file", 10,
       [](const fs::path& f) { std::ofstream(f / "X_REF.DAT") << std::string(9000, 'x'); },
       "X_REF.DAT", "INVALID DATA FILE", "", ""},
      {"a missing memo", 10, [](const fs::path& f) { fs::remove(f / "USR_CITY.MEM"); },
       "USR_CITY.MEM", "MEMO FILE NOT FOUND", "", ""},
      {"a link to nothing", 10,
       [](const fs::path& f) {
         fs::remove(f / "TSKFILE.DAT");
         // create_symlink fails on a path that exists, hence the removal before it. The folder
         // "elsewhere" is never made, so the link leads nowhere.
         fs::create_symlink(f / "elsewhere" / "TSKFILE.DAT", f / "TSKFILE.DAT");
       },
       "TSKFILE.DAT", "BROKEN LINK", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory folder;
    fill_folder(folder.path(), c.entries);
    c.damage(folder.path());
    // Taken after the damage, so the comparisons below are with the damaged folder and not the
    // sound one.
    const auto before = contents(folder.path());

    const Told plain = check(folder.path(), false);
    EXPECT_EQ(plain.status, 1);
    const std::string told = line_of(plain.out, c.file);
    // An empty c.told matches any line, which leaves the test for "ok" to do the work in those
    // cases.
    EXPECT_TRUE(told.starts_with(c.told) && !told.starts_with("ok")) << plain.out;
    // None of the cases damages CITY.DAT, so its line must stay the same in all of them.
    EXPECT_EQ(line_of(plain.out, "CITY.DAT"), "ok, 0 records") << "the other files are checked";
    EXPECT_EQ(contents(folder.path()), before) << "a check without --repair changes nothing";

    const Told repaired = check(folder.path(), true);
    const std::string line = line_of(repaired.out, c.file);
    // An empty `now` marks damage beyond mending: --repair must then repeat the plain check's line
    // with its refusal added, still return 1 and leave each byte as it was.
    if (c.now.empty()) {
      EXPECT_EQ(repaired.status, 1);
      EXPECT_EQ(line, told + " (not mended: the start cannot mend this either)");
      EXPECT_EQ(contents(folder.path()), before) << "nothing it cannot mend is changed";
      continue;
    }
    EXPECT_EQ(repaired.status, 0) << repaired.out;
    // Without a fixed text in `mended`, the line must begin with what the plain check said, the
    // mend following it.
    EXPECT_TRUE(line.starts_with(c.mended.empty() ? told : c.mended)) << line;
    // Looked for anywhere in the line, because some cases stop at "now ok, " and leave open how
    // many records were saved.
    EXPECT_NE(line.find(c.now), std::string::npos) << line;
    // A new check without --repair shows that the mend is in the files themselves, and that a kept
    // .damaged copy does not count as damage.
    const Told after = check(folder.path(), false);
    EXPECT_EQ(after.status, 0) << after.out;
  }
  close_all_data_files();
}

}  // namespace
}  // namespace zt
