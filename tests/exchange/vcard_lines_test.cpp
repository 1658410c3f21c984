// vCard content lines: long lines fold at 75 octets, never inside a UTF-8 character, and unfold
// back; parameters are quoted and careted when they must be, and read back from every way
// writers put them; text escapes go both ways.
#include <gtest/gtest.h>

#include "exchange/vcard.h"

namespace zt::vcard {
namespace {

TEST(VcardLines, FoldAtSeventyFiveOctetsWithoutCuttingACharacter) {
  for (const std::string_view unit : {"a", "\xC3\xA9", "\xE2\x98\xBA"}) {  // 1, 2 and 3 octets
    // The 3-octet character is the one that forces a short line: after "NOTE:" 70 octets remain,
    // which hold 23 whole characters (69), so the first line can reach 74 at most.
    std::string value;
    while (value.size() < 400) value += unit;
    std::string out;
    append_line(out, "NOTE", {}, value);
    std::size_t start = 0;
    std::string unfolded;
    while (start < out.size()) {
      // Relies on the CRLF that ends the last line too: stepping past it brings start to
      // out.size() and ends the loop.
      const std::size_t end = out.find("\r\n", start);
      const std::string_view line = std::string_view(out).substr(start, end - start);
      EXPECT_LE(line.size(), 75u) << unit.size() << "-octet characters";
      // A continuation line spends one of its 75 octets on the leading space, which is dropped
      // here. A character cut by a fold would show as a continuation octet (10xxxxxx) at the front
      // of the next piece.
      const std::string_view content = start == 0 ? line : line.substr(1);
      if (start > 0) {
        EXPECT_EQ(line[0], ' ');
      }
      // Every piece is whole UTF-8: it neither starts nor ends inside a character.
      EXPECT_NE(static_cast<unsigned char>(content.front()) & 0xC0, 0x80);
      unfolded += content;
      start = end + 2;
    }
    EXPECT_EQ(unfolded, "NOTE:" + value);
    const std::vector<Card> cards = read_cards("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
    ASSERT_EQ(cards.size(), 1u);
    ASSERT_EQ(cards[0].properties.size(), 1u);
    EXPECT_EQ(cards[0].properties[0].value, value);
  }
}

TEST(VcardLines, ParametersAreQuotedAndCaretedWhenTheyMustBe) {
  // A comma, semicolon or colon calls for quotes, a space does not; a double quote becomes ^' and
  // a caret ^^, neither needing quotes.
  const struct {
    std::string_view value, written;
  } cases[] = {
      {"Home", "TEL;X-L=Home:1\r\n"},           {"Car Tel", "TEL;X-L=Car Tel:1\r\n"},
      {"a,b", "TEL;X-L=\"a,b\":1\r\n"},         {"x;y:z", "TEL;X-L=\"x;y:z\":1\r\n"},
      {"say \"2\"", "TEL;X-L=say ^'2^':1\r\n"}, {"up^", "TEL;X-L=up^^:1\r\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_line(out, "TEL", {{"X-L", std::string(c.value)}}, "1");
    EXPECT_EQ(out, c.written);
    // The wrapper lines end in LF and the written one in CRLF, so the reader must take both in one
    // card.
    const std::vector<Card> cards = read_cards("BEGIN:VCARD\n" + out + "END:VCARD\n");
    ASSERT_EQ(cards.size(), 1u);
    const Parameter* parameter = cards[0].properties[0].parameter("x-l");
    ASSERT_NE(parameter, nullptr);
    // One value is expected even for "a,b": the quoted comma does not split it.
    EXPECT_EQ(parameter->values, std::vector<std::string>{std::string(c.value)});
  }
}

TEST(VcardLines, TypesAreReadHoweverTheyAreWritten) {
  const std::vector<Card> cards = read_cards(
      "BEGIN:VCARD\n"
      "TEL;TYPE=work;TYPE=voice:1\n"
      "TEL;TYPE=WORK,FAX:2\n"
      "TEL;TYPE=\"home,cell\":3\n"
      "TEL;HOME;VOICE:4\n"
      "item2.tel;type=Pager:5\n"
      "END:VCARD\n");
  ASSERT_EQ(cards.size(), 1u);
  const auto& p = cards[0].properties;
  ASSERT_EQ(p.size(), 5u);
  // Names and values both match whatever their case.
  EXPECT_TRUE(p[0].has_value("TYPE", "WORK") && p[0].has_value("TYPE", "voice"));
  EXPECT_TRUE(p[1].has_value("type", "fax"));
  // For TYPE, unlike X-L above, a comma inside the quotes still separates values.
  EXPECT_TRUE(p[2].has_value("TYPE", "cell"));
  // A bare HOME, with no name before it, counts as a TYPE.
  EXPECT_TRUE(p[3].has_value("TYPE", "home"));
  EXPECT_EQ(p[4].group, "item2");
  EXPECT_EQ(p[4].name, "TEL");
  EXPECT_TRUE(p[4].has_value("TYPE", "pager"));
  EXPECT_FALSE(p[4].has_value("TYPE", "home"));
}

TEST(VcardLines, TextEscapesGoBothWays) {
  const std::string text = "a, b; c\\d\ne";
  EXPECT_EQ(escape(text), "a\\, b\\; c\\\\d\\ne");
  EXPECT_EQ(unescape(escape(text)), text);
  EXPECT_EQ(unescape("upper\\Nline"), "upper\nline");
  // Splitting heeds the escape: five bare semicolons give six components, empty ones kept, while
  // the escaped one stays as text.
  EXPECT_EQ(components(";;12 Main\\; rear;Town;;"),
            (std::vector<std::string>{"", "", "12 Main; rear", "Town", "", ""}));
}

}  // namespace
}  // namespace zt::vcard
