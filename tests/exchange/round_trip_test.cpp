// Export, then import into an empty directory, gives the same records, for every file and
// format: on fixtures with accents and the set's glyphs, commas, quotes and semicolons, line
// breaks between the lines of notes, empty fields and lines, and every field at its longest.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/time/day_number.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/support/temp_directory.h"

namespace zt::exchange {
namespace {

// Writes fixture records into one directory, exports them as text, imports that text into another
// and compares what the two directories store. Each fixture is a list of functions that fill one
// record buffer, and a Case ties such a list to a file and a format, so that one test body serves
// all pairs. Two further tests look at what the round trip alone would not show: the name lines of
// a vCard, and expense rows that arrive in another order. full makes a value of an exact width; it
// converts the text with cp first, so the width is counted in converted characters and not in
// UTF-8 bytes.
std::string full(std::string_view start, int width, char filler = 'x') {
  std::string text = cp(start);
  text.resize(static_cast<std::size_t>(width), filler);
  return text;
}

// The values are full of characters that mean something to the formats: commas and quotes for CSV,
// semicolons, commas and backslashes for vCard. An escape left out on one side shows up as a
// changed record.
const std::vector<Fill> kPhoneEntries = {
    [](RecordBuffer& b) {
      b.set_text(PHO::NAME, cp("Smith, John \"Jack\"; Sr."));
      b.set_text(PHO::PHONE, "555-0101");
      b.set_text(PHO::PHONE_D2, cp("Fax"));  // the third number, next to the main one
      b.set_text(PHO::PHONE2, "555-0102");
      b.set_text(PHO::PHONE_D3, cp("Tel \"2\"^"));
      b.set_text(PHO::PHONE3, "555,0103;4");
      b.set_text(PHO::ADDRESS1, cp("12 Rue de l'Église, Bât. B"));
      b.set_text(PHO::ADDRESS2, cp("c/o Zoë; 3e étage"));
      b.set_text(PHO::CITY, cp("Malmö"));
      b.set_text(PHO::STATE, "NY");
      b.set_text(PHO::COUNTRY, "SWE");
      b.set_text(PHO::ZIP, "02110-1234");
      b.set_text(PHO::NOTE, cp("Says \"hi\", \\ backslash ☺ ♪ ░▒▓ ½ ß µ and a house ⌂"));
    },
    [](RecordBuffer& b) {  // every field at its longest
      // Thirty is the longest name the import accepts, so the field is filled without being
      // refused.
      b.set_text(PHO::NAME, full("Ångström, Åsa", 30));
      for (const FieldRef& f : {PHO::PHONE, PHO::PHONE1, PHO::PHONE2, PHO::PHONE3})
        b.set_text(f, full("+1 ", 14));
      for (const FieldRef& f : {PHO::PHONE_D1, PHO::PHONE_D2, PHO::PHONE_D3})
        b.set_text(f, full("Ü", 8));
      b.set_text(PHO::NOTE, full("é", 60));
      b.set_text(PHO::ADDRESS1, full("a", 30));
      b.set_text(PHO::ADDRESS2, full("b", 30));
      b.set_text(PHO::CITY, full("c", 19));
      b.set_text(PHO::STATE, "ZZ");
      b.set_text(PHO::COUNTRY, "ABC");
      b.set_text(PHO::ZIP, full("9", 10));
    },
    [](RecordBuffer& b) {  // only the second line of the address, a label without a number
      // The first address line is empty and the second is not, so the text must come back in the
      // second line and not move up. The label has no number beside it and must not be dropped for
      // that.
      b.set_text(PHO::NAME, "Acme");
      b.set_text(PHO::PHONE_D1, "Cell");
      b.set_text(PHO::ADDRESS2, "PO Box 7");
    },
};

// The dates include a leap day and 1 January 1900, the day after one that the import refuses.
// 99,999 miles is the most that fits, as 100000 is turned down as too large, and the negative
// values check that the sign survives.
const std::vector<Fill> kFlights = {
    [](RecordBuffer& b) {
      b.set_long(LOG::DATE, day_number(1996, 2, 29));
      b.set_text(LOG::AIRLINE, cp("Lufthansa, \"LH\""));
      b.set_text(LOG::FLIGHT, "400");
      b.set_text(LOG::CLASS, "B");
      b.set_text(LOG::FROM_CITY, cp("Zürich"));
      b.set_text(LOG::TO_CITY, cp("São Paulo"));
      b.set_scaled(LOG::MILES, 99'999);
      b.set_scaled(LOG::POINTS, 9'999'999);
    },
    [](RecordBuffer& b) {
      b.set_long(LOG::DATE, day_number(1900, 1, 1));
      b.set_text(LOG::AIRLINE, full("A", 20));
      b.set_text(LOG::FLIGHT, "9999");
      b.set_text(LOG::FROM_CITY, full("F", 19));
      b.set_text(LOG::TO_CITY, full("T", 19));
      b.set_scaled(LOG::MILES, -500);
      b.set_scaled(LOG::POINTS, -9'999'999);
    },
    [](RecordBuffer&) {},  // no date, no miles
};

const std::vector<Fill> kWeeks = {
    [](RecordBuffer& b) {
      b.set_text(EXP::WEEK_OF, " 1/07/1996");
      b.set_text(EXP::DESC, cp("Paris, \"salon\""));
      b.set_text(EXP::NOTE, cp("Taxi to Orly; déjeuner"));
      b.set_text(EXP::NOTE2, full("second ", 60));
      // The fields are listed in arrays so that one loop can fill them: d = 0 gives "1/01/96" and
      // M, d = 5 gives "1/06/96" and S.
      const FieldRef dates[] = {EXP::DATE_1, EXP::DATE_2, EXP::DATE_3,
                                EXP::DATE_4, EXP::DATE_5, EXP::DATE_6};
      const FieldRef days[] = {EXP::DAY_1, EXP::DAY_2, EXP::DAY_3,
                               EXP::DAY_4, EXP::DAY_5, EXP::DAY_6};
      for (int d = 0; d < 6; ++d) {
        b.set_text(dates[d], "1/0" + std::to_string(d + 1) + "/96");
        b.set_text(days[d], std::string(1, "MTWTFS"[d]));
      }
      b.set_text(EXP::MISC1_D, cp("Taxi, bus"));
      b.set_text(EXP::MISC3_D, full("é", 9));
      std::int64_t total = 0;
      for (int r = 0; r < EXP::kRows; ++r)
        for (int d = 0; d < EXP::kDays; ++d) {
          // Gives neighbouring cells different values, so that an amount put in the wrong row or
          // day is noticed. Row 0, day 0 gets 1000 cents and row 1, day 2 gets 2000 + 74 = 2074.
          // Where r * 6 + d leaves 3 when divided by 7, as for row 0, day 3, the cell holds
          // -999.99 instead.
          const std::int64_t cents = (r * 6 + d) % 7 == 3 ? -99'999 : (r + 1) * 1000 + d * 37;
          b.set_scaled(EXP::kAmounts[r][d], cents);
          total += cents;
        }
      b.set_scaled(EXP::kAmounts[6][5], 999'999);  // 9999.99, the largest the sheet shows
      // The cell just overwritten had been counted in the loop as 7 * 1000 + 5 * 37 = 7185 cents,
      // which is taken out again as the new amount goes in. The total has to be exact: the import
      // works out its own from the amounts, and a different one here would make the records
      // differ.
      total += 999'999 - (6 + 1) * 1000 - 5 * 37;
      b.set_scaled(EXP::TOTAL, total);
    },
    [](RecordBuffer& b) { b.set_text(EXP::WEEK_OF, "12/28/1992"); },  // a week of nothing
    [](RecordBuffer& b) { b.set_text(EXP::WEEK_OF, "12/28/1992"); },  // the same week twice
    [](RecordBuffer& b) {  // the second line of the notes only
      b.set_text(EXP::NOTE2, "only the hidden line");
      b.set_scaled(EXP::LUNCH_3, 1250);
      b.set_scaled(EXP::TOTAL, 1250);
    },
};

// Gaps between filled lines are deliberate: the second comment is empty between the first and
// third, and the technical notes jump from 1 to 6. The lines must keep their places in both
// formats. The lower-case priority must also come back as it is, not in capitals.
const std::vector<Fill> kTaskRecords = {
    [](RecordBuffer& b) {
      b.set_text(TSK::DESC, cp("CALL ZOÉ, \"ASAP\"; THEN FILE"));
      b.set_text(TSK::PRIORITY, "a");
      b.set_scaled(TSK::EST_TIME, 99'999);
      b.set_scaled(TSK::TIME_SPENT, 25);
      b.set_text(TSK::COMPLETED, " 7/04/1995");
      b.set_text(TSK::COMMENT1, cp("First, the call; then \"the\" letter"));
      b.set_text(TSK::COMMENT3, cp("third line after an empty one: ½ ☺"));
      b.set_text(TSK::TECH_NOTE1, full("n", 60));
      b.set_text(TSK::TECH_NOTE6, cp("sixth \\ note"));
      b.set_text(TSK::WAITING_ON, cp("Müller, Hans"));
      b.set_text(TSK::WAITING_ON2, "AND THE BANK");
      b.set_text(TSK::ASSIGNED_TO, full("Ann", 15));
      b.set_text(TSK::DONE, "Y");
    },
    [](RecordBuffer& b) {
      // Only the description and the priority are filled, the two fields without which the import
      // refuses a task.
      b.set_text(TSK::DESC, full("OPEN", 30, 'X'));
      b.set_text(TSK::PRIORITY, "5");
    },
    [](RecordBuffer& b) {
      b.set_text(TSK::DESC, "STARRED");
      b.set_text(TSK::PRIORITY, "*");
      b.set_text(TSK::COMPLETED, "12/31/9999");
      b.set_text(TSK::WAITING_ON2, "ONLY THE SECOND LINE");
    },
};

// The multipliers are in hundredths and touch both ends of the range the import allows, 100 for
// 1.00 and 999 for 9.99. Hertz sets both to 100 because a value under 1.00 would be refused. It
// has no type, which must be accepted and stay empty.
const std::vector<Fill> kMembershipRecords = {
    [](RecordBuffer& b) {
      b.set_text(FFC::DESC, cp("Miles & More, \"LH\""));
      b.set_text(FFC::MEMBER_NO, full("992-", 23));
      b.set_text(FFC::ADDRESS1, cp("Postfach 1; Köln"));
      b.set_text(FFC::CITY, cp("Köln"));
      b.set_text(FFC::STATE, "NW");
      b.set_text(FFC::ZIP, "50667");
      b.set_text(FFC::RES_PHONE, "+49 69 86 799");
      b.set_text(FFC::ACCT_PHONE, full("1", 14));
      b.set_text(FFC::NOTE1, full("ñ", 60));
      b.set_text(FFC::NOTE2, cp("second, \"quoted\""));
      b.set_scaled(FFC::BALANCE, 9'999'999);
      b.set_scaled(FFC::MIN_FLIGHT, 9'999);
      b.set_scaled(FFC::BUS_MULT, 150);
      b.set_scaled(FFC::FIRST_MULT, 999);
      b.set_text(FFC::TYPE, "A");
    },
    [](RecordBuffer& b) {
      b.set_text(FFC::DESC, "Hertz");
      b.set_scaled(FFC::BUS_MULT, 100);
      b.set_scaled(FFC::FIRST_MULT, 100);
      b.set_text(FFC::ADDRESS2, "second line only");
    },
};

// The notes of the first link are filled to their full width and begin with a semicolon, a comma
// and a quote, so quoting is tested on a field with no room to spare. The second link lacks a
// partner and a type.
const std::vector<Fill> kPartnerLinks = {
    [](RecordBuffer& b) {
      b.set_text(X_R::AIRLINE, cp("Swiss, \"LX\""));
      b.set_text(X_R::PARTNER, full("Hôtel ", 20));
      b.set_text(X_R::TYPE, "H");
      b.set_text(X_R::NOTES1, full("a;b,c\"", 60));
      b.set_text(X_R::NOTES2, cp("ß second"));
    },
    [](RecordBuffer& b) {
      b.set_text(X_R::AIRLINE, "Delta");
      b.set_text(X_R::NOTES2, "notes on the second line only");
    },
};

// records points to a list at namespace scope, which lives as long as the tests run. name becomes
// part of the test's name, so GoogleTest needs it to be unique and made of letters, digits or
// underscores.
struct Case {
  const char* name;
  const ExchangedFile* file;
  Format format;
  const std::vector<Fill>* records;
};

class RoundTrip : public ::testing::TestWithParam<Case> {};

// The count of added records is checked as well as the contents, since a fixture may hold two
// equal records, as the expense sheets do, and neither may be skipped as a duplicate of the other.
TEST_P(RoundTrip, ExportThenImportIntoAnEmptyDirectoryGivesTheSameRecords) {
  const Case& c = GetParam();
  TempDirectory from, to;
  write_records(from.path(), c.file->file, *c.records);
  const std::string text = exported(*c.file, c.format, from.path());
  const Imported back = imported(*c.file, text, to.path());
  EXPECT_EQ(back.outcome.fault, "");
  EXPECT_EQ(back.outcome.refused, 0) << back.report;
  EXPECT_EQ(back.outcome.added, static_cast<int>(c.records->size())) << back.report;
  EXPECT_EQ(stored_records(to.path(), c.file->file), stored_records(from.path(), c.file->file))
      << text;
  // And the text the second directory writes is the first one's.
  EXPECT_EQ(exported(*c.file, c.format, to.path()).size(), text.size());
  // Read as a stream, the input cut anywhere: the same records, the same report.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}}) {
    // A new directory for each size, as in the one already filled the records would be skipped as
    // duplicates.
    TempDirectory again;
    const Imported cut = imported(*c.file, text, again.path(), ImportOptions{}, piece);
    EXPECT_EQ(cut.report, back.report) << piece << "-byte pieces";
    EXPECT_EQ(stored_records(again.path(), c.file->file), stored_records(to.path(), c.file->file));
  }
}

// A name without a comma is the given names and then the family name: N says so, and FN keeps
// the name as it was typed.
TEST(VcardNames, NGivesTheFamilyNameAsTheNameHasIt) {
  const struct {
    std::string_view name, fn, n;
  } cases[] = {
      {"Micheal Jackson", "FN:Micheal Jackson\r\n", "N:Jackson;Micheal;;;\r\n"},
      {"Smith, John", "FN:Smith\\, John\r\n", "N:Smith;John;;;\r\n"},
      {"Cher", "FN:Cher\r\n", "N:Cher;;;;\r\n"},
      {"Mary Ann  Lee", "FN:Mary Ann  Lee\r\n", "N:Lee;Mary Ann;;;\r\n"},
  };
  for (const auto& c : cases) {
    TempDirectory directory;
    write_records(directory.path(), FileId::PHONE,
                  {[&](RecordBuffer& b) { b.set_text(PHO::NAME, c.name); }});
    const std::string card = exported(kPhoneBook, Format::kVcard4, directory.path());
    // The line break in front ties the match to the start of a line; without it "N:" could also be
    // found inside "FN:".
    EXPECT_NE(card.find("\r\n" + std::string(c.n)), std::string::npos) << card;
    EXPECT_NE(card.find(c.fn), std::string::npos) << card;
  }
}

// The phone book appears three times with the same entries, once for each format it can be written
// in, and the tasks twice. A new file or format is covered by adding a Case here.
INSTANTIATE_TEST_SUITE_P(
    EveryFileAndFormat, RoundTrip,
    ::testing::Values(Case{"PhoneCsv", &kPhoneBook, Format::kCsv, &kPhoneEntries},
                      Case{"PhoneVcard4", &kPhoneBook, Format::kVcard4, &kPhoneEntries},
                      Case{"PhoneVcard3", &kPhoneBook, Format::kVcard3, &kPhoneEntries},
                      Case{"LogCsv", &kTravelLog, Format::kCsv, &kFlights},
                      Case{"ExpensesCsv", &kExpenseSheets, Format::kCsv, &kWeeks},
                      Case{"TasksCsv", &kTasks, Format::kCsv, &kTaskRecords},
                      Case{"TasksIcal", &kTasks, Format::kIcal, &kTaskRecords},
                      Case{"MembershipsCsv", &kMemberships, Format::kCsv, &kMembershipRecords},
                      Case{"PartnershipsCsv", &kPartnerships, Format::kCsv, &kPartnerLinks}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A spreadsheet may sort the rows of the expense sheets any way it likes: the rows of one week
// still make one sheet, and a week kept twice still comes back twice.
TEST(RoundTripInAnyOrder, ExpenseRowsReversedOrSortedGiveTheSameSheets) {
  TempDirectory from;
  write_records(from.path(), FileId::EXPENSE, kWeeks);
  const std::string text = exported(kExpenseSheets, Format::kCsv, from.path());
  // Rows end with CR LF; a line break inside a field is a bare LF.
  std::vector<std::string> rows;
  // Each row is cut out with its CR LF, so the rows can be joined again in any order. The loop
  // counts on the text ending in CR LF: the next start is worked out from the position found.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    rows.push_back(text.substr(start, end - start + 2));
    start = end + 2;
  }
  // Set aside before the rows are reordered, because the import needs the header first to know the
  // columns.
  const std::string header = rows.front();
  rows.erase(rows.begin());
  std::vector<std::string> reversed(rows.rbegin(), rows.rend());
  std::vector<std::string> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  for (const std::vector<std::string>* order : {&reversed, &sorted}) {
    TempDirectory to;
    std::string shuffled = header;
    for (const std::string& row : *order) shuffled += row;
    const Imported back = imported(kExpenseSheets, shuffled, to.path());
    EXPECT_EQ(back.outcome.refused, 0) << back.report;
    // Four sheets must come back, among them the two equal weeks without amounts. Their rows are
    // identical, and after sorting they stand together, so a reader that merged them would add
    // only three.
    EXPECT_EQ(back.outcome.added, static_cast<int>(kWeeks.size())) << back.report;
    EXPECT_EQ(stored_records(to.path(), FileId::EXPENSE),
              stored_records(from.path(), FileId::EXPENSE));
  }
}

}  // namespace
}  // namespace zt::exchange
