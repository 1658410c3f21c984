// What an import refuses and why, as the forms would refuse the same values typed; that refused
// records leave nothing behind while the others go in; that a file that cannot be read, even
// one that fails half-way, adds nothing and makes no data file; that a dry run writes nothing;
// that records already there are skipped; that a summary names only the refused records; and
// that a disk that fails the transaction leaves the file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "services/records/sqlite_fault_vfs.h"
#include "services/time/day_number.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/support/temp_directory.h"

namespace zt::exchange {
namespace {

// Feeds short texts to the import and judges it from three sides: the counts and fault of the
// outcome, the lines of the report, and the data file as it stands afterwards. The tests pass
// their text through the helper imported, except where the input itself must break off, when
// import_records is called with a reader written in the test. Each scenario has a temporary
// directory of its own, and a second import into the same one is how duplicates arise. The test of
// a failing disk switches the record files to a faulty VFS and must switch back before it reads
// the stored records. holds looks for part of a text, for checks that do not fix the whole
// wording.
bool holds(const std::string& report, std::string_view text) {
  return report.find(text) != std::string::npos;
}

// Each row has the column under test beside those its record needs, so that the refusal comes from
// the value in question. The reason is searched for as a part of the report, which lets a row give
// just the start of a message. Several values sit right outside a limit: 0.99 where 1.00 is the
// least, day 7 where 6 is the last, 1899-12-31 where 1900-01-01 still passes the round trip.
TEST(ImportRules, EachValueAFormWouldRefuseIsNamed) {
  const struct {
    const ExchangedFile* file;
    std::string_view csv;  // a header and one row
    std::string_view reason;
  } cases[] = {
      {&kPhoneBook, "Name\nAbcdefghij Abcdefghij Abcdefghij X\n",
       "Name is too long for the field (34 characters, at most 30)"},
      {&kPhoneBook, "Name\n\xC5\x81ukasz\n",
       "Name has a character the files cannot hold: '\xC5\x81' (U+0141)"},
      {&kPhoneBook, "Name\n\"tab\there\"\n", "Name has a control character (U+0009)"},
      {&kPhoneBook, "Name\n\"two\nlines\"\n", "Name has a line break"},
      {&kPhoneBook, "Name\n\xFF\xFEname\n", "refused \"??name\": Name is not UTF-8 text"},
      {&kPhoneBook, "Address\n\"1\n2\n3\"\n", "Address has more than 2 lines"},
      {&kPhoneBook, "Label 2\nToo long label\n", "Label 2 is too long for the field"},
      {&kTravelLog, "Date\n2024-02-30\n",
       "Date is not a date of the form YYYY-MM-DD: \"2024-02-30\""},
      {&kTravelLog, "Date\n03/04/2024\n", "Date is not a date of the form YYYY-MM-DD"},
      {&kTravelLog, "Date\n1899-12-31\n", "Date is not a date of the form YYYY-MM-DD"},
      {&kTravelLog, "Miles\nmany\n", "Miles is not a number: \"many\""},
      {&kTravelLog, "Miles\n100000\n", "Miles is too large for the field: \"100000\""},
      {&kTasks, "Description,Priority\n,1\n", "Description is required"},
      {&kTasks, "Description,Priority\nX,\n", "Priority is required"},
      {&kTasks, "Description,Priority,Hours spent\nX,1,-1\n",
       "Hours spent must be between 0.00 and 999.99: \"-1\""},
      {&kTasks, "Description,Priority,Comments\nX,1,\"a\nb\nc\nd\"\n",
       "Comments has more than 3 lines"},
      {&kTasks, "Description,Priority,Completed\nX,1,2024-13-01\n", "Completed is not a date"},
      {&kMemberships, "Program,Business multiplier,First multiplier\nSky,0.99,1\n",
       "Business multiplier must be between 1.00 and 9.99: \"0.99\""},
      {&kMemberships, "Program,Business multiplier,First multiplier\nSky,1,10\n",
       "First multiplier is too large for the field: \"10\""},
      {&kMemberships, "Program,Type,Business multiplier,First multiplier\nSky,X,1,1\n",
       "Type must be one of A, C, H, B, O: \"X\""},
      {&kPartnerships, "Airline,Type\nDelta,Z\n", "Type must be one of C, H, B, A, O: \"Z\""},
      {&kExpenseSheets, "Week of,Day,Expense,Amount\n2024-01-01,7,Lunch,1\n",
       "Day must be 1 to 6: \"7\""},
      {&kExpenseSheets, "Week of,Day,Expense,Amount\n2024-01-01,1,Brunch,1\n",
       "Expense must be one of Breakfast, Lunch"},
      {&kExpenseSheets, "Week of,Day,Expense,Amount\n2024-01-01,1,Lunch,10000\n",
       "Amount is too large for the field: \"10000\""},
      {&kExpenseSheets, "Week of,Day,Expense,Label,Amount\n2024-01-01,1,Lunch,Snack,1\n",
       "Label is kept only for the Misc rows: \"Snack\""},
      {&kExpenseSheets,
       "Week of,Day,Date,Expense,Amount\n2024-01-01,1,1/01,Lunch,1\n2024-01-01,1,1/02,Dinner,1\n",
       "line 3: Date differs from an earlier row of the sheet: \"1/02\""},
  };
  // An empty fault with one refusal tells a bad value from an unreadable file: the import runs to
  // its end and turns down the record alone. The last case has two rows but still counts one
  // refusal, because both rows belong to one expense sheet and a sheet is refused as a whole.
  for (const auto& c : cases) {
    TempDirectory directory;
    const Imported result = imported(*c.file, c.csv, directory.path());
    EXPECT_EQ(result.outcome.fault, "") << c.csv;
    EXPECT_EQ(result.outcome.refused, 1) << c.csv << "\n" << result.report;
    EXPECT_TRUE(holds(result.report, c.reason)) << c.reason << "\n" << result.report;
  }
}

// The report would not show these changes, so the test opens each data file and looks at the
// stored fields. For every file the steps are the same: open, choose record order, move to the
// first record with next, read the buffer, close. The ASSERTs stop the test if there is no record,
// since the buffer would then hold nothing worth comparing.
TEST(ImportRules, TheFormsOwnChangesAreMadeAsTypingWouldMakeThem) {
  TempDirectory directory;
  // Blanks on the left dropped, the state and class in capitals, an amount rounded to cents
  // half away from zero, a type letter in either case.
  imported(kPhoneBook, "Name,State\n   Ada,ny\n", directory.path());
  imported(kTravelLog, "Date,Class\n2024-05-06,f\n", directory.path());
  // The lower-case h must be stored as H, and 1.005 has one decimal more than the field keeps. In
  // hundredths it is 100.5, which goes up to 101, the value checked below.
  imported(kMemberships, "Program,Type,Business multiplier,First multiplier\nSky,h,1.005,2\n",
           directory.path());
  // Day 2 with the expense Tips leads to the field TIPS_2. The amount is -100.5 cents and must
  // become -101, away from zero; rounding towards positive infinity would give -100.
  imported(kExpenseSheets, "Week of,Day,Expense,Amount\n2024-01-01,2,Tips,-1.005\n",
           directory.path());
  RecordFile& phone = data_file(FileId::PHONE);
  ASSERT_EQ(phone.open(directory.path()), 0);
  phone.set_record_order();
  ASSERT_EQ(phone.next(), 0);
  EXPECT_EQ(phone.buffer().trimmed(PHO::NAME), "Ada");
  EXPECT_EQ(phone.buffer().trimmed(PHO::STATE), "NY");
  phone.close();
  RecordFile& log = data_file(FileId::LOG);
  ASSERT_EQ(log.open(directory.path()), 0);
  log.set_record_order();
  ASSERT_EQ(log.next(), 0);
  EXPECT_EQ(log.buffer().trimmed(LOG::CLASS), "F");
  EXPECT_EQ(log.buffer().long_value(LOG::DATE), day_number(2024, 5, 6));
  log.close();
  RecordFile& members = data_file(FileId::FFCLUBS);
  ASSERT_EQ(members.open(directory.path()), 0);
  members.set_record_order();
  ASSERT_EQ(members.next(), 0);
  EXPECT_EQ(members.buffer().trimmed(FFC::TYPE), "H");
  EXPECT_EQ(members.buffer().scaled(FFC::BUS_MULT), 101);
  members.close();
  RecordFile& weeks = data_file(FileId::EXPENSE);
  ASSERT_EQ(weeks.open(directory.path()), 0);
  weeks.set_record_order();
  ASSERT_EQ(weeks.next(), 0);
  // The file writes the week as 2024-01-01, while the record keeps month, day and year in ten
  // characters, with a blank in place of the month's leading zero. text is used here rather than
  // trimmed, so that the blank is part of the check.
  EXPECT_EQ(weeks.buffer().text(EXP::WEEK_OF), " 1/01/2024");
  EXPECT_EQ(weeks.buffer().scaled(EXP::TIPS_2), -101);
  // The imported text has no column for a total, so this value can only come from the import
  // adding up the amounts, after the rounding.
  EXPECT_EQ(weeks.buffer().scaled(EXP::TOTAL), -101);  // the total the form would show
  weeks.close();
}

TEST(ImportRules, RefusedRecordsLeaveNothingWhileTheOthersGoIn) {
  TempDirectory directory;
  const Imported result = imported(kPhoneBook,
                                   "Name,Phone\n"
                                   "Good One,1\n"
                                   "Far Too Long A Name For The Field Of Names,2\n"
                                   "Good Two,3\n",
                                   directory.path());
  EXPECT_EQ(result.outcome.added, 2);
  EXPECT_EQ(result.outcome.refused, 1);
  EXPECT_TRUE(holds(result.report, "line 2: added \"Good One\"\n"));
  // The name is quoted up to its fortieth character, "Far Too Long A Name For The Field Of Nam",
  // and three dots mark the cut.
  EXPECT_TRUE(holds(result.report,
                    "line 3: refused \"Far Too Long A Name For The Field Of Nam...\": "
                    "Name is too long"));
  EXPECT_TRUE(
      holds(result.report, "PHONE.DAT: 3 read, 2 added, 0 skipped as duplicates, 1 refused\n"));
  const std::vector<std::string> stored = stored_records(directory.path(), FileId::PHONE);
  ASSERT_EQ(stored.size(), 2u);
  // Relies on the name being the first field of a phone record, so that its first four characters
  // open the stored bytes.
  for (const std::string& record : stored) EXPECT_EQ(record.substr(0, 4), "Good");
}

TEST(ImportRules, AFileThatCannotBeReadAddsNothingAndMakesNoDataFile) {
  const struct {
    const ExchangedFile* file;
    std::string_view text, fault;
  } cases[] = {
      {&kPhoneBook, "Name\nGood\n\"never closed\n", "a quote opened on line 3 is never closed"},
      {&kPhoneBook, "Nom,Téléphone\nA,1\n", "the header row names none of the columns Name"},
      {&kPhoneBook, "Name,name\nA,B\n", "the column \"Name\" is there twice"},
      {&kPhoneBook, "", "the file is empty"},
      {&kPhoneBook, "\xFF\xFEN\0a\0", "the file is UTF-16 text"},
      {&kTasks, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", "the file holds no to-do"},
      {&kExpenseSheets, "Week of,Amount\n2024-01-01,1\n", "the header row has no column \"Day\""},
      {&kExpenseSheets, "Day,\"Date\"x,Amount\n1,2024-01-01,1\n",
       "the header row has characters after a closing quote"},
  };
  // The fault has to hold both the particular cause and the words that nothing was added. The data
  // file is looked for by the name its layout gives, and its absence shows that a failed first
  // import does not leave an empty file.
  for (const auto& c : cases) {
    TempDirectory directory;
    const Imported result = imported(*c.file, c.text, directory.path());
    EXPECT_TRUE(holds(result.outcome.fault, c.fault)) << result.outcome.fault;
    EXPECT_TRUE(holds(result.outcome.fault, "nothing was added")) << result.outcome.fault;
    EXPECT_EQ(result.outcome.added, 0);
    EXPECT_FALSE(
        std::filesystem::exists(directory / std::string(layout_of(c.file->file).file_name)))
        << c.text;
  }
}

TEST(ImportRules, ADryRunReportsTheSameAndWritesNothing) {
  // The same three rows serve both halves. Against an empty directory New and Old would be added
  // and the long name is refused; once Old is stored, it turns into a duplicate and the count of
  // additions drops from 2 to 1.
  const std::string_view csv = "Name\nNew\nOld\nWay Too Long For The Name Field Of The Book\n";
  TempDirectory empty, existing;
  // With no data file: none is made.
  const Imported dry = imported(kPhoneBook, csv, empty.path(), true);
  EXPECT_EQ(dry.outcome.added, 2);
  EXPECT_EQ(dry.outcome.refused, 1);
  EXPECT_TRUE(holds(dry.report, "line 2: would be added \"New\""));
  EXPECT_TRUE(holds(dry.report, "(dry run: nothing was written)"));
  EXPECT_FALSE(std::filesystem::exists(empty / "PHONE.DAT"));
  // Stricter than the check before it: no file of any other name may be left in the directory
  // either.
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
  // With one: its bytes stay as they were, and the report tells the duplicate.
  write_records(existing.path(), FileId::PHONE,
                {[](RecordBuffer& b) { b.set_text(PHO::NAME, "Old"); }});
  const auto read_bytes = [&] {
    std::ifstream in(existing / "PHONE.DAT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The bytes are taken before the dry run and compared before stored_records reads the file
  // again, so the comparison covers what the dry run did and nothing else.
  const std::string before = read_bytes();
  const Imported again = imported(kPhoneBook, csv, existing.path(), true);
  EXPECT_EQ(again.outcome.added, 1);
  EXPECT_EQ(again.outcome.duplicates, 1);
  EXPECT_TRUE(holds(again.report, "line 3: skipped as duplicate \"Old\""));
  EXPECT_EQ(read_bytes(), before);
  EXPECT_EQ(stored_records(existing.path(), FileId::PHONE).size(), 1u);
}

// The first import adds two entries that share the name Smith, so the name alone does not make a
// duplicate. In the second, Smith with 1 matches a stored entry and is skipped, Smith with 3
// matches none and goes in, which leaves three records.
TEST(ImportRules, RecordsAlreadyThereAreSkippedAsDuplicates) {
  TempDirectory directory;
  const std::string_view csv = "Name,Phone\nSmith,1\nSmith,2\n";
  EXPECT_EQ(imported(kPhoneBook, csv, directory.path()).outcome.added, 2);
  const Imported twice = imported(kPhoneBook, "Name,Phone\nSmith,1\nSmith,3\n", directory.path());
  EXPECT_EQ(twice.outcome.duplicates, 1);
  EXPECT_EQ(twice.outcome.added, 1);  // the same name with another number is another entry
  EXPECT_TRUE(holds(twice.report, "line 2: skipped as duplicate \"Smith\""));
  EXPECT_EQ(stored_records(directory.path(), FileId::PHONE).size(), 3u);
}

// An input that fails part-way, after records were read and added in the transaction: nothing
// of it goes in, a data file that was there keeps its bytes, and none is made.
TEST(ImportRules, AnInputThatFailsHalfWayAddsNothing) {
  // The same 3000 entries are written in three formats, so that each reader meets the failure
  // after many complete records.
  std::string csv = "Name,Phone\n", cards, todos = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "Entry " + std::to_string(i);
    csv += name + "," + std::to_string(i) + "\n";
    cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nEND:VCARD\r\n";
    todos += "BEGIN:VTODO\r\nSUMMARY:" + name + "\r\nPRIORITY:1\r\nEND:VTODO\r\n";
  }
  const struct {
    const ExchangedFile* file;
    const std::string* text;
  } cases[] = {{&kPhoneBook, &csv}, {&kPhoneBook, &cards}, {&kTasks, &todos}};
  for (const auto& c : cases)
    for (const bool existing : {false, true}) {
      TempDirectory directory;
      const std::filesystem::path data = directory / std::string(layout_of(c.file->file).file_name);
      // The file that must survive is made by an import of the first 400 bytes, a cut that may
      // fall inside a record. Its outcome is not looked at here; if it made no data file, the
      // check that the file exists exactly when existing is set would fail.
      if (existing) imported(*c.file, c.text->substr(0, 400), directory.path());
      // For a file that does not exist the stream yields no characters and the result is an empty
      // string, so the same comparison of before and after works with and without a data file.
      const auto bytes = [&] {
        std::ifstream in(data, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
      };
      const std::string before = bytes();
      std::size_t given = 0;
      // Hands out the text in pieces of up to 4096 bytes and then reports a failure by filling
      // fault and returning an empty view. The CSV text has 45,791 bytes, three quarters of which
      // is 34,343; nine pieces make 36,864, the first sum above that, and the tenth call fails.
      // The input therefore never reaches its proper end.
      const TextIn failing = [&](std::string& fault) -> std::string_view {
        if (given > c.text->size() * 3 / 4) {
          fault = "book: Input/output error";
          return {};
        }
        const std::string_view piece = std::string_view(*c.text).substr(given, 4096);
        given += piece.size();
        return piece;
      };
      std::string report;
      const ImportOutcome outcome = import_records(*c.file, failing, directory.path(),
                                                   ImportOptions{}, [&](std::string_view text) {
                                                     report += text;
                                                     return true;
                                                   });
      // The reader's own message is kept and the import adds its words after it. The empty report
      // matters as well: a line saying that a record was added would be untrue once the whole
      // import is dropped.
      EXPECT_EQ(outcome.fault, "book: Input/output error: nothing was added");
      EXPECT_EQ(outcome.added, 0);
      EXPECT_EQ(report, "");
      EXPECT_EQ(std::filesystem::exists(data), existing);
      EXPECT_EQ(bytes(), before);
    }
}

// A sheet that a file gives endless bad rows keeps its first hundred reasons and counts the
// rest, so that no file makes one sheet hold more than that.
TEST(ImportRules, ASheetsReasonsPastAHundredAreCounted) {
  std::string csv = "Week of,Day,Expense,Amount\n";
  // All 105 rows give the same expense of the same day, and a sheet has one place for it, so each
  // row starts another sheet and is refused separately.
  for (int i = 0; i < 105; ++i) csv += "2024-01-01,1,Lunch,x\n";
  TempDirectory directory;
  const Imported result = imported(kExpenseSheets, csv, directory.path());
  EXPECT_EQ(result.outcome.refused, 105) << "each row of the same amount is a sheet of its own";
  std::string one_sheet = "Week of,Day,Expense,Amount\n";
  for (int i = 0; i < 105; ++i) one_sheet += "2024-01-01,9,Lunch,1\n";
  const Imported counted = imported(kExpenseSheets, one_sheet, directory.path());
  EXPECT_EQ(counted.outcome.refused, 1);
  EXPECT_NE(counted.report.find("line 101: Day must be 1 to 6: \"9\"; and 5 more\n"),
            std::string::npos)
      << counted.report.substr(counted.report.size() - 200);
}

// A summary names the refused records and the counts, never the records added or skipped.
TEST(ImportRules, ASummaryNamesOnlyTheRefused) {
  TempDirectory directory;
  // Stored first so that Old in the second import is a duplicate, which gives the summary one
  // record of each kind to leave out or to name.
  imported(kPhoneBook, "Name\nOld\n", directory.path());
  ImportOptions options;
  options.summary = true;
  const Imported result = imported(
      kPhoneBook, "Name,Note\nNew,\nOld,\nWay Too Long For The Name Field Of The Book,\nLast,\n",
      directory.path(), options);
  // Compared whole, not searched, because the point is what is missing: New and Last were added
  // and Old was skipped, yet they appear only in the counts 2 and 1.
  EXPECT_EQ(result.report,
            "line 4: refused \"Way Too Long For The Name Field Of The B...\": Name is too long "
            "for the field (43 characters, at most 30)\n"
            "PHONE.DAT: 4 read, 2 added, 1 skipped as duplicates, 1 refused\n");
}

TEST(ImportRules, ADiskThatFailsTheTransactionLeavesTheFileAsItWas) {
  fault_vfs::install();
  TempDirectory directory;
  // The entry and the snapshot of it are made before the faulty VFS is chosen, as they need a disk
  // that works.
  write_records(directory.path(), FileId::PHONE,
                {[](RecordBuffer& b) { b.set_text(PHO::NAME, "Kept"); }});
  const std::vector<std::string> before = stored_records(directory.path(), FileId::PHONE);
  set_record_file_vfs(fault_vfs::kName);
  // Every operation from the first one on fails as if the disk were full, so the import gets no
  // chance to complete its transaction.
  fault_vfs::arm({.mode = fault_vfs::Mode::kFailFromThen, .at_operation = 1, .disk_full = true});
  const Imported result = imported(kPhoneBook, "Name\nA\nB\nC\n", directory.path());
  // Must come before stored_records below, which would otherwise read through the failing disk and
  // could not tell whether the entry was kept.
  fault_vfs::disarm();
  set_record_file_vfs("");
  EXPECT_TRUE(holds(result.outcome.fault, "PHONE.DAT: ")) << result.outcome.fault;
  EXPECT_TRUE(holds(result.outcome.fault, "nothing was added")) << result.outcome.fault;
  EXPECT_EQ(result.outcome.added, 0);
  EXPECT_EQ(result.report, "") << "no record is reported added";
  EXPECT_EQ(stored_records(directory.path(), FileId::PHONE), before);
}

}  // namespace
}  // namespace zt::exchange
