// The engine variants the phone book does not use, on small instances of other files: a fixed
// key prefix, entries of two rows without a locator, a range check, a choice, a duplicate key,
// a computed field and a look-up through a list in select mode.
#include "engines/browse_engine.h"
#include "engines/form_engine.h"
#include "tests/support/files_on_screen.h"

namespace zt::test {
namespace {

using namespace key;

// The shared window starts at the same corner, so the rows and columns written in the specs are
// also the ones the tests pass to `text` and `attr`.
constexpr Origin kTopLeft{1, 1};
constexpr WindowSpec kWindow{.rows = 14, .cols = 60, .row = 1, .col = 1, .attr = 0x07};

// --- a city list with the fixed prefix "C " and its form ---

constexpr FormField kCityFields[] = {{.row = 3, .col = 10, .field = CIT::CITY}};
constexpr FormSpec kCityForm = {
    .file = FileId::CITY,
    .layout = {.window = {.rows = 6, .cols = 40, .row = 15, .col = 1}},
    .message_row = 2,
    .message_col = 5,
    .fields = kCityFields,
};
// The specs and the tests' `run` take a function without arguments, so each spec gets a small
// wrapper like this one.
void CITY_FORM() {
  run_form(kCityForm);
}

constexpr BrowseColumn kCityColumns[] = {{.col = 3, .field = CIT::CITY}};
// The key starts with the record type, and the prefix fills both characters of it. The list is
// therefore one stretch of the key, and the locator fills in the city that follows.
constexpr BrowseSpec kCityList = {
    .file = FileId::CITY,
    .key = CIT::TYPE_KEY,
    .layout = {.window = kWindow},
    .locator = {.row = 2, .col = 3, .width = 19, .fills = CIT::CITY},
    .page = {.row = 3, .col = 2, .entries = 4, .bar_width = 30},
    .columns = kCityColumns,
    .form = CITY_FORM,
    .prefix = "C ",
};
void CITY_LIST() {
  run_browse(kCityList);
}

class FixedPrefix : public FilesOnScreenTest {
 protected:
  FixedPrefix() : FilesOnScreenTest({FileId::CITY}) {}
  void SetUp() override {
    FilesOnScreenTest::SetUp();
    // The first pair gives the braced ones their type. The records surround the two "C " cities on
    // both sides: "CR" shares the first letter, so Zurich would show up if the prefix were
    // compared by one character only.
    for (auto [type, city] : {std::pair{"A ", "Atlanta"},
                              {"C ", "Boston"},
                              {"C ", "Denver"},
                              {"H ", "Austin"},
                              {"TD", "Aspen"},
                              {"CR", "Zurich"}}) {
      RecordBuffer& b = record_buffer(FileId::CITY);
      b.clear();
      b.set_text(CIT::TYPE, type);
      b.set_text(CIT::CITY, city);
      ASSERT_EQ(data_file(FileId::CITY).add(), 0);
    }
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    // Rows 3 to 6 are the four entries of the page, read at the city column; an unused entry gives
    // an empty string.
    for (int r = 3; r <= 6; ++r) result.push_back(trim(text(kTopLeft, r, 3, 19)));
    return result;
  }
};

TEST_F(FixedPrefix, TheListHoldsOnlyRecordsWithThePrefixWhateverTheMove) {
  // Two records match and the page has four entries, so the last two must stay blank instead of
  // being filled from neighbouring types.
  const std::vector<std::string> only_cities = {"Boston", "Denver", "", ""};
  // Each set of moves pushes against an end of the list, by page, by entry or by jump, where a
  // record outside the prefix could be drawn in.
  for (std::vector<int> moves :
       std::vector<std::vector<int>>{{}, {kCtrlPgDn}, {kPgDn}, {kEnd, kDown}, {kUp}, {kCtrlPgUp}}) {
    SCOPED_TRACE(::testing::PrintToString(moves));
    for (int k : moves) keys({k});
    run(CITY_LIST);
    EXPECT_EQ(lines(), only_cities);
  }
}

TEST_F(FixedPrefix, TheLocatorSearchesWithinThePrefix) {
  // No "C " city starts with Z, so the search ends on the last one within the prefix, Denver on
  // row 4. Zurich would match the letter but has type "CR".
  type("Z");
  pause(60);
  run(CITY_LIST);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Boston", "Denver", "", ""}));
  EXPECT_EQ(attr(kTopLeft, 4, 3), inverse(0x07));  // the bar on Denver, not Zurich
}

// The caller names a city and nothing else: the list still looks for it among its own prefix.
TEST_F(FixedPrefix, SelectModeLooksForTheCallersValueWithinThePrefix) {
  // Chicago is not on file, so the bar opens on the next city in order, Denver, and Enter takes
  // that.
  const std::pair<std::string_view, std::string> cases[] = {
      // asked     picked with Enter
      {"Denver", "Denver"},
      {"Chicago", "Denver"},
      {"Boston", "Boston"},
  };
  for (const auto& [asked, picked] : cases) {
    SCOPED_TRACE(asked);
    // Clearing leaves the type blank, so the "C " checked below can come only from the list and
    // the record it read.
    record_buffer(FileId::CITY).clear();
    record_buffer(FileId::CITY).set_text(CIT::CITY, asked);
    // Without a current record the list has just the buffer to go by when it looks for its
    // starting place.
    data_file(FileId::CITY).no_current_record();
    ACTION = 4;
    keys({kEnter});
    EXPECT_TRUE(run(CITY_LIST));
    // A finished pick sets ACTION back to 0, which tells the caller that a record was chosen.
    EXPECT_EQ(ACTION, 0);
    EXPECT_EQ(record_buffer(FileId::CITY).text(CIT::TYPE), "C ");
    EXPECT_EQ(record_buffer(FileId::CITY).trimmed(CIT::CITY), picked);
  }
}

TEST_F(FixedPrefix, AnAddedRecordCarriesThePrefix) {
  // Ins opens the city form over the list. The form has no field for the type, so the prefix must
  // be put in by the list.
  keys({kIns});
  pause(60);
  type("Chicago");
  keys({kEnter});
  run(CITY_LIST);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Boston", "Chicago", "Denver", ""}));
  RecordFile& f = data_file(FileId::CITY);
  // The buffer is emptied and the record read again by its city, so the type checked is the one
  // written to the file, not a leftover in memory.
  record_buffer(FileId::CITY).clear();
  record_buffer(FileId::CITY).set_text(CIT::CITY, "Chicago");
  f.set_position_at(CIT::CITY_KEY);
  ASSERT_EQ(f.next(), 0);
  EXPECT_EQ(record_buffer(FileId::CITY).text(CIT::TYPE), "C ");
}

// --- city pairs, two rows an entry, no locator, no form ---

std::string miles_and_a_half(const ScreenState&) {
  // Works on whichever mileage record is in the buffer, so an entry's record must be read in
  // before its columns are drawn.
  return format_number(rec::number(MIL::MILES) * 1.5, "ZZ,ZZ0");
}
// `row` counts from the first row of the entry: 0 for the departure city and the figure, 1 for the
// destination below them.
constexpr BrowseColumn kPairColumns[] = {
    {.row = 0, .col = 3, .field = MIL::FROM_CITY},
    {.row = 0, .col = 30, .width = 6, .compute = miles_and_a_half},
    {.row = 1, .col = 5, .field = MIL::TO_CITY},
};
// Three entries of two rows fill rows 3 to 8. Leaving out `locator` and `form` is what sets this
// list apart from the city list.
constexpr BrowseSpec kPairList = {
    .file = FileId::MILEAGE,
    .key = MIL::CITY_KEY,
    .layout = {.window = kWindow},
    .page = {.row = 3, .col = 2, .entries = 3, .rows_per_entry = 2, .bar_width = 40},
    .columns = kPairColumns,
};
void PAIR_LIST() {
  run_browse(kPairList);
}

class TwoRowEntries : public FilesOnScreenTest {
 protected:
  TwoRowEntries() : FilesOnScreenTest({FileId::MILEAGE}) {}
  void SetUp() override {
    FilesOnScreenTest::SetUp();
    int n = 0;
    for (const char* from : {"Austin", "Boston", "Chicago", "Denver", "El Paso"}) {
      RecordBuffer& b = record_buffer(FileId::MILEAGE);
      b.clear();
      b.set_text(MIL::FROM_CITY, from);
      b.set_text(MIL::TO_CITY, std::string("To ") + from);
      // Gives every record its own abbreviation, 100 to 104, since the abbreviation key refuses
      // duplicates.
      b.set_text(MIL::FROM_ABBR, std::to_string(100 + n));
      // The counter goes up here, after the abbreviation used it, so the miles run from 100 for
      // Austin to 500 for El Paso.
      b.set_number(MIL::MILES, 100.0 * ++n);
      ASSERT_EQ(data_file(FileId::MILEAGE).add(), 0);
    }
  }
};

TEST_F(TwoRowEntries, DownOnTheLastEntryScrollsByAWholeEntry) {
  // End puts the bar on Chicago, the third entry of the page, and Down brings in Denver. Boston
  // moves up to rows 3 and 4, and Denver takes rows 7 and 8.
  keys({kEnd, kDown});
  run(PAIR_LIST);
  EXPECT_EQ(trim(text(kTopLeft, 3, 3, 19)), "Boston");
  EXPECT_EQ(trim(text(kTopLeft, 4, 5, 19)), "To Boston");
  EXPECT_EQ(trim(text(kTopLeft, 7, 3, 19)), "Denver");
  // Denver has 400 miles, and 400 times 1.5 is 600, set to the right in six columns.
  EXPECT_EQ(text(kTopLeft, 7, 30, 6), "   600");  // computed from the record read in
  EXPECT_EQ(attr(kTopLeft, 7, 3), inverse(0x07));
  EXPECT_EQ(attr(kTopLeft, 8, 3), inverse(0x07));  // the bar covers both rows
}

TEST_F(TwoRowEntries, WithoutALocatorTypingDoesNothingAndEscLeaves) {
  type("Zq");
  keys({kBackspace, kEsc});
  EXPECT_TRUE(run(PAIR_LIST));
  // Keys with no use here are ignored without a beep, and the bar's page does not move.
  EXPECT_EQ(console_.beeps(), 0);
  EXPECT_EQ(trim(text(kTopLeft, 3, 3, 19)), "Austin");
}

// The same list with a yellow band painted down part of its page area: entries, the rows left
// blank after the last one and rows scrolled in are all drawn in the painted colours.
constexpr PaintedArea kBand[] = {{.row = 3, .col = 10, .rows = 6, .cols = 5, .attr = 0x0E}};
// The band covers columns 10 to 14 on rows 3 to 8, which is the whole height of the page, so each
// entry row crosses it.
constexpr BrowseSpec kPaintedPairList = {
    .file = FileId::MILEAGE,
    .key = MIL::CITY_KEY,
    .layout = {.window = kWindow, .painted = kBand},
    .page = {.row = 3, .col = 2, .entries = 3, .rows_per_entry = 2, .bar_width = 40},
    .columns = kPairColumns,
};
void PAINTED_PAIR_LIST() {
  run_browse(kPaintedPairList);
}

TEST_F(TwoRowEntries, AreasPaintedOverThePageKeepTheirColoursAsTheListMoves) {
  const struct {
    const char* name;
    std::initializer_list<int> keys;
    const char* first;  // the city on the first entry
    bool only_one_record = false;
  } cases[] = {
      {"first page", {}, "Austin"},
      {"scrolled down", {kEnd, kDown, kHome}, "Boston"},
      {"scrolled up", {kCtrlPgDn, kHome, kUp}, "Boston"},
      {"rows left blank", {}, "Austin", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.only_one_record) {
      RecordFile& pairs = data_file(FileId::MILEAGE);
      // Removes from the end of the key, so the one record left is Austin and rows 5 to 8 have no
      // entry.
      while (pairs.count() > 1) {
        pairs.set_to_end(MIL::CITY_KEY);
        ASSERT_EQ(pairs.previous(), 0);
        ASSERT_EQ(pairs.remove(), 0);
      }
    }
    keys(c.keys);
    run(PAINTED_PAIR_LIST);
    EXPECT_EQ(trim(text(kTopLeft, 3, 3, 19)), c.first);
    for (int row = 3; row <= 8; ++row) {
      SCOPED_TRACE(row);
      // The bar, in one colour, stands on the first entry (rows 3 and 4) while the list waits.
      const bool bar = row <= 4;
      const std::uint8_t painted = bar ? inverse(0x07) : 0x0E;
      const std::uint8_t plain = bar ? inverse(0x07) : 0x07;
      // Columns 9 and 15 lie just outside the band and 10 and 14 are its edges, so a band drawn
      // one column too wide or too narrow is caught.
      EXPECT_EQ(attr(kTopLeft, row, 9), plain);
      EXPECT_EQ(attr(kTopLeft, row, 10), painted);
      EXPECT_EQ(attr(kTopLeft, row, 14), painted);
      EXPECT_EQ(attr(kTopLeft, row, 15), plain);
    }
  }
}

// --- a membership form: a range check and a choice ---

constexpr ChoiceOption kTypes[] = {
    {.row = 5, .col = 10, .text = "Airline", .value = "A"},
    {.row = 5, .col = 20, .text = "Hotel", .value = "H"},
};
constexpr FormField kMemberFields[] = {
    {.row = 3, .col = 10, .field = FFC::DESC},
    {.row = 4, .col = 10, .field = FFC::BUS_MULT, .range = range(1.00, 9.99)},
    {.row = 5, .col = 10, .field = FFC::TYPE, .kind = FormFieldKind::kChoice, .options = kTypes},
};
constexpr FormSpec kMemberForm = {
    .file = FileId::FFCLUBS,
    .layout = {.window = kWindow},
    .message_row = 2,
    .message_col = 5,
    .fields = kMemberFields,
};
void MEMBER_FORM() {
  run_form(kMemberForm);
}

class MemberForm : public FilesOnScreenTest {
 protected:
  MemberForm() : FilesOnScreenTest({FileId::FFCLUBS}) {}
  // An empty buffer, no current record and ACTION 1 are what the form needs to start on a new
  // record.
  void open_for_add() {
    record_buffer(FileId::FFCLUBS).clear();
    data_file(FileId::FFCLUBS).no_current_record();
    ACTION = 1;
  }
  std::int64_t records() { return data_file(FileId::FFCLUBS).count(); }
};

TEST_F(MemberForm, AValueOutsideTheRangeIsRefusedWithABeep) {
  struct Case {
    std::string typed;
    bool accepted;
  };
  for (const Case& c : {Case{"0.50", false}, Case{"1.00", true}, Case{"9.99", true}}) {
    SCOPED_TRACE(c.typed);
    open_for_add();
    // The console's count runs on through the cases, so each one compares with the count before
    // its own keys.
    const int beeps = console_.beeps();
    type("Air");
    keys({kEnter});
    type(c.typed);
    keys({kEnter});
    run(MEMBER_FORM);
    EXPECT_EQ(console_.beeps() - beeps, c.accepted ? 0 : 1);
    // Refused: the cursor stays in the multiplier; accepted: it is on the choice.
    EXPECT_EQ(console_.shown().cursor_visible && console_.shown().cursor_row == 3, !c.accepted);
  }
  // Even the accepted values leave no record, since the keys stop at the choice and the form is
  // not completed.
  EXPECT_EQ(records(), 0);
}

TEST_F(MemberForm, ACompletionPassStopsAtARefusedValue) {
  open_for_add();
  type("Air");
  // Ctrl-Enter finishes the form from any field but still checks the fields on the way. The user
  // did not visit the multiplier, and it stops the save all the same.
  keys({kCtrlEnter});  // the multiplier is 0.00: below the range
  run(MEMBER_FORM);
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(console_.beeps(), 1);
}

TEST_F(MemberForm, TheChoiceStoresTheValueOfThePickedOption) {
  open_for_add();
  type("Grand");
  keys({kEnter});
  type("2");
  // Enter completes the multiplier, Right moves from Airline to Hotel, and the last Enter takes
  // Hotel and writes the record.
  keys({kEnter, kRight, kEnter});
  EXPECT_TRUE(run(MEMBER_FORM));
  EXPECT_EQ(ACTION, 0);
  ASSERT_EQ(records(), 1);
  EXPECT_EQ(record_buffer(FileId::FFCLUBS).text(FFC::TYPE), "H");
  EXPECT_DOUBLE_EQ(record_buffer(FileId::FFCLUBS).number(FFC::BUS_MULT), 2.0);
}

// A stored type no option has survives a change that does not touch the choice, and is
// replaced only when the user picks an option.
TEST_F(MemberForm, AStoredValueNoOptionHasIsKeptUnlessTheUserChooses) {
  const struct {
    const char* name;
    std::initializer_list<int> keys;
    const char* stored;
  } cases[] = {
      {"saved_as_it_is", {kCtrlEnter}, "Z"},
      {"passed_through", {kEnter, kEnter, kEnter}, "Z"},
      {"chosen", {kEnter, kEnter, kLeft, kEnter}, "H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordBuffer& b = record_buffer(FileId::FFCLUBS);
    b.clear();
    b.set_text(FFC::DESC, c.name);
    b.set_text(FFC::TYPE, "Z");
    // The lowest accepted multiplier, so the range check does not hold up the save.
    b.set_number(FFC::BUS_MULT, 1.0);
    ASSERT_EQ(data_file(FileId::FFCLUBS).add(), 0);
    ACTION = 2;
    keys(c.keys);
    EXPECT_TRUE(run(MEMBER_FORM));
    EXPECT_EQ(ACTION, 0);
    // Reads the record back from the file, so the comparison is with what was stored, not with
    // what the form left in the buffer.
    ASSERT_EQ(data_file(FileId::FFCLUBS).get(data_file(FileId::FFCLUBS).pointer()), 0);
    EXPECT_EQ(b.text(FFC::TYPE), c.stored);
  }
}

// --- a pair form on the unique abbreviation key ---

constexpr FormField kPairFields[] = {
    {.row = 3, .col = 10, .field = MIL::FROM_ABBR, .attributes = UPPER},
    {.row = 3, .col = 20, .field = MIL::TO_ABBR, .attributes = UPPER},
};
constexpr FormSpec kPairForm = {
    .file = FileId::MILEAGE,
    .layout = {.window = kWindow},
    .message_row = 2,
    .message_col = 5,
    .fields = kPairFields,
};
void PAIR_FORM() {
  run_form(kPairForm);
}

class PairForm : public FilesOnScreenTest {
 protected:
  PairForm() : FilesOnScreenTest({FileId::MILEAGE}) {}
  // The form refused the pair: the error on the message line, the cursor back in the first
  // data field.
  void expect_duplicate_key_shown() {
    // The 21 characters are centred in 30 columns, with 4 blanks before them and 5 after.
    EXPECT_EQ(text(kTopLeft, 2, 5, 30), "    CREATES DUPLICATE KEY     ");
    // The console counts the cursor from 0 and the form spec from 1, hence the added one.
    EXPECT_EQ(console_.shown().cursor_row + 1, 3);
    EXPECT_EQ(console_.shown().cursor_col + 1, 10);
  }
};

TEST_F(PairForm, ADuplicateKeyIsShownOnTheMessageLineAndTheFormStaysOpen) {
  RecordBuffer& b = record_buffer(FileId::MILEAGE);
  b.clear();
  b.set_text(MIL::FROM_ABBR, "BOS");
  b.set_text(MIL::TO_ABBR, "JFK");
  ASSERT_EQ(data_file(FileId::MILEAGE).add(), 0);
  b.clear();
  data_file(FileId::MILEAGE).no_current_record();
  ACTION = 1;
  type("bos");
  keys({kEnter});
  type("jfk");
  keys({kEnter});
  run(PAIR_FORM);
  expect_duplicate_key_shown();
  EXPECT_EQ(data_file(FileId::MILEAGE).count(), 1);
  // ACTION still says add: the form has not finished, and the user can correct the pair and try
  // again.
  EXPECT_EQ(ACTION, 1);

  // Another pair of abbreviations is written.
  b.clear();
  b.set_text(MIL::FROM_ABBR, "BOS");
  // Only the second abbreviation differs from the stored pair, so the key must be unique as a pair
  // and not by its first half.
  b.set_text(MIL::TO_ABBR, "JFA");
  data_file(FileId::MILEAGE).no_current_record();
  ACTION = 1;
  type("bos");
  keys({kEnter});
  type("jfa");
  keys({kEnter});
  EXPECT_TRUE(run(PAIR_FORM));
  EXPECT_EQ(data_file(FileId::MILEAGE).count(), 2);
}

TEST_F(PairForm, AChangeOntoAnotherRecordsKeyIsRefusedAndTheRecordStaysAsItWas) {
  RecordBuffer& b = record_buffer(FileId::MILEAGE);
  RecordFile& f = data_file(FileId::MILEAGE);
  for (const char* to : {"JFK", "LAX"}) {
    b.clear();
    b.set_text(MIL::FROM_ABBR, "BOS");
    b.set_text(MIL::TO_ABBR, to);
    ASSERT_EQ(f.add(), 0);
  }
  // The last record added is BOS-LAX; its pointer is kept to find it again after the form has
  // changed the buffer.
  const std::int32_t lax = f.pointer();
  ASSERT_EQ(f.get(lax), 0);
  ACTION = 2;
  // Enter passes over BOS, and three Dels empty LAX, so that typing JFK makes the record equal to
  // the other one.
  keys({kEnter, kDel, kDel, kDel});
  type("JFK");
  keys({kEnter});
  run(PAIR_FORM);
  expect_duplicate_key_shown();
  EXPECT_EQ(ACTION, 2);
  // Reading again replaces the typed JFK in the buffer with the file's contents, which must still
  // be LAX.
  ASSERT_EQ(f.get(lax), 0);
  EXPECT_EQ(b.trimmed(MIL::TO_ABBR), "LAX");
  EXPECT_EQ(f.count(), 2);
}

// --- a flight form that looks the airline up in the membership list (F2) ---

constexpr BrowseColumn kProgramColumns[] = {{.col = 3, .field = FFC::DESC}};
constexpr FieldRef kProgramKeys[] = {FFC::TYPE};
constexpr BrowseSpec kProgramList = {
    .file = FileId::FFCLUBS,
    .key = FFC::DESC_KEY,
    .layout = {.window = {.rows = 8, .cols = 30, .row = 10, .col = 40}},
    .page = {.row = 2, .col = 2, .entries = 5, .bar_width = 25},
    .columns = kProgramColumns,
    .hidden_keys = kProgramKeys,
};
void PROGRAM_LIST() {
  run_browse(kProgramList);
}

constexpr LookUpCopy kProgramCopies[] = {{.from = FFC::DESC, .to = LOG::AIRLINE}};
// The typed airline is looked for by the description key, and when a program is picked, its
// description is copied back into the airline field.
constexpr LookUp kProgramLookUp = {.form_field = LOG::AIRLINE,
                                   .key_field = FFC::DESC,
                                   .key = FFC::DESC_KEY,
                                   .browse = PROGRAM_LIST,
                                   .copies = kProgramCopies};
void look_up_airline(FormRun& form) {
  // F2 works for the whole form, but the list opens only while the cursor is in the first field,
  // the airline; elsewhere the key has no effect.
  if (form.current() == form.field_number(0)) look_up(form, kProgramLookUp);
}
// A computed field: the miles feed the doubled figure shown beside them.
bool show_double_miles(FormRun& form) {
  // Drawn straight onto the screen beside the miles and not stored in the flight record. The
  // function is hung on the field's check, so it runs when the miles are completed, and returning
  // true lets any value pass.
  zt::screen().show(4, 30, format_number(rec::number(LOG::MILES) * 2, "ZZ,ZZ0"));
  (void)form;
  return true;
}
constexpr FormField kFlightFields[] = {
    {.row = 3, .col = 10, .field = LOG::AIRLINE},
    {.row = 4, .col = 10, .field = LOG::MILES, .check = show_double_miles},
    {.row = 5, .col = 10, .field = LOG::FLIGHT},
};
constexpr FormKey kFlightKeys[] = {{.key = f(2), .handler = look_up_airline}};
constexpr FormSpec kFlightForm = {
    .file = FileId::LOG,
    .layout = {.window = kWindow},
    .message_row = 2,
    .message_col = 5,
    .fields = kFlightFields,
    .keys = kFlightKeys,
};
void FLIGHT_FORM() {
  run_form(kFlightForm);
}

class FlightForm : public FilesOnScreenTest {
 protected:
  // The form writes to the log while its look-up reads the memberships, so both files must be
  // open.
  FlightForm() : FilesOnScreenTest({FileId::LOG, FileId::FFCLUBS}) {}
  void SetUp() override {
    FilesOnScreenTest::SetUp();
    for (const char* name : {"Alpha Air", "Delta Wings", "Omega Jet"}) {
      RecordBuffer& b = record_buffer(FileId::FFCLUBS);
      b.clear();
      b.set_text(FFC::DESC, name);
      b.set_text(FFC::TYPE, "A");
      ASSERT_EQ(data_file(FileId::FFCLUBS).add(), 0);
    }
    // The log is prepared after the memberships are added, so each test starts with an empty
    // flight in add mode.
    record_buffer(FileId::LOG).clear();
    data_file(FileId::LOG).no_current_record();
    ACTION = 1;
  }
  std::string airline_shown() const { return trim(text(kTopLeft, 3, 10, 20)); }
};

TEST_F(FlightForm, APickedProgramFillsTheFieldAndActionIsPutBack) {
  type("Del");
  // "Del" is not a full name; the list opens on the first description from there on, Delta Wings,
  // and Down goes on to Omega Jet.
  keys({f(2), kDown, kEnter});
  run(FLIGHT_FORM);
  EXPECT_EQ(airline_shown(), "Omega Jet");  // the list opened on Delta Wings; Down picked Omega
  // The list uses ACTION for its own select mode, so the form's 1 must be restored or the flight
  // would no longer be an add.
  EXPECT_EQ(ACTION, 1);
}

TEST_F(FlightForm, NothingPickedLeavesTheFieldAsTyped) {
  type("Del");
  // Esc leaves the list without a pick, so no copy is made and the unfinished text stays.
  keys({f(2), kEsc});
  run(FLIGHT_FORM);
  EXPECT_EQ(airline_shown(), "Del");
  EXPECT_EQ(ACTION, 1);
}

TEST_F(FlightForm, AComputedValueIsShownWhenItsFeederCompletes) {
  keys({kEnter});
  type("1234");
  keys({kEnter});
  run(FLIGHT_FORM);
  // 1234 doubled is 2468, and the picture's six places leave one blank in front.
  EXPECT_EQ(text(kTopLeft, 4, 30, 6), " 2,468");
}

// --- city notes: a memo edited as eight lines of sixty ---

constexpr FormField kNoteFields[] = {
    {.row = 3, .col = 10, .field = USR::CITY},
    {.row = 4, .col = 2, .field = USR::NOTES, .kind = FormFieldKind::kText, .rows = 8, .cols = 50},
};
constexpr FormSpec kNoteForm = {
    .file = FileId::USR_CITY,
    .layout = {.window = kWindow},
    .message_row = 2,
    .message_col = 5,
    .fields = kNoteFields,
};
void NOTE_FORM() {
  run_form(kNoteForm);
}

class NoteForm : public FilesOnScreenTest {
 protected:
  NoteForm() : FilesOnScreenTest({FileId::USR_CITY}) {}
};

TEST_F(NoteForm, AMemoIsEditedLineByLineAndWrittenWithItsRecord) {
  record_buffer(FileId::USR_CITY).clear();
  data_file(FileId::USR_CITY).no_current_record();
  ACTION = 1;
  type("Boston");
  keys({kEnter});
  type("Harbour walk");
  // Inside the memo Enter goes to the next line, not to the next field; Ctrl-Enter below completes
  // the form from there.
  keys({kEnter});
  type("Fish market");
  keys({kCtrlEnter});
  EXPECT_TRUE(run(NOTE_FORM));
  EXPECT_EQ(ACTION, 0);
  // The buffer is cleared and the record read through the city key, so the memo compared below
  // comes from the files.
  record_buffer(FileId::USR_CITY).clear();
  data_file(FileId::USR_CITY).set_position(USR::CITY_KEY);
  ASSERT_EQ(data_file(FileId::USR_CITY).next(), 0);
  const std::string memo = record_buffer(FileId::USR_CITY).memo();
  EXPECT_EQ(memo.substr(0, 12), "Harbour walk");
  // The second line starts at 50, not right after the 12 characters of the first: a short line is
  // filled up to the full width.
  EXPECT_EQ(memo.substr(50, 11), "Fish market");
}

}  // namespace
}  // namespace zt::test
