// The phone book's maintenance list as a person uses it: paging, scrolling, the locator, adding
// and deleting through the form, look-up mode, and a record that vanished behind its back.
#include "phone/phone.h"
#include "phone_fixture.h"

namespace zt::test {
namespace {

using namespace key;

class PhoneMaint : public PhoneBookTest {
 protected:
  // The names on lines 1..16, "" for blank lines.
  std::vector<std::string> page() const {
    std::vector<std::string> lines;
    for (int line = 1; line <= 16; ++line) lines.push_back(maint_name(line));
    return lines;
  }
  static std::vector<std::string> numbered_page(int first, int last) {
    std::vector<std::string> lines;
    for (int i = first; i <= last; ++i) lines.push_back(numbered(i));
    lines.resize(16);
    return lines;
  }
};

TEST_F(PhoneMaint, EmptyBookOpensTheFormAndLeavingItClosesTheList) {
  keys({kEsc});
  EXPECT_TRUE(run(PHONE_MAINT));
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(screen_.window_count(), 0);
}

TEST_F(PhoneMaint, FirstEntryOfAnEmptyBookIsAddedAndListed) {
  type("Smith, Anna");
  keys({kCtrlEnter});
  EXPECT_FALSE(run(PHONE_MAINT));
  EXPECT_EQ(names(), std::vector<std::string>{"Smith, Anna"});
  EXPECT_EQ(maint_name(1), "Smith, Anna");
  EXPECT_EQ(maint_bar_line(), 1);
}

TEST_F(PhoneMaint, FewerEntriesThanAPageLeaveTheRestBlankWhateverThePagingKey) {
  add_numbered(3);
  for (int paging : {kNone, kPgDn, kCtrlPgDn, kPgUp, kCtrlPgUp}) {
    SCOPED_TRACE(paging);
    if (paging != kNone) keys({paging});
    run(PHONE_MAINT);
    EXPECT_EQ(page(), numbered_page(1, 3));
    EXPECT_EQ(text(kMaintWindow, 8, 36, 14), std::string(14, ' '));
  }
}

struct PagingCase {
  std::vector<int> keys;
  int first, last;  // numbers of the entries on the page
  int bar_line;
};

TEST_F(PhoneMaint, PagingKeysShowTheRightPageWithTheBarWhereItBelongs) {
  add_numbered(40);
  const PagingCase cases[] = {
      {{}, 1, 16, 1},
      {{kPgDn}, 17, 32, 1},
      {{kPgDn, kPgDn}, 25, 40, 1},  // the last page is full, ending with the last entry
      {{kPgDn, kPgDn, kPgDn}, 25, 40, 1},
      {{kPgDn, kPgUp}, 1, 16, 1},
      {{kPgUp}, 1, 16, 1},
      {{kCtrlPgDn}, 25, 40, 16},
      {{kCtrlPgDn, kCtrlPgUp}, 1, 16, 1},
      {{kDown, kDown, kPgDn}, 17, 32, 3},  // the bar keeps its line
      {{kEnd, kDown}, 2, 17, 16},          // Down on the last line scrolls by one entry
      {{kEnd, kDown, kHome, kUp}, 1, 16, 1},
      {{kCtrlPgDn, kEnd, kDown}, 25, 40, 16},  // nothing after the last entry
      {{kUp}, 1, 16, 1},                       // nothing before the first
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    for (int k : c.keys) keys({k});
    const std::int32_t start = clock_.time_of_day();
    run(PHONE_MAINT);
    EXPECT_EQ(page(), numbered_page(c.first, c.last));
    EXPECT_EQ(maint_bar_line(), c.bar_line);
    EXPECT_EQ(console_.beeps(), 0);
    // A list key is acted on at once: no wait for more typing, only the keys' own time.
    EXPECT_LE(clock_.time_of_day() - start, static_cast<std::int32_t>(c.keys.size()));
  }
}

struct LocatorCase {
  std::string_view what;
  std::function<void(PhoneMaint&)> script;
  std::string found;    // the name under the bar
  std::string locator;  // what the locator shows
};

TEST_F(PhoneMaint, LocatorSearchesOnceThePauseInTypingComes) {
  for (const char* name : {"Adams", "Baker", "Brown", "Clark", "Davis", "Evans"}) add(name);
  const LocatorCase cases[] = {
      {"two letters and Backspace within half a second: one search for the first letter",
       [](PhoneMaint& t) {
         t.type("Br");
         t.keys({kBackspace});
         t.pause(60);
       },
       "Baker", "B"},
      {"a fast typist finds the whole name",
       [](PhoneMaint& t) {
         t.type("br");
         t.pause(60);
       },
       "Brown", "br"},
      {"letters slower than half a second search each time",
       [](PhoneMaint& t) {
         t.type("C");
         t.pause(60);
         t.type("x");
         t.pause(60);
       },
       "Davis", "Cx"},
  };
  for (const LocatorCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.script(*this);
    run(PHONE_MAINT);
    EXPECT_EQ(maint_name(maint_bar_line()), c.found);
    EXPECT_EQ(trim(text(kMaintWindow, 4, 4, 30)), c.locator);
    // The cursor stands after the typed characters.
    EXPECT_EQ(console_.shown().cursor_col + 1, kMaintWindow.col + 3 + int(c.locator.size()));
    EXPECT_EQ(console_.shown().cursor_row + 1, kMaintWindow.row + 3);
  }
}

// The first line of the list after each key, so that a search in between would show: "Br"
// would open the page at "Br 01" before the Backspace brought it back to "Ba 01".
TEST_F(PhoneMaint, TwoLettersAndBackspaceWithinHalfASecondMakeOneSearchForTheFirstLetter) {
  for (const char* initial : {"A", "Ba", "Br", "C"})
    for (int i = 1; i <= 20; ++i) add(std::string(initial) + " " + pad2(i));
  std::vector<std::string> first_lines;
  console_.presented = [&] {
    const std::string line = maint_name(1);
    if (first_lines.empty() || first_lines.back() != line) first_lines.push_back(line);
  };
  type("Br");
  keys({kBackspace});
  pause(60);
  run(PHONE_MAINT);
  console_.presented = nullptr;
  EXPECT_EQ(first_lines, (std::vector<std::string>{"A 01", "Ba 01"}));
  EXPECT_EQ(maint_bar_line(), 1);
  EXPECT_EQ(trim(text(kMaintWindow, 4, 4, 30)), "B");
}

TEST_F(PhoneMaint, LocatorPastTheLastNameShowsTheLastPageWithTheBarOnTheLastEntry) {
  add_numbered(20);
  type("Zz");
  pause(60);
  run(PHONE_MAINT);
  EXPECT_EQ(page(), numbered_page(5, 20));
  EXPECT_EQ(maint_bar_line(), 16);
}

TEST_F(PhoneMaint, AnotherKeyEmptiesTheLocatorAndActsAsAListKey) {
  add_numbered(40);
  type("Name 1");
  pause(60);
  keys({kPgDn});
  run(PHONE_MAINT);
  EXPECT_EQ(page(), numbered_page(25, 40));
  EXPECT_EQ(maint_bar_line(), 1);
  EXPECT_EQ(text(kMaintWindow, 4, 4, 30), std::string(30, ' '));
}

// Ins, Enter and the other list keys are acted on at once, so that what is typed straight
// after Ins goes into the new entry's form and never into the locator (where Enter would then
// open another entry for change and the "add" would overwrite it).
TEST_F(PhoneMaint, EntriesTypedAtAnOrdinaryPaceAfterInsAreEachAdded) {
  add("Smith, John", "555-0000");
  const auto at_a_typing_pace = [this](std::string_view text) {
    for (char c : text) {
      type(std::string(1, c));
      pause(30);
    }
  };
  for (const char* name : {"Adams, Ann", "Miller, Max"}) {
    keys({kIns});
    pause(10);
    at_a_typing_pace(name);
    keys({kEnter});
    pause(30);
    at_a_typing_pace("555-0001");
    keys({kCtrlEnter});
    pause(30);
  }
  run(PHONE_MAINT);
  EXPECT_EQ(names(), (std::vector<std::string>{"Adams, Ann", "Miller, Max", "Smith, John"}));
  EXPECT_EQ(maint_name(maint_bar_line()), "Miller, Max");
}

TEST_F(PhoneMaint, AnAddedEntryStartsThePageWithTheBarOnIt) {
  add_numbered(30);
  keys({kIns});
  pause(60);  // typing at once would go on into the locator
  type("Name 10a");
  keys({kCtrlEnter});
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(1), "Name 10a");
  EXPECT_EQ(maint_name(2), numbered(11));
  EXPECT_EQ(maint_bar_line(), 1);
}

TEST_F(PhoneMaint, AnAddNearTheEndShowsTheLastPageWithTheBarOnTheNewEntry) {
  add_numbered(20);
  keys({kIns});
  pause(60);
  type("Name 19a");
  keys({kCtrlEnter});
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(1), numbered(6));
  EXPECT_EQ(maint_name(15), "Name 19a");
  EXPECT_EQ(maint_name(16), numbered(20));
  EXPECT_EQ(maint_bar_line(), 15);
}

TEST_F(PhoneMaint, AnAbandonedAddLeavesThePageAsItWas) {
  add_numbered(20);
  keys({kDown, kDown, kIns});
  pause(60);
  type("Name 99");
  keys({kCtrlEsc});
  run(PHONE_MAINT);
  EXPECT_EQ(page(), numbered_page(1, 16));
  EXPECT_EQ(maint_bar_line(), 3);
  EXPECT_EQ(names().size(), 20u);
}

// Fewer than a page follow the changed entry, so the page ends with the last entry.
TEST_F(PhoneMaint, AChangedEntryEndsUpUnderTheBar) {
  add_numbered(20);
  keys({kDown, kDown, kEnter});
  pause(60);
  type("X");  // inserts before "Name 03"
  keys({kCtrlEnter});
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(1), numbered(6));
  EXPECT_EQ(maint_name(16), "XName 03");
  EXPECT_EQ(maint_bar_line(), 16);
}

TEST_F(PhoneMaint, DeleteKeepsTheFirstEntryOfThePage) {
  add_numbered(20);
  keys({kDown, kDel, kEnter});
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(1), numbered(1));
  EXPECT_EQ(maint_name(2), numbered(3));
  EXPECT_EQ(maint_name(16), numbered(17));
  EXPECT_EQ(maint_bar_line(), 2);
  EXPECT_EQ(names().size(), 19u);
}

TEST_F(PhoneMaint, DeletingTheFirstEntryOfAPageRebuildsItFromTheFollowingOnes) {
  add_numbered(40);
  keys({kPgDn, kDel, kEnter});
  run(PHONE_MAINT);
  EXPECT_EQ(page(), numbered_page(18, 33));
  EXPECT_EQ(maint_bar_line(), 1);
}

TEST_F(PhoneMaint, DeletingTheOnlyEntryOpensTheFormForANewOne) {
  add("Lonely");
  keys({kDel, kEnter});
  run(PHONE_MAINT);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(text(kFormWindow, 3, 27, 22), "PHONE BOOK MAINTENANCE");
  EXPECT_EQ(text(kFormWindow, 4, 23, 30), "     Record will be Added     ");
}

// A page holds a single entry only when the book has one; entries added behind the list's back
// since it was built are what the page is rebuilt from when that entry is deleted.
TEST_F(PhoneMaint, DelOfTheOnlyEntryOnAPageRebuildsItFromWhatTheBookHoldsThen) {
  struct Case {
    std::string_view added_behind_its_back;
    std::string shown;  // on the page's only line after the delete
  };
  for (const Case& c : {Case{"Zed", "Zed"}, Case{"Abe", "Abe"}}) {
    SCOPED_TRACE(c.added_behind_its_back);
    add("Lonely");
    console_.action = [this, &c] { add(c.added_behind_its_back); };
    keys({RecordingConsole::kActionKey, kDel, kEnter});
    run(PHONE_MAINT);
    EXPECT_EQ(page(), (std::vector<std::string>{c.shown, "", "", "", "", "", "", "", "", "", "", "",
                                                "", "", "", ""}));
    EXPECT_EQ(maint_bar_line(), 1);
    EXPECT_EQ(names(), std::vector<std::string>{c.shown});
    RecordFile& f = data_file(FileId::PHONE);
    f.set_position(PHO::NAME_KEY);
    ASSERT_EQ(f.next(), 0);
    ASSERT_EQ(f.remove(), 0);
  }
}

class PhoneMaintBehindItsBack : public PhoneMaint {
 protected:
  void SetUp() override {
    PhoneMaint::SetUp();
    add("Adams");
    const std::int32_t baker = add("Baker");
    add("Clark");
    console_.action = [baker] {
      ASSERT_EQ(data_file(FileId::PHONE).get(baker), 0);
      ASSERT_EQ(data_file(FileId::PHONE).remove(), 0);
    };
  }
};

TEST_F(PhoneMaintBehindItsBack, EnterOnAVanishedEntrySkipsTheFormAndRebuildsThePage) {
  keys({kDown, RecordingConsole::kActionKey, kEnter});
  run(PHONE_MAINT);
  EXPECT_EQ(page(), (std::vector<std::string>{"Adams", "Clark", "", "", "", "", "", "", "", "", "",
                                              "", "", "", "", ""}));
  EXPECT_FALSE(console_.text().find("Record will be Changed") != std::string::npos);
}

TEST_F(PhoneMaintBehindItsBack, DelOnAVanishedEntryDoesNothing) {
  keys({kDown, RecordingConsole::kActionKey, kDel});
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(2), "Baker");
  EXPECT_EQ(maint_bar_line(), 2);
  EXPECT_FALSE(console_.text().find("Press Enter to Delete") != std::string::npos);
}

// The caller asks for "Baker", which is not in the book.
TEST_F(PhoneMaint, SelectModeOpensOnTheNextNameEnterPicksItEscPicksNothing) {
  for (const char* name : {"Adams", "Clark", "Evans"}) add(name);
  struct Case {
    int key;
    std::int16_t action;
    std::string buffer;
  };
  const auto ask_for_baker = [] {
    record_buffer(FileId::PHONE).clear();
    record_buffer(FileId::PHONE).set_text(PHO::NAME, "Baker");
    data_file(FileId::PHONE).no_current_record();
    ACTION = 4;
  };
  ask_for_baker();
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(maint_bar_line()), "Clark");
  for (const Case& c : {Case{kEnter, 0, "Clark"}, Case{kEsc, 4, ""}}) {
    SCOPED_TRACE(c.key);
    ask_for_baker();
    keys({c.key});
    EXPECT_TRUE(run(PHONE_MAINT));
    EXPECT_EQ(ACTION, c.action);
    EXPECT_EQ(record_buffer(FileId::PHONE).trimmed(PHO::NAME), c.buffer);
  }
}

TEST_F(PhoneMaint, SelectModeOpensOnTheRecordTheCallerRead) {
  add("Adams");
  const std::int32_t clark = add("Clark");
  add("Evans");
  ASSERT_EQ(data_file(FileId::PHONE).get(clark), 0);
  ACTION = 4;
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(1), "Adams");
  EXPECT_EQ(maint_bar_line(), 2);
}

TEST_F(PhoneMaint, ActionIsPutBackBeforeEveryWaitAndWhenTheListIsLeft) {
  add_numbered(3);
  ACTION = 7;
  keys({kIns, kCtrlEsc, kDown});
  run(PHONE_MAINT);
  EXPECT_EQ(ACTION, 7);
  keys({kEsc});
  EXPECT_TRUE(run(PHONE_MAINT));
  EXPECT_EQ(ACTION, 7);
  for (const std::vector<int>& leave :
       std::vector<std::vector<int>>{{kCtrlEsc}, {kDown, kCtrlEsc}, {'N', kCtrlEsc}}) {
    SCOPED_TRACE(::testing::PrintToString(leave));
    ACTION = 2;
    for (int k : leave) keys({k});
    EXPECT_TRUE(run(PHONE_MAINT));
    EXPECT_EQ(ACTION, 2);
    EXPECT_EQ(screen_.window_count(), 0);
  }
  EXPECT_EQ(names().size(), 3u);
}

TEST_F(PhoneMaint, TwoEntriesWithTheSameNameAreBothListed) {
  add("Smith", "111");
  add("Smith", "222");
  run(PHONE_MAINT);
  EXPECT_EQ(maint_name(1), "Smith");
  EXPECT_EQ(maint_name(2), "Smith");
  EXPECT_EQ(text(kMaintWindow, 5, 36, 3), "111");
  EXPECT_EQ(text(kMaintWindow, 6, 36, 3), "222");
}

}  // namespace
}  // namespace zt::test
