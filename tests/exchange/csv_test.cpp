// The CSV writer quotes exactly what RFC 4180 says must be quoted; the reader takes back what it
// writes and what spreadsheets write (a byte-order mark, LF or CRLF, no end after the last row),
// tells a badly quoted row, and refuses a whole text with a quote that never closes.
#include "exchange/csv.h"

#include <gtest/gtest.h>

namespace zt::csv {
namespace {

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
  const struct {
    std::string_view value, written;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {" leading blank", "\" leading blank\""},
      {"trailing blank ", "\"trailing blank \""},
      {"inner blank", "inner blank"},
      {"Zoë;semicolon", "Zoë;semicolon"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_field(out, c.value);
    EXPECT_EQ(out, c.written) << c.value;
  }
  std::string row;
  append_row(row, {"a", "b,c", ""});
  EXPECT_EQ(row, "a,\"b,c\",\r\n");
}

TEST(CsvReader, ReadsRowsAsTheyAreWritten) {
  const struct {
    std::string_view text;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"\xEF\xBB\xBFName\r\nx\r\n", {{"Name"}, {"x"}}, {1, 2}},
      {"\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}, {1}},
      {"\"two\r\nlines\",x\r\nnext\r\n", {{"two\r\nlines", "x"}, {"next"}}, {1, 3}},
      {",,\n", {{"", "", ""}}, {1}},
      {"a\r\rb\r", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
      {"\"\"\n", {{""}}, {1}},
  };
  for (const auto& c : cases) {
    int open = -1;
    const std::optional<std::vector<Row>> rows = read_all(c.text, &open);
    ASSERT_TRUE(rows) << c.text;
    EXPECT_EQ(open, 0);
    ASSERT_EQ(rows->size(), c.rows.size()) << c.text;
    for (std::size_t i = 0; i < rows->size(); ++i) {
      EXPECT_EQ((*rows)[i].fields, c.rows[i]) << c.text << " row " << i;
      EXPECT_EQ((*rows)[i].line, c.lines[i]) << c.text << " row " << i;
      EXPECT_EQ((*rows)[i].fault, "") << c.text;
    }
  }
}

TEST(CsvReader, NamesABadlyQuotedRowAndReadsOn) {
  const struct {
    std::string_view text, fault;
  } cases[] = {
      {"5\" screen,x\nok\n", "a quote inside a field that does not begin with one"},
      {"\"closed\"late,x\nok\n", "characters after a closing quote"},
  };
  for (const auto& c : cases) {
    int open = -1;
    const auto rows = read_all(c.text, &open);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].fault, c.fault);
    EXPECT_EQ((*rows)[1].fields, std::vector<std::string>{"ok"});
  }
}

TEST(CsvReader, AQuoteThatNeverClosesSpoilsTheWholeText) {
  int open = 0;
  EXPECT_FALSE(read_all("a,b\nc,\"never\nclosed,e\nf\n", &open));
  EXPECT_EQ(open, 2);
}

}  // namespace
}  // namespace zt::csv
