// The headless console: key script against the fake clock, snapshots, golden screens.
#include "services/terminal/headless_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "services/terminal/keys.h"
#include "support/golden.h"

namespace zt {
namespace {

// Checks that a scripted console plays its keys and pauses back on a fake clock, and that its
// screen reads back as text, attributes and golden files. Tests queue input with keys(), type()
// and pause(), then take it with read_key() or look with peek_key(). Console and test share one
// clock, counted in hundredths of a second, so the checks on time_of_day() show what a call cost.
// The screen tests present sample_screen() and compare the snapshots with it.
class HeadlessConsoleTest : public ::testing::Test {
 protected:
  // Declared before the console, whose initializer takes it: members are built in this order.
  FakeClock clock{100, 1};
  HeadlessConsole console{clock, KeyDelivery::kOneAtATime};
};

// Peeking at a ready key is free and taking one costs a hundredth, so four reads move the clock
// from 1 to 5. Past the script an untimed read throws, since no key could end it.
TEST_F(HeadlessConsoleTest, DeliversKeysInOrderOneHundredthApart) {
  console.keys({key::kDown, key::kCtrlEnter});
  console.type("S\x81");  // code page 437 u-umlaut
  EXPECT_EQ(console.peek_key(), key::kDown);
  EXPECT_EQ(clock.time_of_day(), 1);
  EXPECT_EQ(console.read_key(), key::kDown);
  EXPECT_EQ(console.read_key(), key::kCtrlEnter);
  EXPECT_EQ(console.read_key(50), 'S');
  EXPECT_EQ(console.read_key(), 0x81);
  EXPECT_EQ(clock.time_of_day(), 5);
  EXPECT_TRUE(console.script_done());
  EXPECT_THROW(console.read_key(), ScriptExhausted);
}

TEST_F(HeadlessConsoleTest, TimedReadsSpendAPause) {
  console.type("S");
  console.pause(60);
  console.type("m");
  console.pause(50);
  console.keys({key::kDown});
  // The first key brings the clock to 2, the empty wait of 50 to 52, and 'm' needs the remaining
  // 10 plus 1, giving 63.
  EXPECT_EQ(console.read_key(50), 'S');
  EXPECT_EQ(console.read_key(50), key::kNone);  // 10 of the pause left
  EXPECT_EQ(clock.time_of_day(), 52);
  EXPECT_EQ(console.read_key(50), 'm');  // after the rest of the pause and the key
  EXPECT_EQ(clock.time_of_day(), 63);
  EXPECT_EQ(console.read_key(50), key::kNone);  // a pause exactly as long as the wait
  EXPECT_EQ(clock.time_of_day(), 113);
  EXPECT_EQ(console.read_key(50), key::kDown);
}

TEST_F(HeadlessConsoleTest, UntimedReadWaitsOutEveryPause) {
  console.pause(30);
  console.pause(400);
  console.keys({key::kEsc});
  EXPECT_EQ(console.read_key(), key::kEsc);
  EXPECT_EQ(clock.time_of_day(), 1 + 430 + 1);
}

TEST_F(HeadlessConsoleTest, PeekSeesNoKeyBehindAPauseAndLetsTimePass) {
  console.pause(3);
  console.keys({'x'});
  EXPECT_EQ(console.peek_key(), key::kNone);
  EXPECT_EQ(console.peek_key(), key::kNone);
  EXPECT_EQ(console.peek_key(), key::kNone);
  EXPECT_EQ(clock.time_of_day(), 4);
  EXPECT_EQ(console.peek_key(), 'x');
  EXPECT_EQ(console.peek_key(), 'x');
  EXPECT_EQ(console.read_key(), 'x');
}

// The way a browse's locator waits for type-ahead: poll until a key is waiting or half a
// second has passed on the clock.
int wait_for_typeahead(HeadlessConsole& console, Clock& clock) {
  // Inside the loop time moves through peek_key() alone, so clock must be the one the console was
  // built with.
  const std::int32_t start = clock.time_of_day();
  while (clock.time_of_day() - start < 50) {
    if (const int waiting = console.peek_key(); waiting != key::kNone) return waiting;
  }
  return key::kNone;
}

TEST_F(HeadlessConsoleTest, PollingLocatorSeesFastTypingAndThenThePause) {
  console.type("Sm");
  console.pause(60);
  console.keys({key::kDown});
  EXPECT_EQ(console.read_key(), 'S');
  EXPECT_EQ(wait_for_typeahead(console, clock), 'm');
  EXPECT_EQ(console.read_key(), 'm');
  // Uses up 50 of the 60 pause without seeing a key; the read below waits out the other 10.
  EXPECT_EQ(wait_for_typeahead(console, clock), key::kNone);
  EXPECT_EQ(console.read_key(), key::kDown);
}

TEST_F(HeadlessConsoleTest, AfterTheScriptTimeStillPassesThenTheTestStops) {
  console.keys({'a'});
  console.read_key();
  EXPECT_EQ(console.read_key(50), key::kNone);
  EXPECT_EQ(clock.time_of_day(), 2 + 50);
  EXPECT_EQ(wait_for_typeahead(console, clock), key::kNone);
  // Peeking past the script must throw in the end, or a poll loop without a time limit would hang
  // the test run.
  EXPECT_THROW(
      {
        while (true) console.peek_key();
      },
      ScriptExhausted);
  EXPECT_THROW(console.read_key(), ScriptExhausted);
}

TEST(HeadlessConsoleAllAtOnce, TheWholeScriptWaitsFromTheStartAndTakesNoTime) {
  FakeClock clock{100, 1};
  HeadlessConsole console{clock, KeyDelivery::kAllAtOnce};
  console.type("S");
  console.pause(60);
  console.keys({key::kIns});
  EXPECT_EQ(console.read_key(50), 'S');
  EXPECT_EQ(console.peek_key(), key::kIns);
  EXPECT_EQ(console.read_key(50), key::kIns);
  EXPECT_EQ(clock.time_of_day(), 1);
  EXPECT_EQ(console.read_key(50), key::kNone);  // past the script, time passes as before
  EXPECT_EQ(clock.time_of_day(), 51);
}

TEST_F(HeadlessConsoleTest, CountsBeeps) {
  console.beep();
  console.beep();
  EXPECT_EQ(console.beeps(), 2);
}

ScreenImage sample_screen() {
  ScreenImage image;
  const std::string_view title = "\xC9\xCD\xBB PHONE";  // double-line corner, bar, corner
  for (std::size_t i = 0; i < title.size(); ++i)
    image.at(0, static_cast<int>(i)) = {static_cast<std::uint8_t>(title[i]), 0x1F};
  image.at(24, 79) = {'Z', 0x30};
  image.cursor_row = 4;
  image.cursor_col = 12;
  image.cursor_visible = true;
  return image;
}

TEST_F(HeadlessConsoleTest, SnapshotsReadAsTextAndHexAttributes) {
  console.present(sample_screen());
  const std::string text = console.text();
  EXPECT_EQ(text.substr(0, text.find('\n')), "╔═╗ PHONE" + std::string(71, ' '));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_EQ(console.text(1, 5, 5), "PHONE");
  // Rows and columns count from 1 here. Ten cells are asked for from column 78, but the row ends
  // after three.
  EXPECT_EQ(console.text(25, 78, 10), "  Z");
  EXPECT_EQ(console.attr(1, 1), 0x1F);
  EXPECT_EQ(console.attr(25, 80), 0x30);
  const std::string attributes = console.attributes();
  // A row is 80 cells of two hex digits plus a line feed, so 161 characters; offset 156 in the
  // last row is column 79.
  ASSERT_EQ(attributes.size(), 25u * 161u);
  EXPECT_EQ(attributes.substr(0, 20), "1F1F1F1F1F1F1F1F1F07");
  EXPECT_EQ(attributes.substr(24 * 161 + 156, 5), "0730\n");
  EXPECT_EQ(screen_cursor(console.shown()), "cursor 5,13 on\n");
}

TEST_F(HeadlessConsoleTest, GoldenScreenMatchesAndNamesTheFirstDifference) {
  console.present(sample_screen());
  EXPECT_TRUE(test::matches_golden(console, "basics_sample"));

  if (std::getenv("ZT_UPDATE_GOLDEN") != nullptr) return;  // would rewrite the files below

  ScreenImage changed = sample_screen();
  changed.at(2, 0).attr = 0x4E;
  const auto result = test::matches_golden(changed, "basics_sample");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("line 28 (attributes, row 3)"), std::string::npos)
      << result.message();
  EXPECT_FALSE(test::matches_golden(console, "no_such_screen_here"));
}

}  // namespace
}  // namespace zt
