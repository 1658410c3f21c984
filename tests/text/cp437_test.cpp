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

TEST(Cp437, ExactConversionStopsAtTheFirstCharacterItCannotHold) {
  const struct {
    std::string_view utf8, text;
    bool complete;
    char32_t missing;
  } cases[] = {
      {"Malm\xC3\xB6 \xE2\x98\xBA", "Malm\x94 \x01", true, 0},
      {"\xC2\xA0", "\xFF", true, 0},  // the no-break space is the set's last byte
      {"ab\xC5\x81"
       "cd",
       "ab", false, 0x141},
      {"tab\there", "tab", false, 0x09},
      {"line\nbreak", "line", false, 0x0A},
      {"del\x7F", "del", false, 0x7F},
      {"bad\xC3", "bad", false, 0xFFFD},          // cut short
      {"bad\xC0\xAF", "bad", false, 0xFFFD},      // overlong
      {"bad\xED\xA0\x80", "bad", false, 0xFFFD},  // a surrogate
      {"emoji \xF0\x9F\x98\x80", "emoji ", false, 0x1F600},
  };
  for (const auto& c : cases) {
    const cp437::ExactText exact = cp437::from_utf8_exact(c.utf8);
    EXPECT_EQ(exact.complete, c.complete) << c.utf8;
    EXPECT_EQ(exact.text, c.text) << c.utf8;
    EXPECT_EQ(exact.missing, c.missing) << c.utf8;
  }
}

TEST(Cp437, CapitalsOfTheSetsLetters) {
  EXPECT_EQ(cp437::capital('a'), 'A');
  EXPECT_EQ(cp437::capital(0x81), 0x9A);  // u umlaut
  EXPECT_EQ(cp437::capital(0xA4), 0xA5);  // n tilde
  EXPECT_EQ(cp437::capital(0x83), 0x83);  // a circumflex has no capital in the set
  EXPECT_EQ(cp437::capital('1'), '1');
}

}  // namespace
}  // namespace zt
