// The record-file operations on real files in a temporary folder: key orders, positioning
// among equal keys, stepping across both ends, writes, the memo and key rebuild.
#include "services/records/record_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "data/layouts.h"
#include "services/time/day_number.h"
#include "support/temp_directory.h"

namespace zt {
namespace {

namespace err = record_error;

// Drives record files through their public calls and checks return codes, the buffer and the
// current record number. A test creates a file, fills its buffer, adds records, then positions on
// a key and steps with next or previous, which load the buffer again. The file objects come from
// data_file and outlive a test, so teardown closes them, and clear comes before new values so that
// no field of the last record is carried along. A call returns 0 on success; key values for a
// lookup are taken from the buffer, so they must be set before positioning.
class RecordFileTest : public ::testing::Test {
 protected:
  void TearDown() override { close_all_data_files(); }

  // Creation is checked with EXPECT because the fatal ASSERT macros return without a value and
  // cannot stand in a function that returns a reference.
  RecordFile& created(FileId id) {
    RecordFile& file = data_file(id);
    EXPECT_EQ(file.create(folder_.path()), 0) << file.error_text();
    return file;
  }

  // Reads the whole file in the key's order, one text of `field` per record.
  static std::vector<std::string> in_order(RecordFile& file, const KeyRef& key,
                                           const FieldRef& field, int direction = +1) {
    std::vector<std::string> seen;
    // Positioning starts the scan afresh, so the result does not depend on where earlier reads
    // left the file.
    file.set_position(key);
    while ((direction > 0 ? file.next() : file.previous()) == 0)
      seen.push_back(file.buffer().trimmed(field));
    // The loop stops on any error code; this makes sure it was the end of the file and not a
    // failed read that cut the list short.
    EXPECT_EQ(file.error_code(), err::kRecordNotAvailable);
    return seen;
  }

  // Destroyed with the fixture, after TearDown has closed the files that lie in it.
  TempDirectory folder_;
};

TEST_F(RecordFileTest, KeyOrderEdgeCases) {
  RecordFile& exp = created(FileId::EXPENSE);
  // A one-digit month is written with a leading blank, which sorts below '1'. So " 2/04/1995"
  // comes before "12/01/1994" although it is the later date.
  for (const char* week : {" 2/04/1995", " 1/07/1996", "12/01/1994", " 1/07/1995"}) {
    exp.clear();
    exp.buffer().set_text(EXP::WEEK_OF, week);
    ASSERT_EQ(exp.add(), 0);
  }
  // Date texts order as text: month first, then day, then year.
  EXPECT_EQ(in_order(exp, EXP::WEEK_KEY, EXP::WEEK_OF),
            (std::vector<std::string>{" 1/07/1995", " 1/07/1996", " 2/04/1995", "12/01/1994"}));

  RecordFile& city = created(FileId::CITY);
  for (const char* name : {"bos", "BOS", "Albany", "boston"}) {
    city.clear();
    // The type is the same in every record, which leaves the city name to decide the order under
    // TYPE_KEY as well.
    city.buffer().set_text(CIT::TYPE, "C ");
    city.buffer().set_text(CIT::CITY, name);
    ASSERT_EQ(city.add(), 0);
  }
  // Case-insensitive: 'bos' and 'BOS' are equal, kept in the order they were added.
  EXPECT_EQ(in_order(city, CIT::CITY_KEY, CIT::CITY),
            (std::vector<std::string>{"Albany", "bos", "BOS", "boston"}));
  // Case-sensitive: upper case first, the two spellings distinct neighbours.
  EXPECT_EQ(in_order(city, CIT::TYPE_KEY, CIT::CITY),
            (std::vector<std::string>{"Albany", "BOS", "bos", "boston"}));
  city.clear();
  city.buffer().set_text(CIT::TYPE, "C ");
  city.buffer().set_text(CIT::CITY, "BOSTON");
  // No record spells the name "BOSTON", so the case-sensitive key misses. The miss leaves the key
  // value in the buffer, and the next line looks up the same value through the other key and finds
  // "boston".
  ASSERT_EQ(city.get(CIT::TYPE_KEY), err::kRecordNotFound);
  ASSERT_EQ(city.get(CIT::CITY_KEY), 0);
  EXPECT_EQ(city.buffer().trimmed(CIT::CITY), "boston");

  // Accented names among their plain spellings: "malaga" finds the accented one, and "zzz"
  // comes after "Zurich" however it is written.
  RecordFile& mil = created(FileId::MILEAGE);
  // The bytes are code page 437: 0x81 is u with diaeresis, 0xA0 is a with acute. Each ranks as its
  // plain letter, so the second name falls between "Madrid" and "Male" and not behind all
  // unaccented ones.
  for (const char* name : {"Z\x81rich", "Male", "M\xA0laga", "Madrid"}) {
    mil.clear();
    mil.buffer().set_text(MIL::FROM_CITY, name);
    mil.buffer().set_text(MIL::FROM_ABBR, std::to_string(mil.count()));  // the unique key
    ASSERT_EQ(mil.add(), 0);
  }
  EXPECT_EQ(in_order(mil, MIL::CITY_KEY, MIL::FROM_CITY),
            (std::vector<std::string>{"Madrid", "M\xA0laga", "Male", "Z\x81rich"}));
  for (const auto& [typed, found] : {std::pair{"malaga", "M\xA0laga"}, {"zzz", ""}}) {
    mil.clear();
    mil.buffer().set_text(MIL::FROM_CITY, typed);
    // Positions by the value in the buffer without reading; the next call then delivers the first
    // record not below it. "zzz" lies above every stored name, so that read already meets the end.
    mil.set_position_at(MIL::CITY_KEY);
    if (*found)
      EXPECT_EQ(mil.next() == 0 ? mil.buffer().trimmed(MIL::FROM_CITY) : "", found) << typed;
    else
      EXPECT_EQ(mil.next(), err::kRecordNotAvailable) << typed;
  }

  RecordFile& ffc = created(FileId::FFCLUBS);
  RecordFile& log = created(FileId::LOG);
  for (double balance : {5.0, -3.0, 0.0, -20.0}) {
    log.clear();
    // One number serves as day offset and as label, so the MILES read back reveal the DATE order:
    // -20 is 14 June and comes first, 5 is 9 July and comes last. Signed numbers must sort by
    // value, not by their text.
    log.buffer().set_number(LOG::DATE, day_number(1995, 7, 4) + balance);
    log.buffer().set_number(LOG::MILES, balance);
    ASSERT_EQ(log.add(), 0);
  }
  EXPECT_EQ(in_order(log, LOG::DATE_KEY, LOG::MILES),
            (std::vector<std::string>{"-20", "-3", "0", "5"}));
  (void)ffc;

  RecordFile& tsk = created(FileId::TSKFILE);
  for (double hours : {1.5, -0.25, 0.0}) {
    tsk.clear();
    tsk.buffer().set_number(TSK::EST_TIME, hours);
    ASSERT_EQ(tsk.add(), 0);
  }
  // A blank DONE is lowest; then numbers by value, negative first.
  tsk.clear();
  // This record has zero hours like an earlier one, yet it is the last "0.00" in the expected
  // list, because DONE is compared before EST_TIME.
  tsk.buffer().set_text(TSK::DONE, "Y");
  ASSERT_EQ(tsk.add(), 0);
  EXPECT_EQ(in_order(tsk, TSK::STATUS_KEY, TSK::EST_TIME),
            (std::vector<std::string>{"-0.25", "0.00", "1.50", "0.00"}));
}

TEST_F(RecordFileTest, UniqueKeyRefusesEqualPairInAnyCase) {
  RecordFile& mil = created(FileId::MILEAGE);
  // Fills a complete record and hands back the code of add, so each call below is one attempt to
  // store a pair. The destination city is fixed, since only the two abbreviations are to decide
  // about a clash.
  auto pair = [&](const char* from_city, const char* from, const char* to) {
    mil.clear();
    mil.buffer().set_text(MIL::FROM_CITY, from_city);
    mil.buffer().set_text(MIL::TO_CITY, "New York");
    mil.buffer().set_text(MIL::FROM_ABBR, from);
    mil.buffer().set_text(MIL::TO_ABBR, to);
    return mil.add();
  };
  ASSERT_EQ(pair("Boston", "BOS", "JFK"), 0);
  EXPECT_EQ(pair("Boston", "bos", "jfk"), err::kDuplicateKey);
  EXPECT_EQ(mil.error_text(), "CREATES DUPLICATE KEY");
  EXPECT_EQ(pair("Boston", "BOS", "LGA"), 0) << "same city pair, other abbreviations";
  // Three attempts, one refused: the refused record must leave nothing behind in the count.
  EXPECT_EQ(mil.count(), 2);
  // A put that moves a record onto an existing pair is refused the same way.
  ASSERT_EQ(mil.get(mil.pointer()), 0);
  // The current record is BOS-LGA, the last one added. "Jfk" would make it equal to BOS-JFK, as
  // the key ignores case.
  mil.buffer().set_text(MIL::TO_ABBR, "Jfk");
  EXPECT_EQ(mil.put(), err::kDuplicateKey);
  mil.buffer().set_text(MIL::TO_ABBR, "EWR");
  // The refused put has kept the record current, so a corrected value can be written without
  // reading it again.
  EXPECT_EQ(mil.put(), 0);

  // A batch with one clash in it adds nothing at all.
  int n = 0;
  // add_all calls the function for one record after another and stores the buffer while it returns
  // true. Here X0-YYY and X1-YYY fit and the third, bos-jfk, clashes with a stored pair. The count
  // of 2 below shows that the first two were taken back as well.
  EXPECT_EQ(mil.add_all([&](RecordBuffer& b) {
    if (n == 3) return false;
    b.clear();
    b.set_text(MIL::FROM_ABBR, n == 2 ? "bos" : "X" + std::to_string(n));
    b.set_text(MIL::TO_ABBR, n == 2 ? "jfk" : "YYY");
    ++n;
    return true;
  }),
            err::kDuplicateKey);
  EXPECT_EQ(mil.count(), 2);
  n = 0;
  // The fourth call fills the buffer and then returns false, and that last fill is not stored: 2
  // records before plus X0, X1 and X2 make 5.
  EXPECT_EQ(mil.add_all([&](RecordBuffer& b) {
    b.clear();
    b.set_text(MIL::FROM_ABBR, "X" + std::to_string(n));
    return n++ < 3;
  }),
            0);
  EXPECT_EQ(mil.count(), 5);
}

// A batch into a file without records gets its keys once all are in: the keys work as if
// kept record by record, a clash among the batch still adds none, and the file opens clean.
TEST_F(RecordFileTest, ABatchIntoAnEmptyFileBuildsItsKeysAfterwards) {
  RecordFile& mil = created(FileId::MILEAGE);
  const char* const clashing[][2] = {{"BOS", "JFK"}, {"ORD", "LAX"}, {"bos", "jfk"}};
  std::size_t n = 0;
  EXPECT_EQ(mil.add_all([&](RecordBuffer& b) {
    if (n == std::size(clashing)) return false;
    b.clear();
    b.set_text(MIL::FROM_ABBR, clashing[n][0]);
    b.set_text(MIL::TO_ABBR, clashing[n++][1]);
    return true;
  }),
            err::kDuplicateKey);
  EXPECT_EQ(mil.count(), 0);
  n = 0;
  EXPECT_EQ(mil.add_all([&](RecordBuffer& b) {
    if (n == 2) return false;
    b.clear();
    b.set_text(MIL::FROM_ABBR, clashing[1 - n][0]);
    b.set_text(MIL::TO_ABBR, clashing[1 - n++][1]);
    return true;
  }),
            0);
  EXPECT_EQ(in_order(mil, MIL::ABBR_KEY, MIL::FROM_ABBR), (std::vector<std::string>{"BOS", "ORD"}));
  mil.close();
  EXPECT_EQ(mil.open(folder_.path()), 0) << "no rebuild asked for";
  EXPECT_EQ(mil.count(), 2);
}

// A supplier that calls its batch off part-way leaves the file as it was, empty or not.
TEST_F(RecordFileTest, ABatchCalledOffAddsNothing) {
  RecordFile& pho = created(FileId::PHONE);
  for (const bool empty : {true, false}) {
    if (!empty) {
      pho.clear();
      pho.buffer().set_text(PHO::NAME, "Kept");
      ASSERT_EQ(pho.add(), 0);
    }
    int n = 0;
    EXPECT_EQ(pho.add_all([&](RecordBuffer& b) {
      if (n == 3) return RecordFile::Supply::kCallOff;
      b.clear();
      b.set_text(PHO::NAME, "New " + std::to_string(n++));
      return RecordFile::Supply::kRecord;
    }),
              err::kInterrupted);
    EXPECT_EQ(in_order(pho, PHO::NAME_KEY, PHO::NAME),
              empty ? std::vector<std::string>{} : std::vector<std::string>{"Kept"});
  }
  pho.close();
  EXPECT_EQ(pho.open(folder_.path()), 0);
}

// The duplicate check of an import: a record like the buffer's in every field (but those left
// out) among the records noted, never among those added after the note.
TEST_F(RecordFileTest, FindsARecordLikeTheBufferAmongThoseNoted) {
  RecordFile& exp = created(FileId::EXPENSE);
  const auto week = [](RecordBuffer& b, const char* of, std::int64_t lunch, std::int64_t total) {
    b.clear();
    b.set_text(EXP::WEEK_OF, of);
    b.set_scaled(EXP::LUNCH_1, lunch);
    b.set_scaled(EXP::TOTAL, total);
  };
  week(exp.buffer(), " 1/07/1996", 1250, 1250);
  ASSERT_EQ(exp.add(), 0);
  EXPECT_EQ(exp.find_same(), err::kRecordNotFound) << "nothing noted yet";
  const FieldRef total[] = {EXP::TOTAL};
  ASSERT_EQ(exp.note_present_records(total), 0);
  week(exp.buffer(), " 1/14/1996", 500, 500);
  ASSERT_EQ(exp.add(), 0);
  const struct {
    const char* of;
    std::int64_t lunch, total;
    int expected;
  } cases[] = {
      {" 1/07/1996", 1250, 1250, 0},
      {" 1/07/1996", 1250, 0, 0},  // the total is left out
      {" 1/07/1996", 1251, 1251, err::kRecordNotFound},
      {" 1/07/1997", 1250, 1250, err::kRecordNotFound},
      {" 1/14/1996", 500, 500, err::kRecordNotFound},  // added after the note
  };
  for (const auto& c : cases) {
    week(exp.buffer(), c.of, c.lunch, c.total);
    const std::int32_t current = exp.pointer();
    EXPECT_EQ(exp.find_same(), c.expected) << c.of << " " << c.lunch;
    EXPECT_EQ(exp.buffer().scaled(EXP::LUNCH_1), c.lunch) << "the buffer stays";
    EXPECT_EQ(exp.pointer(), current);
  }
}

// A file made for records that then did not go in is taken away again; one with records stays.
TEST_F(RecordFileTest, RemoveIfEmptyTakesAwayOnlyAFileWithoutRecords) {
  RecordFile& pho = created(FileId::PHONE);
  EXPECT_EQ(pho.remove_if_empty(), 0);
  EXPECT_FALSE(pho.is_open());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "PHONE.DAT"));
  created(FileId::PHONE);
  pho.clear();
  pho.buffer().set_text(PHO::NAME, "Kept");
  ASSERT_EQ(pho.add(), 0);
  EXPECT_EQ(pho.remove_if_empty(), 0);
  EXPECT_FALSE(pho.is_open());
  ASSERT_EQ(pho.open(folder_.path()), 0);
  EXPECT_EQ(pho.count(), 1);
}

// The probe a form asks before it writes: is the buffer's key value held by a record other
// than the one being edited? It answers without moving the file or touching the buffer.
TEST_F(RecordFileTest, ProbeForAnotherRecordWithTheKeyValue) {
  RecordFile& mil = created(FileId::MILEAGE);
  std::vector<std::int32_t> numbers;
  for (const auto& [from, to] : {std::pair{"BOS", "JFK"}, {"JFK", "BOS"}, {"ORD", "LAX"}}) {
    mil.clear();
    mil.buffer().set_text(MIL::FROM_ABBR, from);
    mil.buffer().set_text(MIL::TO_ABBR, to);
    ASSERT_EQ(mil.add(), 0);
    // After an add the pointer is the number of the new record; it is kept here to name the record
    // being edited in the cases.
    numbers.push_back(mil.pointer());
  }
  struct Case {
    const char* from;
    const char* to;
    int other_than;  // index into numbers, -1: none
    int expected;
  };
  const Case cases[] = {
      {"BOS", "JFK", -1, 0},                     // an add of a pair that is there
      {"bos", "jfk", -1, 0},                     // in any case
      {"BOS", "JFK", 0, err::kRecordNotFound},   // the record's own pair in a change
      {"BOS", "JFK", 2, 0},                      // another record changed onto it
      {"JFK", "BOS", 0, 0},                      // the reversed pair is the second record's
      {"BOS", "LAX", -1, err::kRecordNotFound},  // a pair nobody has
      {"BO", "SJFK", -1, err::kRecordNotFound},  // the same letters split otherwise
  };
  // The file stands between the first and second record, the buffer holds a record of its own.
  mil.set_position(MIL::ABBR_KEY);
  ASSERT_EQ(mil.next(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to + " other than " + std::to_string(c.other_than));
    mil.clear();
    mil.buffer().set_text(MIL::FROM_ABBR, c.from);
    mil.buffer().set_text(MIL::TO_ABBR, c.to);
    // A field outside the key gets a value too, so the byte comparison below would notice a probe
    // that loaded the found record into the buffer.
    mil.buffer().set_text(MIL::FROM_CITY, "Typed");
    const auto before = mil.buffer().snapshot();
    const std::int32_t current = mil.pointer();
    // Record number 0 excludes no record, as for an add, where the record has no number yet. With
    // a real number, only a match in a different record counts.
    EXPECT_EQ(mil.find_other_with_key(MIL::ABBR_KEY, c.other_than < 0 ? 0 : numbers[c.other_than]),
              c.expected);
    EXPECT_EQ(mil.buffer().snapshot().bytes, before.bytes);
    EXPECT_EQ(mil.pointer(), current);
  }
  // In key order the pairs are BOS-JFK, JFK-BOS, ORD-LAX. The first was read before the probes, so
  // the second must follow now, whatever keys were looked up in between.
  ASSERT_EQ(mil.next(), 0);
  EXPECT_EQ(mil.pointer(), numbers[1]) << "the scan goes on where it stood";

  // A key with duplicates: one of three equal names is never alone.
  RecordFile& pho = created(FileId::PHONE);
  // Holds the numbers of all three records, Adams at index 0 and the two Bakers at 1 and 2.
  std::vector<std::int32_t> bakers;
  for (const char* name : {"Adams", "Baker", "Baker"}) {
    pho.clear();
    pho.buffer().set_text(PHO::NAME, name);
    ASSERT_EQ(pho.add(), 0);
    bakers.push_back(pho.pointer());
  }
  pho.clear();
  pho.buffer().set_text(PHO::NAME, "adams");
  // The only match is the excluded record itself, so the answer is not found; with 0 in the next
  // line the same record counts as a match.
  EXPECT_EQ(pho.find_other_with_key(PHO::NAME_KEY, bakers[0]), err::kRecordNotFound);
  EXPECT_EQ(pho.find_other_with_key(PHO::NAME_KEY, 0), 0);
  pho.buffer().set_text(PHO::NAME, "Baker");
  EXPECT_EQ(pho.find_other_with_key(PHO::NAME_KEY, bakers[1]), 0);
}

class PhoneBookFile : public RecordFileTest {
 protected:
  void SetUp() override {
    RecordFile& pho = created(FileId::PHONE);
    for (const char* name : {"Adams", "Baker", "Baker", "Baker", "Clark"}) {
      pho.clear();
      pho.buffer().set_text(PHO::NAME, name);
      // The note numbers the records 1 to 5 in the order added, which tells the three Bakers apart
      // when they are read back. The record with note n has its number in numbers_[n - 1].
      pho.buffer().set_text(PHO::NOTE, std::to_string(pho.count() + 1));
      ASSERT_EQ(pho.add(), 0);
      numbers_.push_back(pho.pointer());
    }
  }
  RecordFile& pho() { return data_file(FileId::PHONE); }
  std::string note() { return pho().buffer().trimmed(PHO::NOTE); }
  void position_at(const char* name, std::int32_t record_number) {
    pho().clear();
    pho().buffer().set_text(PHO::NAME, name);
    // Record number 0 means that the name alone sets the position; otherwise the number picks one
    // record among those with an equal name.
    if (record_number)
      pho().set_position_at(PHO::NAME_KEY, record_number);
    else
      pho().set_position_at(PHO::NAME_KEY);
  }
  std::vector<std::int32_t> numbers_;
};

TEST_F(PhoneBookFile, PositionAmongEqualKeysByRecordNumber) {
  struct Case {
    const char* name;
    int record;  // index into numbers_, -1: no record number
    int direction;
    const char* expected;  // note of the record read, "" for none
  };
  // Without a number the place is before the equal keys going forward and behind them going
  // backward, so "Baker" gives note 2 or note 4. With a number that record itself comes first in
  // both directions: index 3 is note 4 either way. A value between keys, such as "Bak", gives its
  // neighbour, 2 forward and 1 backward.
  const Case cases[] = {
      {"Baker", -1, +1, "2"}, {"Baker", -1, -1, "4"}, {"Baker", 3, +1, "4"}, {"Baker", 3, -1, "4"},
      {"Baker", 2, +1, "3"},  {"Bak", -1, +1, "2"},   {"Bak", -1, -1, "1"},  {"Zed", -1, +1, ""},
      {"Zed", -1, -1, "5"},   {"A", -1, -1, ""},
  };
  for (const Case& c : cases) {
    position_at(c.name, c.record < 0 ? 0 : numbers_[c.record]);
    const int rc = c.direction > 0 ? pho().next() : pho().previous();
    if (*c.expected == '\0') {
      EXPECT_EQ(rc, err::kRecordNotAvailable) << c.name;
    } else {
      ASSERT_EQ(rc, 0) << c.name;
      EXPECT_EQ(note(), c.expected) << c.name << " record " << c.record << " dir " << c.direction;
    }
  }
}

TEST_F(PhoneBookFile, StepsAcrossBothEndsWithEofAndBof) {
  pho().set_to_start(PHO::NAME_KEY);
  EXPECT_FALSE(pho().eof());
  std::string seen;
  // eof turns true once the last record has been read, not after a failed read. That is why the
  // loop can demand success from each next and still end.
  while (!pho().eof()) {
    ASSERT_EQ(pho().next(), 0);
    seen += note();
  }
  EXPECT_EQ(seen, "12345");
  EXPECT_EQ(pho().next(), err::kRecordNotAvailable);
  EXPECT_EQ(note(), "5") << "a read past the end leaves the buffer";
  // Back from the end: the record before the last one read.
  ASSERT_EQ(pho().previous(), 0);
  EXPECT_EQ(note(), "4");
  seen.clear();
  // The same holds for bof: it turns true with the read of the first record, so the notes gathered
  // from here are 3, 2, 1.
  while (!pho().bof()) {
    ASSERT_EQ(pho().previous(), 0);
    seen += note();
  }
  EXPECT_EQ(seen, "321");
  pho().set_to_end(PHO::NAME_KEY);
  ASSERT_EQ(pho().previous(), 0);
  EXPECT_EQ(note(), "5");
}

TEST_F(PhoneBookFile, SkipBackOneRereadsTheRecord) {
  position_at("Baker", 0);
  ASSERT_EQ(pho().next(), 0);
  ASSERT_EQ(pho().next(), 0);
  EXPECT_EQ(note(), "3");
  // Takes back one step in the direction last read, so that the next read that way delivers the
  // same record again: 3 after a next here, 2 after a previous below. It saves repositioning when
  // a loop has read one record too far.
  pho().skip_back_one();
  ASSERT_EQ(pho().next(), 0);
  EXPECT_EQ(note(), "3");
  ASSERT_EQ(pho().previous(), 0);
  EXPECT_EQ(note(), "2");
  pho().skip_back_one();
  ASSERT_EQ(pho().previous(), 0);
  EXPECT_EQ(note(), "2");
}

TEST_F(PhoneBookFile, AScanOfSomeFieldsFillsOnlyThose) {
  constexpr FieldRef kName[] = {PHO::NAME};
  constexpr FieldRef kNameAndASetting[] = {PHO::NAME, SPC::PRINTER};
  // Has the file and name of a real field but a width of 10 where the layout's field has 30, so it
  // matches no field of the layout. The scan then reads whole records.
  constexpr FieldRef kPartOfTheName[] = {text_field(FileId::PHONE, "PHO:NAME", 0, 10)};
  struct Case {
    const char* what;
    std::span<const FieldRef> fields;
    bool whole;
  };
  const Case cases[] = {
      {"one field", kName, false},
      {"another file's field is left out", kNameAndASetting, false},
      {"not a field of the layout", kPartOfTheName, true},
      {"none listed", {}, true},
  };
  for (const Case& c : cases) {
    pho().set_to_start(PHO::NAME_KEY);
    // Comes after the positioning, because positioning goes back to whole records and would drop
    // the list.
    pho().scan_fields(c.fields);
    // A marker in a field that is not listed: it survives a partial read and gives way to the
    // stored note "1" when the whole record is read.
    pho().buffer().set_text(PHO::NOTE, "kept");
    ASSERT_EQ(pho().next(), 0) << c.what;
    EXPECT_EQ(pho().buffer().trimmed(PHO::NAME), "Adams") << c.what;
    EXPECT_EQ(note(), c.whole ? "1" : "kept") << c.what;
  }
}

TEST_F(PhoneBookFile, AScanGoesOnWhereItStoodWhateverItFillsAndPositioningReadsWholeRecords) {
  constexpr FieldRef kName[] = {PHO::NAME};
  pho().set_to_start(PHO::NAME_KEY);
  pho().scan_fields(kName);
  pho().buffer().set_text(PHO::NOTE, "kept");
  ASSERT_EQ(pho().next(), 0);
  ASSERT_EQ(pho().next(), 0);
  EXPECT_EQ(note(), "kept");
  // An empty list switches back to whole records in the middle of a scan. The place is kept: two
  // records have been read, so the third follows, now with its note.
  pho().scan_fields({});
  ASSERT_EQ(pho().next(), 0);
  EXPECT_EQ(note(), "3");
  pho().scan_fields(kName);
  ASSERT_EQ(pho().previous(), 0);
  // The pointer shows the step back to the second record, while the note is still that of the
  // third. After a partial read the buffer can mix two records, so fields outside the list must
  // not be used.
  EXPECT_EQ(pho().pointer(), numbers_[1]);
  EXPECT_EQ(note(), "3") << "the part read again, the rest left";
  ASSERT_EQ(pho().get(numbers_[4]), 0);
  EXPECT_EQ(note(), "5") << "a read by number is whole";
  position_at("Baker", 0);
  ASSERT_EQ(pho().next(), 0);
  // The list was still set when the position was taken; the note arrives because a new position
  // reads whole records.
  EXPECT_EQ(note(), "2") << "positioned again";
}

TEST_F(PhoneBookFile, DeleteOfTheCurrentRecordKeepsThePlace) {
  position_at("Baker", 0);
  ASSERT_EQ(pho().next(), 0);
  ASSERT_EQ(pho().next(), 0);
  const std::int32_t deleted = pho().pointer();
  ASSERT_EQ(pho().remove(), 0);
  // After the delete there is no current record, so a second remove is refused and cannot hit a
  // neighbour. The buffer position still lies between notes 2 and 4, which the next two reads
  // show.
  EXPECT_EQ(pho().pointer(), 0);
  EXPECT_EQ(pho().remove(), err::kRecordNotAvailable);
  ASSERT_EQ(pho().next(), 0);
  EXPECT_EQ(note(), "4");
  ASSERT_EQ(pho().previous(), 0);
  EXPECT_EQ(note(), "2");
  EXPECT_EQ(pho().get(deleted), err::kRecordNotFound);
  EXPECT_EQ(pho().error_text(), "RECORD NOT FOUND");
  EXPECT_EQ(pho().count(), 4);
  // Record numbers are never given twice, not even the highest one after its delete.
  ASSERT_EQ(pho().get(numbers_.back()), 0);
  ASSERT_EQ(pho().remove(), 0);
  // The buffer still holds values from before the delete, and the name key allows duplicates, so
  // they can be added again. The record gets a new number above the deleted one.
  ASSERT_EQ(pho().add(), 0);
  EXPECT_GT(pho().pointer(), numbers_.back());
  pho().close();
  ASSERT_EQ(pho().open(folder_.path()), 0);
  ASSERT_EQ(pho().add(), 0);
  // Numbering goes on after the file is closed and opened again: if the highest number was 5, the
  // add before the close gave at least 6 and this one gives at least 7.
  EXPECT_GT(pho().pointer(), numbers_.back() + 1);
}

TEST_F(PhoneBookFile, PutMovesTheKeyAndGetReadsByKeyAndNumber) {
  ASSERT_EQ(pho().get(numbers_[0]), 0);
  pho().buffer().set_text(PHO::NAME, "Young");
  ASSERT_EQ(pho().put(), 0);
  // With its name changed to "Young" the first record moves behind Clark in the key, so note 1
  // comes last; the put keeps the index in step with the record.
  EXPECT_EQ(in_order(pho(), PHO::NAME_KEY, PHO::NOTE),
            (std::vector<std::string>{"2", "3", "4", "5", "1"}));
  pho().clear();
  pho().buffer().set_text(PHO::NAME, "baker");
  ASSERT_EQ(pho().get(PHO::NAME_KEY), 0);
  EXPECT_EQ(note(), "2") << "the first of equal keys";
  // Reading number 0 is no error but leaves no current record, so the put that follows has nothing
  // to write to.
  EXPECT_EQ(pho().get(0), 0);
  EXPECT_EQ(pho().pointer(), 0);
  EXPECT_EQ(pho().put(), err::kRecordNotAvailable);
}

// Text comes back byte for byte whether it is stored as it is (ASCII) or converted, with the
// first converted byte anywhere in a text of any length: the read looks at eight bytes at a
// time and then at what is left in smaller steps.
TEST_F(RecordFileTest, TextFieldsReadBackEveryByteAtEveryPlace) {
  std::vector<std::string> notes;
  std::string every_byte;
  // Zero is left out; the 255 other byte values are cut into pieces as wide as the note field.
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  for (std::size_t at = 0; at < every_byte.size(); at += PHO::NOTE.width)
    notes.push_back(every_byte.substr(at, PHO::NOTE.width));
  const std::string plain = "Plain text, twenty-four..";
  // Two bytes stored (C cedilla) and three (the house).
  for (const char odd : {'\x80', '\x7F'}) {
    // Lengths 1 to 24 cover up to three full steps of eight bytes with every possible remainder,
    // and the odd byte visits each place: 300 texts for each of the two bytes.
    for (std::size_t length = 1; length <= 24; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string note = plain.substr(0, length);
        note[at] = odd;
        notes.push_back(note);
      }
    }
  }
  notes.push_back(std::string(PHO::NOTE.width, 'x'));  // the whole width
  notes.push_back("");

  RecordFile& pho = created(FileId::PHONE);
  std::size_t added = 0;
  ASSERT_EQ(pho.add_all([&](RecordBuffer& b) {
    if (added == notes.size()) return false;
    b.clear();
    // Counting from 1000 keeps the names at four digits, so their order as text is the order in
    // notes and the scan can compare by index.
    b.set_text(PHO::NAME, std::to_string(1000 + added));
    b.set_text(PHO::NOTE, notes[added++]);
    return true;
  }),
            0);
  const auto padded = [](std::string note) {
    note.resize(PHO::NOTE.width, ' ');
    return note;
  };
  pho.set_to_start(PHO::NAME_KEY);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    ASSERT_EQ(pho.next(), 0);
    EXPECT_EQ(pho.buffer().text(PHO::NOTE), padded(notes[i])) << "next, case " << i;
    const std::int32_t number = pho.pointer();
    // The read by number happens inside the scan and must not move it, since the next turn goes on
    // with next.
    ASSERT_EQ(pho.get(number), 0);
    EXPECT_EQ(pho.buffer().text(PHO::NOTE), padded(notes[i])) << "by number, case " << i;
  }
}

// Another SQLite tool may store text in bytes that are not UTF-8 (Latin-1 "caf\xE9"): each
// such byte reads back as "?", wherever the text's length puts it.
TEST_F(RecordFileTest, TextStoredByAnotherToolInBytesThatAreNotUtf8) {
  // The last literal is split after the escape because a hex escape takes in all hex digits that
  // follow, so the digits would become part of it.
  const std::pair<std::string, std::string> cases[] = {
      // stored              read back
      {"\xE9", "?"},
      {"caf\xE9", "caf?"},
      {"1234567\xE9", "1234567?"},
      {"123456789\xE9", "123456789?"},
      {"1234567890\xE9", "1234567890?"},
      {"12345678901\xE9", "12345678901?"},
      {"12345678901234\xE9", "12345678901234?"},
      {"\xE9"
       "1234567890123456",
       "?1234567890123456"},
  };
  RecordFile& pho = created(FileId::PHONE);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    pho.clear();
    pho.buffer().set_text(PHO::NAME, std::to_string(i));
    ASSERT_EQ(pho.add(), 0);
  }
  // Closed before another connection writes to the file and opened again afterwards, so the texts
  // are read from what that connection stored.
  pho.close();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.path() / "PHONE.DAT").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET NOTE = ?1 WHERE recno = ?2", -1, &update,
                                 nullptr),
              SQLITE_OK);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const std::string& stored = cases[i].first;
      // SQLITE_STATIC makes SQLite use the bytes in place without a copy; cases outlives each
      // step. The length is passed, so no terminator is needed.
      sqlite3_bind_text(update, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
      // Record numbers in a new file start at 1, hence i + 1 for case i.
      sqlite3_bind_int64(update, 2, static_cast<sqlite3_int64>(i + 1));
      EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
      // A statement that has been stepped must be reset before it takes new bindings. It is
      // finalized before the close, which would otherwise report the connection as busy.
      sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
  }
  ASSERT_EQ(pho.open(folder_.path()), 0) << pho.error_text();
  pho.set_to_start(PHO::NAME_KEY);
  for (const auto& [stored, read_back] : cases) {
    ASSERT_EQ(pho.next(), 0);
    EXPECT_EQ(pho.buffer().trimmed(PHO::NOTE), read_back);
  }
}

TEST_F(RecordFileTest, MemoTravelsWithItsRecord) {
  RecordFile& usr = created(FileId::USR_CITY);
  usr.clear();
  usr.buffer().set_text(USR::CITY, "Boston");
  usr.buffer().set_text(USR::NOTE_LINE[0], "Chowder at the harbour");
  usr.buffer().set_text(USR::NOTE_LINE[7], "last line \x82t\x82");  // code page 437 e-acute
  ASSERT_EQ(usr.add(), 0);
  // Kept for comparison, since the clear below blanks the memo together with the fields.
  const std::string memo = usr.buffer().memo();
  usr.clear();
  usr.buffer().set_text(USR::CITY, "Albany");
  ASSERT_EQ(usr.add(), 0);
  EXPECT_EQ(usr.buffer().memo(), std::string(480, ' ')) << "a blank memo";

  usr.close();
  ASSERT_EQ(usr.open(folder_.path()), 0);
  // In city order Albany is read before Boston. Its blank memo and then Boston's text show that
  // each read replaces the memo of the record before.
  usr.set_position(USR::CITY_KEY);
  ASSERT_EQ(usr.next(), 0);
  EXPECT_EQ(usr.buffer().memo(), std::string(480, ' '));
  ASSERT_EQ(usr.next(), 0);
  EXPECT_EQ(usr.buffer().memo(), memo);
  const std::int32_t boston = usr.pointer();
  ASSERT_EQ(usr.rebuild_keys(), 0) << "the memo file is left as it is";
  ASSERT_EQ(usr.get(boston), 0);
  EXPECT_EQ(usr.buffer().memo(), memo);
  ASSERT_EQ(usr.remove(), 0);
  EXPECT_EQ(usr.count(), 1);
}

TEST_F(RecordFileTest, SettingsRecordIsRecordNumberOne) {
  RecordFile& spc = created(FileId::SPECFILE);
  // A new file has no settings record; the first add creates it and gets number 1.
  EXPECT_EQ(spc.get(SPC::kSettingsRecord), err::kRecordNotFound);
  spc.clear();
  spc.buffer().set_text(SPC::PRINTER, "LPT1");
  spc.buffer().set_text(SPC::HIST_DATE, format_date(day_number(1995, 7, 4), DateForm::kLongYear));
  ASSERT_EQ(spc.add(), 0);
  EXPECT_EQ(spc.pointer(), SPC::kSettingsRecord);
  spc.clear();
  ASSERT_EQ(spc.get(SPC::kSettingsRecord), 0);
  EXPECT_EQ(spc.buffer().text(SPC::HIST_DATE), " 7/04/1995");
  // Steps by record number, without a key; this layout has none.
  spc.set_record_order();
  ASSERT_EQ(spc.next(), 0);
  EXPECT_EQ(spc.buffer().text(SPC::PRINTER), "LPT1");
  EXPECT_TRUE(spc.eof());
}

TEST_F(RecordFileTest, AScanReadsTheMemoOnlyWhenAskedFor) {
  RecordFile& usr = created(FileId::USR_CITY);
  usr.clear();
  usr.buffer().set_text(USR::CITY, "Boston");
  usr.buffer().set_text(USR::NOTE_LINE[2], "Chowder");
  ASSERT_EQ(usr.add(), 0);
  constexpr FieldRef kCity[] = {USR::CITY};
  constexpr FieldRef kALine[] = {USR::NOTE_LINE[5]};
  for (const auto& [fields, city, line] :
       {std::tuple{std::span<const FieldRef>(kCity), "Boston", ""},
        std::tuple{std::span<const FieldRef>(kALine), "", "Chowder"}}) {
    // Blanks the buffer first, so a field that the scan does not fill shows as empty and not as a
    // leftover of the last turn.
    usr.clear();
    usr.set_to_start(USR::CITY_KEY);
    usr.scan_fields(fields);
    ASSERT_EQ(usr.next(), 0);
    EXPECT_EQ(usr.buffer().trimmed(USR::CITY), city);
    EXPECT_EQ(usr.buffer().trimmed(USR::NOTE_LINE[2]), line);
  }
}

TEST_F(RecordFileTest, RebuildKeepsRecordsAndNumbers) {
  RecordFile& x = created(FileId::X_REF);
  for (const char* partner : {"Hertz", "Avis", "Marriott"}) {
    x.clear();
    x.buffer().set_text(X_R::AIRLINE, "Delta");
    x.buffer().set_text(X_R::PARTNER, partner);
    ASSERT_EQ(x.add(), 0);
  }
  ASSERT_EQ(x.rebuild_keys(), 0) << x.error_text();
  EXPECT_TRUE(x.is_open());
  EXPECT_EQ(in_order(x, X_R::PART_KEY, X_R::PARTNER),
            (std::vector<std::string>{"Avis", "Hertz", "Marriott"}));
  // Avis is first in the partner key but was added second, so number 2 shows that the rebuild did
  // not renumber by key.
  ASSERT_EQ(x.get(2), 0);
  EXPECT_EQ(x.buffer().trimmed(X_R::PARTNER), "Avis");
  ASSERT_EQ(x.add(), 0);
  // Three records had numbers 1 to 3, so the numbering goes on at 4 after the rebuild.
  EXPECT_EQ(x.pointer(), 4);
}

TEST(RecordErrors, TextsOfTheTable) {
  struct Case {
    int code;
    std::string_view text;
  };
  const Case cases[] = {
      {0, ""},
      {1, "INVALID FUNCTION NUMBER"},
      {2, "FILE NOT FOUND"},
      {5, "ACCESS DENIED"},
      {16, "CAN'T DELETE CURRENT DIRECTORY"},
      {26, "FLOATING POINT EXCEPTION ERROR"},
      {32, "FILE IS ALREADY LOCKED"},
      {35, "RECORD NOT FOUND"},
      {36, "INVALID DATA FILE"},
      {40, "CREATES DUPLICATE KEY"},
      {46, "KEY FILE MUST BE REBUILT"},
      {67, "FILE OPENED READ-ONLY"},
      {72, "RUN TIME HALT"},
      {73, "MEMO FILE NOT FOUND"},
      {74, "UNKNOWN ERROR"},
      {1000, "UNKNOWN ERROR"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_error_text(c.code), c.text) << c.code;
  // The cases above check chosen texts only; this makes sure that no code from 1 to 73 has an
  // empty one. Codes beyond, such as 74 and 1000, share one text, and 0 means no error.
  for (int code = 1; code <= 73; ++code) EXPECT_FALSE(record_error_text(code).empty()) << code;
}

}  // namespace
}  // namespace zt
