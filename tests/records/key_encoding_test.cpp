// Key values as bytes: their plain byte order must be the key order, whatever the field type.
#include <gtest/gtest.h>

#include "data/layouts.h"
#include "services/record_key_encoding.h"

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

TEST(KeyEncoding, CaseFoldingOfInsensitiveKeys) {
  struct Case {
    std::uint8_t lower, upper;
  };
  const Case cases[] = {{'a', 'A'},   {'z', 'Z'},   {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90},
                        {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const Case& c : cases) EXPECT_EQ(fold_case(c.lower), c.upper) << int{c.lower};
  for (int unchanged : {0x41, 0x31, 0x20, 0x40, 0x5B, 0x7B, 0x85, 0xE1})
    EXPECT_EQ(fold_case(static_cast<std::uint8_t>(unchanged)), unchanged) << unchanged;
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
