// Code page 437 to UTF-8 and back: every byte a text field can hold survives the trip that
// record files and the terminal make, the house glyph at 0x7F included.
#include "services/text/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace zt {
namespace {

TEST(Cp437, EveryByteButNulComesBackFromUtf8) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(cp437::from_utf8(cp437::to_utf8(byte)), byte) << "byte " << b;
  }
}

TEST(Cp437, TheHouseIsItsGlyphBothWays) {
  EXPECT_EQ(cp437::to_utf8("\x7f"), "\xe2\x8c\x82");
  EXPECT_EQ(cp437::from_utf8("\xe2\x8c\x82"), "\x7f");
  EXPECT_EQ(cp437::from_unicode(0x2302), 0x7F);
  // A text stored as the byte itself reads back as that byte, not as a stand-in.
  EXPECT_EQ(cp437::from_utf8("a\x7f"), "a\x7f");
}

}  // namespace
}  // namespace zt
