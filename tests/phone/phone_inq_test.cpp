// The on-line phone book: what its detail part shows after each kind of move, the locator, the
// keys that change nothing, look-up mode, and the empty book.
#include "phone/phone.h"
#include "phone_fixture.h"

namespace zt::test {
namespace {

using namespace key;

// Reads the two parts of the look-up window: the list above, and below it the detail of one entry.
// fill() gives name, phone and city the same number, so a detail that mixes two records is
// noticed.
class PhoneInq : public PhoneBookTest {
 protected:
  std::string detail_name() const { return trim(text(kInqWindow, 15, 16, 30)); }
  std::string detail_city() const { return trim(text(kInqWindow, 22, 16, 19)); }
  std::string list_name(int line) const { return trim(text(kInqWindow, 4 + line, 18, 30)); }
  void fill(int count) {
    for (int i = 1; i <= count; ++i) add(numbered(i), "555-" + pad2(i), "City " + pad2(i));
  }
};

TEST_F(PhoneInq, AnEmptyBookReturnsAtOnce) {
  // No key is queued, so a true result means PHONE_INQ returned without waiting for one.
  EXPECT_TRUE(run(PHONE_INQ));
  EXPECT_EQ(screen_.window_count(), 0);
}

TEST_F(PhoneInq, TheDetailPartShowsTheRecordLastPlacedInTheBuffer) {
  fill(12);
  struct Case {
    std::string_view what;
    std::vector<int> keys;
    std::string detail;  // name shown in the detail part, "" when blank
  };
  // The list shows nine lines. With twelve entries, End puts the bar on the ninth, and Down then
  // scrolls in the tenth.
  const Case cases[] = {
      {"a new page is blank", {}, ""},
      {"Enter reads the line", {kDown, kEnter}, numbered(2)},
      {"Ctrl-Enter too", {kCtrlEnter}, numbered(1)},
      {"Del reads the line and deletes nothing", {kDel}, numbered(1)},
      {"Ins blanks it", {kEnter, kIns}, ""},
      {"Down on the bottom line shows the entry scrolled in", {kEnd, kDown}, numbered(10)},
      {"Up on the top line at the start shows the line that stays", {kUp}, numbered(1)},
      {"Down at the very end shows the line that stays", {kCtrlPgDn, kEnd, kDown}, numbered(12)},
      {"paging blanks it", {kEnter, kPgDn}, ""},
      {"a search by the locator blanks it", {kDown, kEnter, 'N'}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.keys) keys({k});
    run(PHONE_INQ);
    EXPECT_EQ(detail_name(), c.detail);
    // The expected city comes from the name: "Name 02" from position 5 is "02", giving "City 02".
    EXPECT_EQ(detail_city(), c.detail.empty() ? "" : "City " + c.detail.substr(5));
  }
  EXPECT_EQ(names().size(), 12u);
}

TEST_F(PhoneInq, TypingANameBeyondTheLastShowsTheLastEntry) {
  fill(12);
  type("zz");
  // Gives the locator its quiet time, so the search has run before the script ends.
  pause(60);
  run(PHONE_INQ);
  EXPECT_EQ(list_name(9), numbered(12));
  EXPECT_EQ(attr(kInqWindow, 13, 18), inverse(0x0E));
  EXPECT_EQ(trim(text(kInqWindow, 4, 18, 30)), "zz");
}

TEST_F(PhoneInq, LookUpModeReturnsThePickedEntry) {
  fill(3);
  // fill() left its last entry in the buffer. Clearing it means that "Name 02" can only come from
  // the pick.
  record_buffer(FileId::PHONE).clear();
  data_file(FileId::PHONE).no_current_record();
  // ACTION 4 asks for look-up mode, in which Enter returns with the entry in the buffer instead of
  // only showing it.
  ACTION = 4;
  keys({kDown, kEnter});
  EXPECT_TRUE(run(PHONE_INQ));
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(record_buffer(FileId::PHONE).trimmed(PHO::NAME), numbered(2));
}

TEST_F(PhoneInq, EscAndCtrlEscLeave) {
  fill(3);
  for (int leave : {kEsc, kCtrlEsc}) {
    keys({kDown, leave});
    EXPECT_TRUE(run(PHONE_INQ));
  }
}

}  // namespace
}  // namespace zt::test
