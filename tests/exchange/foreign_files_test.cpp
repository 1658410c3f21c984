// Files written by other programs: a vCard export of a common address book (3.0, folded lines,
// a photo to ignore, numbers by TYPE), a 4.0 card with tel: URIs, a phone's 2.1 cards
// (quoted-printable accents, ISO-8859-1, bare types), a spreadsheet's CSV with a byte-order
// mark, CRLF and its own order and case of columns, a task tool's calendar, to-dos without a
// calendar around them and without a priority; and files of the wrong kind, told as what they
// are.
#include <gtest/gtest.h>

#include <map>

#include "tests/exchange/exchange_fixture.h"
#include "tests/support/temp_directory.h"

namespace zt::exchange {
namespace {

// The records of `id` in `directory` in the order they were added, their fields as texts
// (UTF-8, blanks on the right dropped), by field name.
std::vector<std::map<std::string, std::string>> records_of(const std::filesystem::path& directory,
                                                           FileId id) {
  std::vector<std::map<std::string, std::string>> records;
  RecordFile& file = data_file(id);
  EXPECT_EQ(file.open(directory), 0);
  file.set_record_order();
  while (file.next() == 0) {
    std::map<std::string, std::string>& fields = records.emplace_back();
    for (const FieldRef& field : file.layout().fields) {
      std::string text = file.buffer().text(field);
      text.erase(text.find_last_not_of(' ') + 1);
      fields[std::string(field.name)] = cp437::to_utf8(text);
    }
  }
  file.close();
  return records;
}

// The one record of `id` in `directory`.
std::map<std::string, std::string> only_record(const std::filesystem::path& directory, FileId id) {
  std::vector<std::map<std::string, std::string>> records = records_of(directory, id);
  EXPECT_EQ(records.size(), 1u) << "only one record";
  return records.empty() ? std::map<std::string, std::string>() : records.front();
}

// A fold is a line end followed by one blank, and reading takes out both: "bl" and "ack" join to
// "black", and the photo's three lines count as one property. The preferred telephone number comes
// second, so an import that took the first as the main one would be found out. The next test edits
// the note by searching for "tea.".
constexpr std::string_view kAddressBookExport =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "PRODID:-//Some Vendor//Contacts 12.0//EN\r\n"
    "N:Doe;Jane;Q.;Dr.;\r\n"
    "FN:Jane Doe\r\n"
    "ORG:Example\\, Inc.;Sales\r\n"
    "EMAIL;TYPE=INTERNET;TYPE=WORK:jane@example.com\r\n"
    "TEL;TYPE=CELL:(555) 010-2000\r\n"
    "TEL;TYPE=WORK;TYPE=VOICE;TYPE=pref:555-010-1000\r\n"
    "TEL;TYPE=HOME;TYPE=FAX:555 010 3000\r\n"
    "item1.ADR;TYPE=HOME;TYPE=pref:;Suite 4;1 Infinite Loop;Cupertino;CA;95014;USA\r\n"
    "ADR;TYPE=WORK:;;9 Other St;Elsewhere;;;\r\n"
    // A fold may cut a character's bytes apart (here the two of the o umlaut).
    "NOTE:Met at the fair in Malm\xC3\r\n"
    " \xB6\\; likes coffee\\, bl\r\n"
    " ack and tea.\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n"
    " CQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/\r\n"
    " 2wBDAQkJCQwLDBgNDRgyIRwhMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIy\r\n"
    "REV:2024-01-01T00:00:00Z\r\n"
    "END:VCARD\r\n";

TEST(ForeignVcard, AnAddressBookExportWithFoldedLinesAndAPhoto) {
  TempDirectory directory;
  const Imported result = imported(kPhoneBook, kAddressBookExport, directory.path());
  ASSERT_EQ(result.outcome.fault, "");
  EXPECT_EQ(result.outcome.added, 1) << result.report;
  EXPECT_NE(result.report.find("EMAIL (1)"), std::string::npos) << result.report;
  EXPECT_NE(result.report.find("PHOTO (1)"), std::string::npos) << result.report;
  const auto entry = only_record(directory.path(), FileId::PHONE);
  EXPECT_EQ(entry.at("PHO:NAME"), "Jane Doe");
  EXPECT_EQ(entry.at("PHO:PHONE"), "555-010-1000");  // the preferred number is the main one
  EXPECT_EQ(entry.at("PHO:PHONE_D1"), "Cell");
  EXPECT_EQ(entry.at("PHO:PHONE1"), "(555) 010-2000");
  EXPECT_EQ(entry.at("PHO:PHONE_D2"), "Home Fax");
  EXPECT_EQ(entry.at("PHO:PHONE2"), "555 010 3000");
  // The main number has no label of its own: its kind stays beside it in the place left free.
  EXPECT_EQ(entry.at("PHO:PHONE_D3"), "Work");
  EXPECT_EQ(entry.at("PHO:PHONE3"), "555-010-1000");
  EXPECT_EQ(entry.at("PHO:ADDRESS1"), "1 Infinite Loop");  // the preferred address
  EXPECT_EQ(entry.at("PHO:ADDRESS2"), "Suite 4");
  EXPECT_EQ(entry.at("PHO:CITY"), "Cupertino");
  EXPECT_EQ(entry.at("PHO:STATE"), "CA");
  EXPECT_EQ(entry.at("PHO:ZIP"), "95014");
  EXPECT_EQ(entry.at("PHO:COUNTRY"), "USA");
  EXPECT_EQ(entry.at("PHO:NOTE"), "Met at the fair in Malmö; likes coffee, black and tea.");
}

TEST(ForeignVcard, ANoteTooLongIsRefusedNotCut) {
  TempDirectory directory;
  std::string card(kAddressBookExport);
  // The note has 54 characters; taking out 4 and putting in 28 gives the 78 of the message.
  // Counted in UTF-8 bytes it would be 79, as ö takes two.
  card.replace(card.find("tea."), 4, "tea, and more tea, and more.");
  const Imported result = imported(kPhoneBook, card, directory.path());
  EXPECT_EQ(result.outcome.refused, 1);
  EXPECT_NE(result.report.find("Note is too long for the field (78 characters, at most 60)"),
            std::string::npos)
      << result.report;
}

TEST(ForeignVcard, Version4WithTelUrisAndNoFn) {
  TempDirectory directory;
  const Imported result = imported(kPhoneBook,
                                   "BEGIN:VCARD\n"
                                   "VERSION:4.0\n"
                                   "N:Nguyen;Anh;;;\n"
                                   "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+84 24 5550100\n"
                                   "TEL;VALUE=uri;PREF=1;TYPE=cell:tel:+84 90 5550199\n"
                                   "PHOTO:data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB\n"
                                   "END:VCARD\n",
                                   directory.path());
  ASSERT_EQ(result.outcome.added, 1) << result.report;
  const auto entry = only_record(directory.path(), FileId::PHONE);
  // Without an FN the name is built from N as family name, comma, given name. Below, PREF=1 makes
  // the second number the main one, the tel: scheme is dropped, and of the types "voice,home" just
  // home gives the label.
  EXPECT_EQ(entry.at("PHO:NAME"), "Nguyen, Anh");
  EXPECT_EQ(entry.at("PHO:PHONE"), "+84 90 5550199");
  EXPECT_EQ(entry.at("PHO:PHONE_D1"), "Home");
  EXPECT_EQ(entry.at("PHO:PHONE1"), "+84 24 5550100");
}

TEST(ForeignVcard, UnknownVersionsAndBrokenCardsAreRefusedOneByOne) {
  TempDirectory directory;
  const Imported result = imported(kPhoneBook,
                                   "BEGIN:VCARD\r\nVERSION:5.0\r\nFN:Old\r\nEND:VCARD\r\n"
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Good\r\nEND:VCARD\r\n"
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Five\r\nTEL:1\r\nTEL:2\r\n"
                                   "TEL:3\r\nTEL:4\r\nTEL:5\r\nEND:VCARD\r\n"
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Unended\r\n",
                                   directory.path());
  EXPECT_EQ(result.outcome.added, 1);
  EXPECT_EQ(result.outcome.refused, 3);
  for (std::string_view reason :
       {"line 1: refused \"Old\": vCard 5.0 is not read", "line 5: added \"Good\"",
        "refused \"Five\": the card has more than four telephone numbers",
        "refused \"Unended\": no END:VCARD at the end of the file"})
    EXPECT_NE(result.report.find(reason), std::string::npos) << reason << "\n" << result.report;
}

// What a phone exports: vCard 2.1, accents quoted-printable in UTF-8 with soft line breaks,
// types as bare words, a card in ISO-8859-1 without FN, and a base64 photo.
constexpr std::string_view kPhoneExport =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\n"
    "TEL;CELL;PREF:+49 170 123456\r\n"
    "TEL;HOME;VOICE:+49 30 123456\r\n"
    "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Stra=C3=9Fe des 17. Juni 1=\r\n"
    "35;Berlin;;10623;DE\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Caf=C3=A9 am Eck=3D Treffpunkt\r\n"
    "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n"
    " CQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/\r\n"
    "\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=ISO-8859-1:\xC5ngstr\xF6m;\xC5sa\r\n"
    "TEL;WORK:08-123 45\r\n"
    "END:VCARD\r\n";

TEST(ForeignVcard, APhonesVersion21CardsWithQuotedPrintableAccents) {
  TempDirectory directory;
  const Imported result = imported(kPhoneBook, kPhoneExport, directory.path());
  ASSERT_EQ(result.outcome.fault, "");
  EXPECT_EQ(result.outcome.added, 2) << result.report;
  EXPECT_NE(result.report.find("PHOTO (1)"), std::string::npos) << result.report;
  const auto records = records_of(directory.path(), FileId::PHONE);
  ASSERT_EQ(records.size(), 2u);
  const auto &phone_card = records[0], &latin1_card = records[1];
  EXPECT_EQ(phone_card.at("PHO:NAME"), "Jürgen Müller");
  EXPECT_EQ(phone_card.at("PHO:PHONE"), "+49 170 123456");
  EXPECT_EQ(phone_card.at("PHO:PHONE_D1"), "Home");
  EXPECT_EQ(phone_card.at("PHO:PHONE1"), "+49 30 123456");
  EXPECT_EQ(phone_card.at("PHO:PHONE_D2"), "Cell");  // the main number's kind, kept beside it
  EXPECT_EQ(phone_card.at("PHO:PHONE2"), "+49 170 123456");
  EXPECT_EQ(phone_card.at("PHO:ADDRESS1"), "Straße des 17. Juni 135");
  EXPECT_EQ(phone_card.at("PHO:CITY"), "Berlin");
  EXPECT_EQ(phone_card.at("PHO:ZIP"), "10623");
  EXPECT_EQ(phone_card.at("PHO:COUNTRY"), "DE");
  EXPECT_EQ(phone_card.at("PHO:NOTE"), "Café am Eck= Treffpunkt");
  EXPECT_EQ(latin1_card.at("PHO:NAME"), "Ångström, Åsa");
  EXPECT_EQ(latin1_card.at("PHO:PHONE"), "08-123 45");
  EXPECT_EQ(latin1_card.at("PHO:PHONE_D1"), "Work");
}

TEST(ForeignVcard, ACharacterSetThatIsNotReadIsNamed) {
  TempDirectory directory;
  const Imported result =
      imported(kPhoneBook, "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=SHIFT_JIS:x\r\nEND:VCARD\r\n",
               directory.path());
  EXPECT_EQ(result.outcome.refused, 1);
  EXPECT_NE(result.report.find("FN is in the character set SHIFT_JIS, which is not read"),
            std::string::npos)
      << result.report;
}

TEST(ForeignCsv, ASpreadsheetsFileWithByteOrderMarkAndCrlf) {
  TempDirectory directory;
  // Columns are found by name, whatever their order and case. The byte-order mark stands right
  // before ZIP: left in place it would become part of that column's name, and the check of the
  // code below would fail.
  const Imported result = imported(
      kPhoneBook,
      "\xEF\xBB\xBF"
      "ZIP,name,E-mail,PHONE,address,city\r\n"
      "02134,\"O'Brien, Pat\",pat@example.com,617-555-0150,\"44 Elm St\r\nApt 2\",Boston\r\n",
      directory.path());
  ASSERT_EQ(result.outcome.added, 1) << result.report;
  EXPECT_NE(result.report.find("the column \"E-mail\" is not one this program keeps: ignored"),
            std::string::npos);
  const auto entry = only_record(directory.path(), FileId::PHONE);
  EXPECT_EQ(entry.at("PHO:NAME"), "O'Brien, Pat");
  EXPECT_EQ(entry.at("PHO:PHONE"), "617-555-0150");
  EXPECT_EQ(entry.at("PHO:ADDRESS1"), "44 Elm St");
  EXPECT_EQ(entry.at("PHO:ADDRESS2"), "Apt 2");
  EXPECT_EQ(entry.at("PHO:CITY"), "Boston");
  EXPECT_EQ(entry.at("PHO:ZIP"), "02134");
}

TEST(ForeignIcal, ATaskToolsCalendar) {
  TempDirectory directory;
  const Imported result =
      imported(kTasks,
               "BEGIN:VCALENDAR\r\n"
               "VERSION:2.0\r\n"
               "PRODID:-//Another//Tasks 2.1//EN\r\n"
               "BEGIN:VEVENT\r\nUID:e1\r\nDTSTAMP:20240101T000000Z\r\n"
               "DTSTART:20240102T090000Z\r\nSUMMARY:A meeting\r\nEND:VEVENT\r\n"
               "BEGIN:VTODO\r\n"
               "UID:7f3c@example.com\r\n"
               "DTSTAMP:20240111T080000Z\r\n"
               "SUMMARY:Renew passport\r\n"
               "PRIORITY:1\r\n"
               "STATUS:COMPLETED\r\n"
               "COMPLETED:20240110T153000Z\r\n"
               "DUE;VALUE=DATE:20240115\r\n"
               "CATEGORIES:Travel\r\n"
               "DESCRIPTION:Photos from the shop\\, the form signed\\nand the\r\n"
               "  old passport.\r\n"
               "END:VTODO\r\n"
               "END:VCALENDAR\r\n",
               directory.path());
  ASSERT_EQ(result.outcome.added, 1) << result.report;
  EXPECT_NE(result.report.find("line 10: added \"Renew passport\""), std::string::npos)
      << result.report;
  EXPECT_NE(result.report.find("CATEGORIES (1), DUE (1)"), std::string::npos) << result.report;
  const auto task = only_record(directory.path(), FileId::TSKFILE);
  EXPECT_EQ(task.at("TSK:DESC"), "RENEW PASSPORT");  // the form's description takes capitals
  EXPECT_EQ(task.at("TSK:PRIORITY"), "1");
  EXPECT_EQ(task.at("TSK:COMPLETED"), " 1/10/2024");
  // An escaped \n in DESCRIPTION starts the next comment line. The fold takes one of the two
  // blanks before "old"; the other is the space between the words.
  EXPECT_EQ(task.at("TSK:COMMENT1"), "Photos from the shop, the form signed");
  EXPECT_EQ(task.at("TSK:COMMENT2"), "and the old passport.");
}

// To-dos written without a calendar around them, one without a priority and one with RFC
// 5545's PRIORITY:0 (undefined): refused with a reason that names the option, or given the
// priority the option names.
constexpr std::string_view kBareTodos =
    "BEGIN:VTODO\r\n"
    "UID:a1\r\n"
    "SUMMARY:Pack the adapter\r\n"
    "PRIORITY:2\r\n"
    "END:VTODO\r\n"
    "BEGIN:VTODO\r\n"
    "UID:a2\r\n"
    "SUMMARY:Book the hotel\r\n"
    "PRIORITY:0\r\n"
    "END:VTODO\r\n"
    "BEGIN:VTODO\r\n"
    "UID:a3\r\n"
    "SUMMARY:Renew the visa\r\n"
    "END:VTODO\r\n";

TEST(ForeignIcal, ToDosWithoutACalendarAndWithoutAPriority) {
  TempDirectory without, with;
  const Imported plain = imported(kTasks, kBareTodos, without.path());
  ASSERT_EQ(plain.outcome.fault, "");
  EXPECT_EQ(plain.outcome.added, 1) << plain.report;
  EXPECT_EQ(plain.outcome.refused, 2) << plain.report;
  for (std::string_view line :
       {"line 1: added \"Pack the adapter\"",
        "line 6: refused \"Book the hotel\": Priority is required (--priority fills it in)",
        "line 11: refused \"Renew the visa\": Priority is required (--priority fills it in)"})
    EXPECT_NE(plain.report.find(line), std::string::npos) << line << "\n" << plain.report;

  ImportOptions options;
  options.fill_in.emplace_back("Priority", "5");
  const Imported filled = imported(kTasks, kBareTodos, with.path(), options);
  EXPECT_EQ(filled.outcome.added, 3) << filled.report;
  std::map<std::string, std::string> priorities;
  RecordFile& file = data_file(FileId::TSKFILE);
  ASSERT_EQ(file.open(with.path()), 0);
  file.set_record_order();
  while (file.next() == 0)
    priorities[file.buffer().trimmed(TSK::DESC)] = file.buffer().trimmed(TSK::PRIORITY);
  file.close();
  EXPECT_EQ(priorities,
            (std::map<std::string, std::string>{
                {"PACK THE ADAPTER", "2"}, {"BOOK THE HOTEL", "5"}, {"RENEW THE VISA", "5"}}));
}

// A file of another area's format is named for what it is, and nothing is added or made.
TEST(WrongKindOfFile, IsToldAsWhatItIs) {
  const std::string_view card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Pat\r\nEND:VCARD\r\n";
  const std::string_view calendar =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\n"
      "END:VCALENDAR\r\n";
  const struct {
    const ExchangedFile* file;
    std::string text;
    std::string_view fault;
  } cases[] = {
      {&kTasks, std::string(card), "a vCard file: import phone reads it"},
      {&kTasks, "\r\n\r\n" + std::string(card), "a vCard file: import phone reads it"},
      {&kTravelLog, std::string(card), "a vCard file: import phone reads it"},
      {&kPhoneBook, std::string(calendar), "an iCalendar file: import tasks reads it"},
      {&kPhoneBook, std::string(kBareTodos), "an iCalendar file: import tasks reads it"},
      {&kExpenseSheets, std::string(calendar), "an iCalendar file: import tasks reads it"},
  };
  for (const auto& c : cases) {
    TempDirectory directory;
    const Imported result = imported(*c.file, c.text, directory.path());
    EXPECT_EQ(result.outcome.fault, std::string(c.fault) + ": nothing was added") << c.text;
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
  }
}

// A content line longer than any field holds is never handed to the parser whole: a to-do
// whose property it is, is refused with the line, one that only carries it is read.
TEST(HostileFiles, AVeryLongCalendarLineIsRefusedWithItsLine) {
  const std::string huge(3 << 20, 'x');
  const std::string calendar =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
      "BEGIN:VTODO\r\nSUMMARY:" +
      huge +
      "\r\nPRIORITY:1\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nSUMMARY:kept\r\nPRIORITY:1\r\nATTACH:" +
      huge + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
  TempDirectory directory;
  const Imported result = imported(kTasks, calendar, directory.path());
  EXPECT_EQ(result.outcome.added, 1) << result.report;
  EXPECT_NE(
      result.report.find("line 3: refused \"\": line 4: SUMMARY is longer than 1048576 bytes"),
      std::string::npos)
      << result.report.substr(0, 500);
  EXPECT_NE(result.report.find("ATTACH (1)"), std::string::npos) << result.report.substr(0, 500);
}

// A file's control characters (escape sequences that would steer the terminal) never reach the
// report or the message as they are, wherever the report echoes the file: a label, a column's
// name, a version, a property the parser names.
bool has_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because where char is signed a byte such as 0xC3 is negative, so less than 0x20,
    // and an accented letter would count as a control character.
    const unsigned char c = text[i];
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
    // U+0080 to U+009F are written as 0xC2 and a byte from 0x80 to 0x9F. The mask keeps the top
    // three bits: 0x9B gives 0x80 and counts, while 0xA9, the second byte of ©, gives 0xA0 and
    // does not.
    if (c == 0xC2 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
      return true;  // a C1 control written as UTF-8
  }
  return false;
}

TEST(HostileFiles, ControlCharactersAreNeverEchoedToTheTerminal) {
  struct Case {
    const ExchangedFile* file;
    std::string_view text;
  };
  // A \x escape takes in every hexadecimal digit after it, so a literal is broken off where the
  // next character is one: before the B after \x07, the 2 after \x9B and the A after \x0B.
  const Case cases[] = {
      {&kPhoneBook,
       "Name,Phone,X\x1B[31mRED\r\n\"A\x1B]0;title\x07"
       "B\",1\r\n"},
      {&kPhoneBook,
       "Name,Phone\r\n\"C1 \xC2\x9B"
       "2J\",1\r\n"},
      {&kPhoneBook, "BEGIN:VCARD\r\nVERSION:2.1\x1B[2J\r\nFN:x\r\nEND:VCARD\r\n"},
      {&kExpenseSheets, "Day,Expense,Amount,Amount\x1B[2J\r\n1,Lunch,1\r\n"},
      // A vertical tab is a blank around a column's name: the column is there twice.
      {&kExpenseSheets,
       "Day,Expense,Amount,\x0B"
       "Amount\r\n1,Lunch,1,2\r\n"},
      {&kTasks,
       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:\x1B[2Jx\r\n"
       "PRIORITY:1\r\nX-A\x1B[2J:1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"},
  };
  for (const Case& c : cases) {
    TempDirectory directory;
    const Imported result = imported(*c.file, c.text, directory.path(), true);
    EXPECT_FALSE(has_control_character(result.report)) << result.report;
    EXPECT_FALSE(has_control_character(result.outcome.fault)) << result.outcome.fault;
    // The question mark stands in place of the control character. Finding it shows that the text
    // was echoed with a replacement; a report that left the text out would pass the two checks
    // above as well. The echo may be in the report or in the fault, so both are searched.
    EXPECT_NE((result.report + result.outcome.fault).find('?'), std::string::npos)
        << result.report << result.outcome.fault;
  }
}

// The calendar reader stops at a NUL byte: a calendar with one is refused whole, never read
// only up to it.
TEST(HostileFiles, ACalendarWithANulByteAddsNothing) {
  using namespace std::string_literals;
  // Complete by itself, so a reader that took the text up to the NUL after it would add its task,
  // and the check that added is 0 would fail.
  const std::string calendar =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:one\r\n"
      "PRIORITY:1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
  // The s suffix makes strings that carry their length, where a plain literal turned into a string
  // would end at the first \0. In the second text the suffix on one piece holds for both adjacent
  // pieces.
  const std::string texts[] = {
      calendar + "\0"s + calendar,
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:o\0ne\r\n"s
      "PRIORITY:1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
  };
  for (const std::string& text : texts) {
    TempDirectory directory;
    const Imported result = imported(kTasks, text, directory.path());
    EXPECT_EQ(result.outcome.added, 0) << result.report;
    EXPECT_NE(result.outcome.fault.find("has a NUL byte"), std::string::npos)
        << result.outcome.fault;
    EXPECT_FALSE(std::filesystem::exists(directory / "TSKFILE.DAT"));
  }
}

}  // namespace
}  // namespace zt::exchange
