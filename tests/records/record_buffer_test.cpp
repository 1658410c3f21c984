// The record buffers: sizes of the ten layouts, packed decimals at their limits, the fills.
#include "data/record_buffer.h"

#include <gtest/gtest.h>

#include "data/layouts.h"

namespace zt {
namespace {

// Holds the layout tables and the in-memory record buffers to literal numbers, so that a shifted
// offset, a changed width or a dropped key fails here. The first tests read the constant layouts
// alone. The later ones take a file's buffer from record_buffer, write fields through set_number,
// set_text or clear, and read them back in more than one form. Each of them sets the fields it
// checks, so none depends on what another left behind.
TEST(RecordLayouts, RecordSizesAndFieldCounts) {
  struct Case {
    FileId file;
    std::string_view name;
    int bytes, fields, keys;
  };
  const Case cases[] = {
      {FileId::CITY, "CITY.DAT", 237, 11, 3},       {FileId::EXPENSE, "EXPENSE.DAT", 543, 93, 1},
      {FileId::FFCLUBS, "FFCLUBS.DAT", 294, 16, 1}, {FileId::LOG, "LOG.DAT", 74, 8, 1},
      {FileId::MILEAGE, "MILEAGE.DAT", 61, 10, 2},  {FileId::PHONE, "PHONE.DAT", 266, 17, 2},
      {FileId::SPECFILE, "SPECFILE.DAT", 16, 3, 0}, {FileId::TSKFILE, "TSKFILE.DAT", 663, 18, 2},
      {FileId::USR_CITY, "USR_CITY.DAT", 24, 3, 1}, {FileId::X_REF, "X_REF.DAT", 161, 5, 2},
  };
  for (const Case& c : cases) {
    const FileLayout& layout = layout_of(c.file);
    EXPECT_EQ(layout.file_name, c.name);
    EXPECT_EQ(layout.record_size, c.bytes) << c.name;
    EXPECT_EQ(record_buffer(c.file).bytes().size(), static_cast<std::size_t>(c.bytes)) << c.name;
    EXPECT_EQ(layout.fields.size(), static_cast<std::size_t>(c.fields)) << c.name;
    EXPECT_EQ(layout.keys.size(), static_cast<std::size_t>(c.keys)) << c.name;
    EXPECT_TRUE(fields_tile_record(layout)) << c.name;
  }
}

TEST(RecordLayouts, KeyLengthsAndAttributes) {
  struct Case {
    KeyRef key;
    int length;
    bool duplicates, case_sensitive;
  };
  const Case cases[] = {
      {FFC::DESC_KEY, 21, true, false},   {LOG::DATE_KEY, 4, true, false},
      {CIT::CITY_KEY, 29, true, false},   {CIT::RATING_KEY, 24, true, false},
      {CIT::TYPE_KEY, 29, true, true},    {MIL::CITY_KEY, 38, true, false},
      {MIL::ABBR_KEY, 6, false, false},   {USR::CITY_KEY, 24, true, false},
      {PHO::NAME_KEY, 31, true, false},   {PHO::ZIP_KEY, 11, true, false},
      {X_R::AIR_KEY, 41, true, false},    {X_R::PART_KEY, 41, true, false},
      {TSK::STATUS_KEY, 15, true, false}, {TSK::WAIT_KEY, 71, true, false},
      {EXP::WEEK_KEY, 10, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.key.length(), c.length) << c.key.name;
    EXPECT_EQ(c.key.duplicates, c.duplicates) << c.key.name;
    EXPECT_EQ(c.key.case_sensitive, c.case_sensitive) << c.key.name;
    // A key carries its own file and index, and the two must lead back to the same entry in the
    // layout's key list.
    EXPECT_EQ(layout_of(c.key.file).keys[c.key.index], c.key);
  }
}

// BREAKFAST_1 and BREAKFAST_2 lie 48 bytes apart, twelve amounts of 4 bytes from 214 up to 262.
// From MISC2_D on the step is 29 bytes: 451, 480, 509, then 538, where the total begins.
TEST(RecordLayouts, ExpenseGridOffsets) {
  EXPECT_EQ(EXP::BREAKFAST_1.offset, 214);
  EXPECT_EQ(EXP::MISC4_1.offset, 258);
  EXPECT_EQ(EXP::BREAKFAST_2.offset, 262);
  EXPECT_EQ(EXP::MISC1_D.offset, 322);
  EXPECT_EQ(EXP::MISC2_D.offset, 451);
  EXPECT_EQ(EXP::MISC3_D.offset, 480);
  EXPECT_EQ(EXP::MISC4_D.offset, 509);
  EXPECT_EQ(EXP::MISC4_6.offset, 534);
  // 538 plus a width of 5 gives 543, the record size expected above, so the total closes the
  // record.
  EXPECT_EQ(EXP::TOTAL.offset, 538);
  EXPECT_EQ(EXP::TOTAL.width, 5);
  EXPECT_EQ(EXP::kAmounts[1][2], EXP::LUNCH_3);
  EXPECT_EQ(EXP::LUNCH_3.name, "EXP:LUNCH_3");
}

TEST(RecordBuffer, DecimalsHoldTheirRangesExactly) {
  struct Case {
    FieldRef field;
    double value;
    // The value without its decimal point: 9.99 with two places is 999, -12.5 is -1250, and a
    // field without places keeps the number itself.
    std::int64_t scaled;
  };
  const Case cases[] = {
      {FFC::BALANCE, 9'999'999, 9'999'999},
      {FFC::BALANCE, -9'999'999, -9'999'999},
      {LOG::MILES, 99'999, 99'999},
      {MIL::MILES, 0, 0},
      {FFC::BUS_MULT, 9.99, 999},
      {FFC::FIRST_MULT, 0.0, 0},
      {EXP::LUNCH_3, 99'999.99, 9'999'999},
      {EXP::AIR_1, -12.5, -1250},
      {EXP::TOTAL, 9'999'999.99, 999'999'999},
      {TSK::EST_TIME, 0.01, 1},
      {SPC::TZ_OFFSET, -12, -12},
      {CIT::PRICE, 999, 999},
  };
  for (const Case& c : cases) {
    RecordBuffer& b = record_buffer(c.field.file);
    ASSERT_TRUE(b.set_number(c.field, c.value)) << c.field.name << " " << c.value;
    EXPECT_EQ(b.scaled(c.field), c.scaled) << c.field.name;
    EXPECT_DOUBLE_EQ(b.number(c.field), c.value) << c.field.name;
  }
  RecordBuffer& ffc = record_buffer(FileId::FFCLUBS);
  // A known value goes in first so that a refusal can be told from a write: 10,000,000 needs an
  // eighth digit, and 10.00 scales to 1000, one digit more than 9.99 takes.
  ffc.set_number(FFC::BALANCE, 5);
  EXPECT_FALSE(ffc.set_number(FFC::BALANCE, 10'000'000));
  EXPECT_FALSE(ffc.set_number(FFC::BUS_MULT, 10.0));
  EXPECT_EQ(ffc.scaled(FFC::BALANCE), 5) << "a refused value leaves the field as it was";
}

// Each byte holds two decimal digits, high half first, except the last, whose low half is the
// sign, D for negative. Four bytes thus give seven digits.
TEST(RecordBuffer, PackedDecimalBytes) {
  std::uint8_t packed[4];
  pack_decimal(-1234567, packed);
  EXPECT_EQ(packed[0], 0x12);
  EXPECT_EQ(packed[1], 0x34);
  EXPECT_EQ(packed[2], 0x56);
  EXPECT_EQ(packed[3], 0x7D);
  EXPECT_EQ(unpack_decimal(packed), -1234567);
}

TEST(RecordBuffer, TextIsBlankPaddedAndCut) {
  RecordBuffer& phone = record_buffer(FileId::PHONE);
  phone.set_text(PHO::STATE, "MASSACHUSETTS");
  EXPECT_EQ(phone.text(PHO::STATE), "MA");
  phone.set_text(PHO::NAME, "Smith, John");
  EXPECT_EQ(phone.text(PHO::NAME), "Smith, John                   ");
  EXPECT_EQ(phone.trimmed(PHO::NAME), "Smith, John");
}

TEST(RecordBuffer, FillsSetEveryFieldToItsLimit) {
  RecordBuffer& log = record_buffer(FileId::LOG);
  log.clear(Fill::kLowest);
  EXPECT_EQ(log.long_value(LOG::DATE), INT32_MIN);
  EXPECT_EQ(log.scaled(LOG::MILES), -99'999);
  // The lowest text is a zero byte, so the expected string is built by length; a plain literal
  // would end before it.
  EXPECT_EQ(log.text(LOG::CLASS), std::string(1, '\0'));
  log.clear(Fill::kHighest);
  EXPECT_EQ(log.long_value(LOG::DATE), INT32_MAX);
  EXPECT_EQ(log.scaled(LOG::POINTS), 9'999'999);
  log.clear();
  EXPECT_EQ(log.long_value(LOG::DATE), 0);
  EXPECT_EQ(log.scaled(LOG::MILES), 0);
  EXPECT_EQ(log.text(LOG::AIRLINE), std::string(20, ' '));
}

TEST(RecordBuffer, MemoLinesAreSixtyCharacterStretches) {
  RecordBuffer& usr = record_buffer(FileId::USR_CITY);
  usr.clear();
  EXPECT_EQ(usr.memo(), std::string(480, ' '));
  usr.set_text(USR::NOTE_LINE[1], "second line");
  EXPECT_EQ(usr.memo().substr(60, 11), "second line");
  EXPECT_EQ(usr.text(USR::NOTE_LINE[1]), "second line" + std::string(49, ' '));
  EXPECT_EQ(usr.trimmed(USR::NOTE_LINE[0]), "");
  // Only trailing blanks go: the empty first line stays as 60 blanks in front.
  EXPECT_EQ(usr.trimmed(USR::NOTES), std::string(60, ' ') + "second line");
}

}  // namespace
}  // namespace zt
