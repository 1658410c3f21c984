// Key values as bytes: their plain byte order must be the key order, whatever the field type.
#include <gtest/gtest.h>

#include "data/layouts.h"
#include "services/records/record_key_encoding.h"

namespace zt {
namespace {

TEST(KeyEncoding, NumbersOrderByValueAtEveryWidth) {
  struct Case {
    KeyRef key;
    FieldRef field;
    std::vector<double> ascending;
  };
  const Case cases[] = {
      {LOG::DATE_KEY, LOG::DATE, {-2147483648.0, -1, 0, 1, 2147483647.0}},
      {CIT::RATING_KEY, CIT::PRICE, {-999, -1, 0, 1, 999}},                 // 2 bytes
      {TSK::STATUS_KEY, TSK::EST_TIME, {-999.99, -0.01, 0, 0.01, 999.99}},  // 3 bytes
  };
  for (const Case& c : cases) {
    RecordBuffer& buffer = record_buffer(c.key.file);
    buffer.clear();
    std::string previous;
    for (double value : c.ascending) {
      ASSERT_TRUE(buffer.set_number(c.field, value)) << value;
      const std::string encoded = key_value(c.key, buffer);
      EXPECT_EQ(encoded.size(), static_cast<std::size_t>(c.key.length()));
      if (!previous.empty()) {
        EXPECT_LT(previous, encoded) << c.field.name << " " << value;
      }
      previous = encoded;
    }
  }
}

TEST(KeyEncoding, InsensitiveKeysFoldCaseAndAccentsToPlainCapitals) {
  struct Case {
    std::uint8_t from, to;
  };
  const Case cases[] =
      {
          {'a', 'A'},  {'z', 'Z'},  {0x80, 'C'}, {0x87, 'C'},  {0x81, 'U'}, {0x96, 'U'},
          {0x97, 'U'}, {0x9A, 'U'}, {0xA3, 'U'}, {0x82, 'E'},  {0x88, 'E'}, {0x89, 'E'},
          {0x8A, 'E'}, {0x90, 'E'}, {0x83, 'A'}, {0x84, 'A'},  {0x85, 'A'}, {0x86, 'A'},
          {0x8E, 'A'}, {0x8F, 'A'}, {0xA0, 'A'}, {0x8B, 'I'},  {0x8C, 'I'}, {0x8D, 'I'},
          {0xA1, 'I'}, {0x93, 'O'}, {0x94, 'O'}, {0x95, 'O'},  {0x99, 'O'}, {0xA2, 'O'},
          {0x98, 'Y'}, {0xA4, 'N'}, {0xA5, 'N'}, {0x91, 0x92},  // ae joins its capital
      };
  for (const Case& c : cases) EXPECT_EQ(fold_case(c.from), c.to) << int{c.from};
  // Capitals, digits, signs, the capital AE, sharp s, Greek letters and box lines stay.
  for (int unchanged : {0x41, 0x31, 0x20, 0x40, 0x5B, 0x7B, 0x92, 0xE1, 0xE0, 0xC4, 0x9B})
    EXPECT_EQ(fold_case(static_cast<std::uint8_t>(unchanged)), unchanged) << unchanged;
}

// Accented city names sort and are found among their plain spellings in the keys that ignore
// case, and keep their exact bytes in the one that compares exactly.
TEST(KeyEncoding, AccentedNamesOrderWithTheirPlainSpellings) {
  RecordBuffer& cit = record_buffer(FileId::CITY);
  auto city_key = [&](std::string_view city, const KeyRef& key) {
    cit.clear();
    cit.set_text(CIT::TYPE, "C ");
    cit.set_text(CIT::CITY, city);
    return key_value(key, cit);
  };
  const std::string malaga = "M\xA0laga", zurich = "Z\x81rich";  // with their accents
  EXPECT_LT(city_key("Madrid", CIT::CITY_KEY), city_key(malaga, CIT::CITY_KEY));
  EXPECT_LT(city_key(malaga, CIT::CITY_KEY), city_key("Male", CIT::CITY_KEY));
  EXPECT_EQ(city_key(malaga, CIT::CITY_KEY), city_key("malaga", CIT::CITY_KEY));
  EXPECT_LT(city_key(zurich, CIT::CITY_KEY), city_key("zzz", CIT::CITY_KEY));
  EXPECT_GT(city_key(zurich, CIT::TYPE_KEY), city_key("Zzz", CIT::TYPE_KEY));
  EXPECT_NE(city_key(malaga, CIT::TYPE_KEY), city_key("Malaga", CIT::TYPE_KEY));
  EXPECT_TRUE(same_folded(malaga + "  ", "MALAGA"));
  EXPECT_FALSE(same_folded(malaga, "Malagas"));
}

TEST(KeyEncoding, DuplicateKeysCarryTheRecordNumberUniqueOnesDoNot) {
  RecordBuffer& mil = record_buffer(FileId::MILEAGE);
  mil.clear();
  mil.set_text(MIL::FROM_CITY, "Boston");
  mil.set_text(MIL::FROM_ABBR, "bos");
  EXPECT_EQ(stored_key(MIL::CITY_KEY, mil, 258).substr(38), std::string("\0\0\x01\x02", 4));
  EXPECT_EQ(stored_key(MIL::ABBR_KEY, mil, 258), "BOS   ");
  // Record numbers order as unsigned big-endian numbers behind the value.
  EXPECT_LT(stored_key(MIL::CITY_KEY, mil, 255), stored_key(MIL::CITY_KEY, mil, 256));
}

}  // namespace
}  // namespace zt
