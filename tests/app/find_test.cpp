// The search of a data folder for a text: a table of cases over records in every file (case,
// accents, each area, --area, nothing found), texts that are control characters, and damaged
// files told while the others are still searched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/folder_tools.h"
#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/records/record_index_pages.h"
#include "services/time/day_number.h"
#include "support/temp_directory.h"
#include "tests/app/folder_tools_runs.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Writes records straight into data files, searches them with find_records and compares the
// printed lines, the error text and the status, which told_by gathers into one Told. The fixture
// fills a new folder for each test, and add closes each file it has written before a search opens
// the folder. An empty area means that the whole folder is searched. Record texts go in as code
// page 437 bytes while searches and expected lines are UTF-8, so a match also proves the
// conversion between the two.
Told find(const fs::path& folder, std::string_view text, std::string_view area = "") {
  return told_by(
      [&](const ToolOutput& output) { return find_records(folder, text, area, output); });
}

using Fill = std::function<void(RecordBuffer&)>;

// Appends to the file if it opens and creates it otherwise, so a second call for the same file
// keeps the earlier records. A failed ASSERT leaves only this function, not the test that called
// it; the file may then still be open, and TearDown closes it.
void add(const fs::path& folder, FileId id, const std::vector<Fill>& records) {
  RecordFile& file = data_file(id);
  if (file.open(folder) != 0) {
    ASSERT_EQ(file.create(folder), 0);
  }
  for (const Fill& fill : records) {
    // The buffer is shared by successive records, so without the clear a field that this fill does
    // not set would keep the previous record's value.
    file.clear();
    fill(file.buffer());
    ASSERT_EQ(file.add(), 0) << file.error_text();
  }
  file.close();
}

// One record or two in each file, their texts in code page 437 ("\x81" is u umlaut).
void fill_folder(const fs::path& f) {
  add(f, FileId::PHONE,
      {[](RecordBuffer& b) {
         b.set_text(PHO::NAME,
                    "Zo\x89 \x8F"
                    "ngstr\x94m");
         b.set_text(PHO::PHONE, "+46 8 123");
         b.set_text(PHO::CITY, "Z\x81rich");
         b.set_text(PHO::ADDRESS2, "Seestrasse 4");
       },
       [](RecordBuffer& b) {
         b.set_text(PHO::NAME, "Pat Lee");
         b.set_text(PHO::PHONE, "555-0101");
         // The note holds real escape bytes, which a terminal would obey as colour changes if they
         // were printed as they are.
         b.set_text(PHO::NOTE, "met at the \x1B[31mred\x1B[0m bar");
       }});
  add(f, FileId::LOG, {[](RecordBuffer& b) {
        // The date is stored as a day number here but as month/day/year text in the expense record
        // below; the search prints both as 2024-05-06.
        b.set_long(LOG::DATE, day_number(2024, 5, 6));
        b.set_text(LOG::AIRLINE, "Swiss");
        b.set_text(LOG::TO_CITY, "Zurich");
      }});
  add(f, FileId::EXPENSE, {[](RecordBuffer& b) {
        b.set_text(EXP::WEEK_OF, " 5/06/2024");
        b.set_text(EXP::DESC, "Trade fair");
        b.set_text(EXP::MISC2_D, "Tram pass");
      }});
  add(f, FileId::TSKFILE, {[](RecordBuffer& b) {
        b.set_text(TSK::DESC, "BOOK HOTEL IN Z\x9ARICH");
        b.set_text(TSK::PRIORITY, "1");
        b.set_text(TSK::TECH_NOTE3, "ask for a lake view");
      }});
  add(f, FileId::FFCLUBS, {[](RecordBuffer& b) {
        b.set_text(FFC::DESC, "Miles & More");
        b.set_text(FFC::NOTE2, "status renews in March");
      }});
  add(f, FileId::X_REF, {[](RecordBuffer& b) {
        b.set_text(X_R::AIRLINE, "Swiss");
        b.set_text(X_R::PARTNER, "Hertz");
        b.set_text(X_R::NOTES1, "rentals at Zurich airport");
      }});
  add(f, FileId::USR_CITY, {[](RecordBuffer& b) {
        b.set_text(USR::CITY, "Z\x81rich");
        b.set_text(USR::COUNTRY, "CHE");
        // The text stands in the sixth note line, so finding it shows that the search does not
        // stop at the first lines.
        b.set_text(USR::NOTE_LINE[5], "the hotel by the lake: Baur au Lac");
      }});
  add(f, FileId::CITY, {[](RecordBuffer& b) {
        b.set_text(CIT::TYPE, "A ");
        b.set_text(CIT::CITY, "Boston");
        b.set_text(CIT::STATE, "MA");
        b.set_text(CIT::COUNTRY, "USA");
        b.set_text(CIT::BASE_DESC, "Logan Intl Airport");
        b.set_text(CIT::RATING, "BOS");
      }});
  add(f, FileId::MILEAGE, {[](RecordBuffer& b) {
        b.set_text(MIL::FROM_CITY, "Boston");
        b.set_text(MIL::FROM_ABBR, "BOS");
        b.set_text(MIL::TO_CITY, "Z\x81rich");
        b.set_text(MIL::TO_ABBR, "ZRH");
        b.set_scaled(MIL::MILES, 3700);
      }});
  // Only the printer is set, so this record has nothing to be named by and its expected line goes
  // straight from the area to the bracket.
  add(f, FileId::SPECFILE, {[](RecordBuffer& b) { b.set_text(SPC::PRINTER, "LPT2"); }});
}

class Find : public ::testing::Test {
 protected:
  void SetUp() override { fill_folder(folder_.path()); }
  // Runs before folder_ is destroyed, so no data file is still open when its folder goes away.
  void TearDown() override { close_all_data_files(); }
  TempDirectory folder_;
};

TEST_F(Find, EveryRecordHoldingTheTextInAnyCaseOrAccentALineEach) {
  // A line names the record and then, in brackets, the field that matched. The field's text is
  // added only where the naming part does not show it already: zurich gives (City: Zürich) for the
  // phone record, whose city is not in its name part, but plain (To) for the mileage record. The
  // lines of the first case also fix the order of the areas.
  const struct {
    std::string_view text, area;
    std::string lines;
  } cases[] = {
      {"zurich", "",
       "phone: Zo\u00eb \u00c5ngstr\u00f6m, +46 8 123 (City: Z\u00fcrich)\n"
       "log: 2024-05-06, Swiss (To: Zurich)\n"
       "tasks: BOOK HOTEL IN Z\u00dcRICH (Description)\n"
       "partners: Swiss, Hertz (Notes: rentals at Zurich airport)\n"
       "notes: Z\u00fcrich, CHE (City)\n"
       "mileage: Boston, Z\u00fcrich (To)\n"},
      {"Z\u00dcRICH", "notes", "notes: Z\u00fcrich, CHE (City)\n"},
      {"angstrom", "", "phone: Zo\u00eb \u00c5ngstr\u00f6m, +46 8 123 (Name)\n"},
      {"seestrasse", "phone",
       "phone: Zo\u00eb \u00c5ngstr\u00f6m, +46 8 123 (Address: Seestrasse 4)\n"},
      {"tram", "", "expenses: 2024-05-06, Trade fair (Row names: Tram pass)\n"},
      {"lake view", "",
       "tasks: BOOK HOTEL IN Z\u00dcRICH (Technical notes: ask for a lake view)\n"},
      {"renews", "", "memberships: Miles & More (Notes: status renews in March)\n"},
      {"baur au lac", "", "notes: Z\u00fcrich, CHE (Notes: the hotel by the lake: Baur au Lac)\n"},
      {"logan", "", "guide: Airport, Boston, MA, USA, Logan Intl Airport (Name)\n"},
      {"zrh", "mileage", "mileage: Boston, Z\u00fcrich (To airport: ZRH)\n"},
      {"lpt2", "", "settings: (Printer: LPT2)\n"},
      {"swiss", "partners", "partners: Swiss, Hertz (Airline)\n"},
      {"zurich", "memberships", ""},
      {"nowhere at all", "", ""},
      {"\u6771\u4eac", "", ""},  // a character no record can hold
  };
  for (const auto& c : cases) {
    const Told told = find(folder_.path(), c.text, c.area);
    EXPECT_EQ(told.out, c.lines) << c.text << " in " << c.area;
    // Finding nothing is status 1 with no message, so a script can tell it from a match without
    // reading the output.
    EXPECT_EQ(told.status, c.lines.empty() ? 1 : 0) << c.text;
    EXPECT_EQ(told.err, "") << c.text;
  }
}

// A control character is looked for as the byte it is, and a record's own such bytes reach
// the terminal as the glyphs the screens show for them, never as an escape sequence.
TEST_F(Find, ControlCharactersAreSearchedAsTextAndNeverReachTheTerminal) {
  // Code page 437 shows byte 1B as a left arrow, so the raw byte and the arrow typed as a
  // character must find the same record.
  for (const std::string_view text : {"\x1B[31mred", "\u2190[31mred"}) {
    const Told told = find(folder_.path(), text);
    EXPECT_EQ(told.status, 0) << told.err;
    EXPECT_EQ(told.out, "phone: Pat Lee, 555-0101 (Note: met at the \u2190[31mred\u2190[0m bar)\n");
    EXPECT_EQ(told.out.find('\x1B'), std::string::npos);
  }
}

TEST_F(Find, ADamagedFileIsToldAndTheOthersAreStillSearched) {
  std::vector<Fill> many;
  // One page could hold a few names; 300 more make the name index spread over several, so that one
  // page can be spoilt while the file still has others.
  for (int i = 0; i < 300; ++i)
    many.push_back([i](RecordBuffer& b) { b.set_text(PHO::NAME, "Zurich " + std::to_string(i)); });
  add(folder_.path(), FileId::PHONE, many);
  const IndexPages index = index_pages(folder_ / "PHONE.DAT", PHO::NAME_KEY);
  ASSERT_GE(index.pages.size(), 3u);
  // Pages are numbered from 1, so page 3 begins at 2 * page_size. The whole page is overwritten,
  // which leaves the index unreadable at that point.
  write_bytes(folder_ / "PHONE.DAT", (index.pages[1] - 1) * index.page_size,
              std::string(index.page_size, 'Z'));
  // A second kind of failure: this file lacks its memo part, and its message carries no hint about
  // --repair.
  fs::remove(folder_ / "USR_CITY.MEM");
  const Told told = find(folder_.path(), "zurich");
  // Lines were found, yet the status is 1, because two files could not be searched.
  EXPECT_EQ(told.status, 1);
  EXPECT_EQ(told.err,
            "zorvante: PHONE.DAT: KEY FILE MUST BE REBUILT: not searched ('zorvante check "
            "--repair' mends it)\n"
            "zorvante: USR_CITY.DAT: MEMO FILE NOT FOUND: not searched\n");
  // PHONE.DAT holds hundreds of matching names, but not one is printed: a file that fails adds no
  // partial result.
  EXPECT_EQ(told.out,
            "log: 2024-05-06, Swiss (To: Zurich)\n"
            "tasks: BOOK HOTEL IN Z\u00dcRICH (Description)\n"
            "partners: Swiss, Hertz (Notes: rentals at Zurich airport)\n"
            "mileage: Boston, Z\u00fcrich (To)\n");
}

}  // namespace
}  // namespace zt
