// The message window: the keys that close it (none of them ends the program), its lines
// wrapped to its width, and the screen beneath it given back.
#include "services/screen/message_window.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "services/screen/stop_message.h"
#include "services/terminal/keys.h"

namespace zt::test {
namespace {

using namespace key;

// The image is taken once before the loop and compared after each case, so every closing key must
// give back both the text beneath and the cursor. Esc and Ctrl-Esc have to return normally here,
// although the same keys make stop_message throw ProgramEnd.
TEST_F(ScreenTest, MessageWindowClosesWithEnterOrEscAndNeverEndsTheProgram) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int beeps;
  };
  const Case cases[] = {
      {"Enter", {kEnter}, 0},
      {"Ctrl-Enter", {kCtrlEnter}, 0},
      {"Esc", {kEsc}, 0},
      {"Ctrl-Esc", {kCtrlEsc}, 0},
      {"other keys beep first", {'x', ctrl('Q'), kF1, kEsc}, 3},
  };
  screen.show(12, 20, "underneath");
  const ScreenImage before = screen.image();
  for (const Case& c : cases) {
    // The console's beep count runs on from case to case, so each case is judged by the
    // difference.
    const int beeps = console.beeps();
    keys(c.keys);
    EXPECT_NO_THROW(message_window("Printing failed: /bin/false exit status 1")) << c.what;
    EXPECT_EQ(console.beeps() - beeps, c.beeps) << c.what;
    EXPECT_TRUE(console.script_done()) << c.what;
    EXPECT_EQ(screen.image(), before) << c.what;
  }
}

// The text has 41 characters, so the window is 41 + 6 = 47 columns wide and starts at (80 - 47) /
// 2 + 1 = 17. The 30-character prompt leaves 15 of the 45 inner columns, split 7 and 8 with the
// odd blank on the right.
TEST_F(ScreenTest, MessageWindowShowsOneLineCentredOverThePrompt) {
  keys({kEnter});
  message_window("Printing failed: /bin/false exit status 1");
  // 5 rows of 47 columns (the text and 3 columns either side), centred: rows 11-15, from 17.
  std::string top = "╔";
  for (int i = 0; i < 45; ++i) top += "═";
  EXPECT_EQ(console.text(11, 17, 47), top + "╗");
  EXPECT_EQ(console.text(12, 17, 47), "║  Printing failed: /bin/false exit status 1  ║");
  EXPECT_EQ(console.text(14, 17, 47), "║" + std::string(7, ' ') + "Press Enter or Esc to continue" +
                                          std::string(8, ' ') + "║");
  EXPECT_EQ(console.attr(12, 20), 0x70);
}

// A line of exactly 70 characters stays whole, the blank at a break is dropped, and a word of 75
// is cut into 70 and 5. A final newline yields an empty last line.
TEST(MessageWindowLines, WrapAtBlanksToTheWidthAndStopAtTheLastLine) {
  const std::string long_word(75, 'w');
  const std::string seventy(70, 'a');
  struct Case {
    std::string message;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short", {"short"}},
      {"two\nlines", {"two", "lines"}},
      {seventy, {seventy}},
      {seventy + " next", {seventy, "next"}},
      {std::string(60, 'a') + " " + std::string(20, 'b'),
       {std::string(60, 'a'), std::string(20, 'b')}},
      {long_word, {long_word.substr(0, 70), long_word.substr(70)}},
      {"end\n", {"end", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(message_window_lines(c.message), c.lines) << c.message;
  std::string many;
  for (int i = 1; i <= 40; ++i) many += "line " + std::to_string(i) + "\n";
  // Of the 40 lines the first 16 remain, and the last one shown carries no sign of the cut.
  const std::vector<std::string> shown = message_window_lines(many);
  ASSERT_EQ(shown.size(), kMessageWindowLines);
  EXPECT_EQ(shown.back(), "line 16");
}

// The longest line sets the width, 33 + 6 = 39; the shorter one is padded on the right instead of
// being centred by itself.
TEST_F(ScreenTest, MessageWindowLinesStandFromOneLeftEdge) {
  keys({kEnter});
  message_window("PORTS.MAP lines 2, 3 are ignored:\nline 2: LPT1 already given");
  // 6 rows of 39 columns, rows 10-15 from column 21: two lines, a blank, the prompt.
  EXPECT_EQ(console.text(11, 21, 39), "║  PORTS.MAP lines 2, 3 are ignored:  ║");
  EXPECT_EQ(console.text(12, 21, 39), "║  line 2: LPT1 already given         ║");
  EXPECT_EQ(console.text(14, 21, 39), "║   Press Enter or Esc to continue    ║");
}

}  // namespace
}  // namespace zt::test
