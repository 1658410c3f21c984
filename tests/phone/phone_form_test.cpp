// The phone-book form: its order of entry, its attributes, the message line, leaving without
// saving, the completion pass, the delete confirmation and a failed write.
#include "phone/phone.h"
#include "phone_fixture.h"
#include "engines/form_engine.h"

namespace zt::test {
namespace {

using namespace key;

// Runs the entry form from queued keys. A test puts the record buffer and ACTION in place, queues
// its keys and typed text, and only then calls run(PHONE), which uses them up. The result is true
// when the form has closed and false when it still waits for a key. ACTION carries the request in
// (1 add, 2 change, 3 delete) and the outcome back: 0 after a write, otherwise the request
// unchanged. The checks then read the file, the shared buffer and the screen.
class PhoneForm : public PhoneBookTest {
 protected:
  RecordBuffer& buffer() { return record_buffer(FileId::PHONE); }
  std::string message() const { return text(kFormWindow, 4, 23, 30); }
  // Opens the form on the entry `pointer` with ACTION 2 or 3, as the list does.
  void open_on(std::int32_t pointer, std::int16_t action) {
    // A failed ASSERT returns from this helper only, not from the test, so ACTION would keep its
    // old value and the test would run on.
    ASSERT_EQ(data_file(FileId::PHONE).get(pointer), 0);
    ACTION = action;
  }
  // Clears the buffer and drops the current record, so that an add starts with nothing from an
  // entry read earlier.
  void open_for_add() {
    buffer().clear();
    data_file(FileId::PHONE).no_current_record();
    ACTION = 1;
  }
};

TEST_F(PhoneForm, EntryRunsAcrossTheNumberBlockRowByRow) {
  open_for_add();
  // Each value is named after the field it must land in, so the list is the order of entry itself:
  // the second label and number come before the first. The Enter after "Notes", the last field,
  // saves the form.
  for (const char* value : {"Name", "P0", "D2", "P2", "D1", "P1", "D3", "P3", "Addr 1", "Addr 2",
                            "City", "NY", "12345", "Notes"}) {
    type(value);
    if (std::string_view(value) != "NY") keys({kEnter});  // State completes by itself
  }
  EXPECT_TRUE(run(PHONE));
  EXPECT_EQ(ACTION, 0);
  ASSERT_EQ(names(), std::vector<std::string>{"Name"});
  // Reads the first entry in name order back from the file, so the checks below see what was
  // stored and not what the form left in the buffer.
  data_file(FileId::PHONE).set_position(PHO::NAME_KEY);
  ASSERT_EQ(data_file(FileId::PHONE).next(), 0);
  const std::pair<FieldRef, std::string> expected[] = {
      {PHO::PHONE, "P0"},    {PHO::PHONE_D2, "D2"},     {PHO::PHONE2, "P2"},
      {PHO::PHONE_D1, "D1"}, {PHO::PHONE1, "P1"},       {PHO::PHONE_D3, "D3"},
      {PHO::PHONE3, "P3"},   {PHO::ADDRESS1, "Addr 1"}, {PHO::ADDRESS2, "Addr 2"},
      {PHO::CITY, "City"},   {PHO::STATE, "NY"},        {PHO::ZIP, "12345"},
      {PHO::NOTE, "Notes"},  {PHO::TYPE, ""},
  };
  // TYPE is in the table although nothing is typed for it: an add must leave it blank.
  for (const auto& [field, value] : expected)
    EXPECT_EQ(buffer().trimmed(field), value) << field.name;
}

// Code 127, the house glyph, is a character like any other: typed, stored and read back.
TEST_F(PhoneForm, TheHouseGlyphIsStoredAndReadBackAsItself) {
  open_for_add();
  type("Home \x7f");
  keys({kCtrlEnter});
  EXPECT_TRUE(run(PHONE));
  EXPECT_EQ(names(), std::vector<std::string>{"Home \x7f"});
}

TEST_F(PhoneForm, LeadingBlanksGoAndTheStateIsCapitalised) {
  open_for_add();
  type("   Jones");
  keys({kEnter});
  // The Enter above left the name for PHONE. Ten more pass PHONE, three labels with their numbers,
  // two address lines and the city: 1 + 6 + 2 + 1 = 10.
  for (int i = 0; i < 10; ++i) keys({kEnter});  // on to the State
  type("ca");
  keys({kCtrlEnter});
  EXPECT_TRUE(run(PHONE));
  data_file(FileId::PHONE).set_position(PHO::NAME_KEY);
  ASSERT_EQ(data_file(FileId::PHONE).next(), 0);
  EXPECT_EQ(buffer().trimmed(PHO::NAME), "Jones");
  EXPECT_EQ(buffer().trimmed(PHO::STATE), "CA");
}

// The keys are pressed after a name has been typed; `written` says whether the entry must then be
// in the file.
struct LeaveCase {
  std::string_view what;
  std::vector<int> keys;
  bool written;
};

TEST_F(PhoneForm, WhatLeavingTheFormWrites) {
  // Esc in a later field only steps back, so one Enter needs two Escs to leave. Up in the first
  // data field does not leave, hence the Ctrl-Esc that ends that case.
  const LeaveCase cases[] = {
      {"Esc in the first data field", {kEsc}, false},
      {"Ctrl-Esc in a later field", {kEnter, kEnter, kCtrlEsc}, false},
      {"Esc back from a later field to the first stop", {kEnter, kEsc, kEsc}, false},
      {"Up back to the first data field stays in the form", {kEnter, kUp, kUp, kCtrlEsc}, false},
      {"Ctrl-Enter in the first data field", {kCtrlEnter}, true},
      {"Ctrl-Enter in a later field", {kEnter, kEnter, kCtrlEnter}, true},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    open_for_add();
    type("Smith");
    for (int k : c.keys) keys({k});
    EXPECT_TRUE(run(PHONE));
    EXPECT_EQ(ACTION, c.written ? 0 : 1);
    EXPECT_EQ(names().size(), c.written ? 1u : 0u);
    // Left without a write, the buffer holds the record as the form found it: cleared.
    if (!c.written) {
      EXPECT_EQ(buffer().trimmed(PHO::NAME), "");
    }
    if (c.written) {
      // Takes the new entry out again, so that the next case counts from an empty book.
      ASSERT_EQ(data_file(FileId::PHONE).get(data_file(FileId::PHONE).pointer()), 0);
      ASSERT_EQ(data_file(FileId::PHONE).remove(), 0);
    }
  }
}

TEST_F(PhoneForm, AChangeLeftWithoutSavingLeavesTheStoredEntryInTheBuffer) {
  const std::int32_t entry = add("Smith", "555-0100");
  for (const std::vector<int>& leave :
       std::vector<std::vector<int>>{{kEnter, kCtrlEsc}, {kEnter, kEsc, kEsc}}) {
    SCOPED_TRACE(::testing::PrintToString(leave));
    open_on(entry, 2);
    // Taken before the first key, so it is the entry as read; comparing whole buffers shows a
    // change in any field.
    const RecordBuffer stored = buffer();
    type("X");  // typed over the name, which the Enter stores into the buffer
    for (int k : leave) keys({k});
    EXPECT_TRUE(run(PHONE));
    EXPECT_EQ(ACTION, 2);
    EXPECT_TRUE(buffer() == stored) << buffer().trimmed(PHO::NAME);
  }
}

TEST_F(PhoneForm, TheMessageLineSaysWhatTheFormWillDo) {
  const std::int32_t entry = add("Smith");
  // The texts are centred in 30 columns. "Press Enter to Delete" has 21 characters, which leaves 9
  // blanks: 4 before it and the odd one among the 5 after.
  const std::pair<std::int16_t, std::string> cases[] = {
      {1, "     Record will be Added     "},
      {2, "    Record will be Changed    "},
      {3, "    Press Enter to Delete     "},
  };
  for (const auto& [action, shown] : cases) {
    SCOPED_TRACE(action);
    if (action == 1)
      open_for_add();
    else
      open_on(entry, action);
    // With no keys queued the form stops at its first wait, with the message on the screen.
    run(PHONE);
    EXPECT_EQ(message(), shown);
  }
}

TEST_F(PhoneForm, OnlyEnterOrCtrlEnterAtTheConfirmationDeletes) {
  struct Case {
    std::vector<int> keys;
    bool deleted;
    int beeps;
  };
  // Each key that is neither Enter, Ctrl-Enter nor Ctrl-Esc beeps and leaves the question
  // standing: Esc, y, Down and Up make 4, and the closing Ctrl-Esc is silent.
  const Case cases[] = {
      {{kEsc, 'y', kDown, kUp, kCtrlEsc}, false, 4},
      {{kEsc, kEnter}, true, 1},
      {{kCtrlEnter}, true, 0},
      {{kCtrlEsc}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    const std::int32_t entry = add("Smith");
    open_on(entry, 3);
    // The console counts beeps over all cases, so only the difference belongs to this one.
    const int beeps_before = console_.beeps();
    for (int k : c.keys) keys({k});
    EXPECT_TRUE(run(PHONE));
    EXPECT_EQ(console_.beeps() - beeps_before, c.beeps);
    EXPECT_EQ(ACTION, c.deleted ? 0 : 3);
    EXPECT_EQ(names().size(), c.deleted ? 0u : 1u);
    // An entry that was kept is removed here, or the next case would find two Smiths.
    if (!c.deleted) {
      ASSERT_EQ(data_file(FileId::PHONE).get(entry), 0);
      ASSERT_EQ(data_file(FileId::PHONE).remove(), 0);
    }
  }
}

TEST_F(PhoneForm, AChangeRewritesTheEntry) {
  const std::int32_t entry = add("Smith", "555-1234");
  open_on(entry, 2);
  // Enter moves on to the number and End goes behind its last digit, so the 9 is appended.
  keys({kEnter, kEnd});
  type("9");
  keys({kCtrlEnter});
  EXPECT_TRUE(run(PHONE));
  EXPECT_EQ(ACTION, 0);
  ASSERT_EQ(data_file(FileId::PHONE).get(entry), 0);
  EXPECT_EQ(buffer().trimmed(PHO::PHONE), "555-12349");
}

// A write that fails is told in a stop message cut to 32 characters; after Enter the form is
// still there with what was typed and ACTION unchanged, and Ctrl-Esc leaves it writing nothing.
TEST_F(PhoneForm, AFailedWriteIsToldWithTheCutErrorTextAndTheFormStaysOpen) {
  const std::string error_text(record_error_text(record_error::kRecordNotAvailable));
  // The fixed words take 7 + 15 = 22 characters, so an error text longer than 10 loses the end of
  // the message.
  const std::string told = ("Error: " + error_text + " Changing PHONE").substr(0, 32);
  add("Smith");
  // Differs from the stored "Smith", so the last check would show a rewrite that went through
  // after all.
  buffer().set_text(PHO::NAME, "Nobody");
  data_file(FileId::PHONE).no_current_record();  // a change with no record to rewrite
  ACTION = 2;
  keys({kCtrlEnter});
  EXPECT_FALSE(run(PHONE));  // waits at the stop message
  // The quotes on both sides make the match exact: a message not cut at 32 would not be found.
  EXPECT_TRUE(console_.text().find("'" + told + "'") != std::string::npos) << console_.text();

  // Each run opens the form anew, so the save must fail again before Enter can answer its stop
  // message.
  keys({kCtrlEnter, kEnter});
  EXPECT_FALSE(run(PHONE));  // the form waits again, in its first field
  EXPECT_EQ(message(), centred(error_text, 30));
  EXPECT_EQ(trim(text(kFormWindow, 5, 13, 30)), "Nobody");
  EXPECT_EQ(console_.shown().cursor_row + 1, kFormWindow.row + 4);
  EXPECT_EQ(ACTION, 2);

  keys({kCtrlEnter, kEnter, kCtrlEnter, kEnter, kCtrlEsc});  // saving again meets it again
  EXPECT_TRUE(run(PHONE));
  EXPECT_EQ(ACTION, 2);
  EXPECT_EQ(names(), std::vector<std::string>{"Smith"});
}

TEST_F(PhoneForm, EveryHelpTopicOfThePhoneScreensHasText) {
  for (const char* topic : {"TABLE", "FORM", "PHONE", "PHONE_D", "ADDRESS", "CITY", "STATE", "ZIP",
                            "NOTE", "PHONE_B"}) {
    const HelpTopic found = read_help_topic(ZT_HELP_FILE, topic);
    EXPECT_EQ(found.status, HelpStatus::kFound) << topic;
    EXPECT_GE(found.lines.size(), 3u) << topic;
  }
}

TEST_F(PhoneForm, F1ShowsTheTopicOfTheFieldOrElseOfTheForm) {
  set_help_file(ZT_HELP_FILE);
  // The number is how many Enters lead from the name to the field: 11 reach the State, 12 the Zip.
  // The name itself shows the form's topic.
  for (auto [enters, title] : {std::pair{0, "ENTRY FORMS"},
                               {1, "TELEPHONE NUMBERS"},
                               {2, "NUMBER LABELS"},
                               {12, "ZIP CODE"}}) {
    SCOPED_TRACE(title);
    open_for_add();
    for (int i = 0; i < enters; ++i) keys({kEnter});
    keys({kF1});
    run(PHONE);
    EXPECT_TRUE(console_.text().find(title) != std::string::npos) << console_.text();
  }
}

}  // namespace
}  // namespace zt::test
