// The stop message keys and window, and the help viewer: topics found, the three messages,
// scrolling, and help files that are malformed or huge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "screen_fixture.h"
#include "services/screen/fields.h"
#include "services/screen/help.h"
#include "services/screen/stop_message.h"
#include "services/terminal/keys.h"
#include "support/golden.h"
#include "tests/support/temp_directory.h"

namespace zt::test {
namespace {

using namespace key;

// Drives the stop message and the help viewer with scripted keys and checks what the headless
// console shows. Keys are queued first, then a call that waits for keys consumes them:
// stop_message, FieldSet::accept or show_help. When the queue runs dry the wait throws
// ScriptExhausted, which some tests use to freeze the display while a window is open. The help
// tests write their own file into a temporary directory and point the shared help path at it,
// while the lookup cases parse text directly without a screen.
struct StopCase {
  const char* name;
  std::vector<int> keys;
  bool ends_program;
  int beeps;
};

// ScreenTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StopMessageKeys : public ScreenTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopMessageKeys, EndTheProgramOrGoOn) {
  const StopCase& c = GetParam();
  screen.show(12, 20, "underneath");
  // Taken after the text is drawn and before the message opens, so the comparison at the end shows
  // whether closing the window restored what lay beneath.
  const ScreenImage before = screen.image();
  keys(c.keys);
  if (c.ends_program) {
    try {
      stop_message("Cannot Open PHONE - Error: ACCESS DENIED");
      // Reached only if stop_message returns, which is wrong for a key that should end the
      // program.
      ADD_FAILURE() << "the program should have ended";
    } catch (const ProgramEnd& end) {
      EXPECT_NE(end.status(), 0);
    }
  } else {
    EXPECT_NO_THROW(stop_message("Cannot Open PHONE - Error: ACCESS DENIED"));
  }
  EXPECT_EQ(console.beeps(), c.beeps);
  // Every scripted key must have been consumed, so a message that closes too early is caught as
  // well.
  EXPECT_TRUE(console.script_done());
  EXPECT_EQ(screen.image(), before);  // the window is gone either way
}

// In the last case x, F1 and Shift+Esc each beep and leave the message open, giving 3 beeps, and
// only then does Enter close it. F1 does not open help here.
INSTANTIATE_TEST_SUITE_P(
    Screen, StopMessageKeys,
    ::testing::Values(StopCase{"enter", {kEnter}, false, 0},
                      StopCase{"ctrl_enter", {kCtrlEnter}, false, 0},
                      StopCase{"esc", {kEsc}, true, 0}, StopCase{"ctrl_esc", {kCtrlEsc}, true, 0},
                      StopCase{"ctrl_q", {ctrl('Q')}, true, 0},
                      StopCase{"others_beep", {'x', kF1, kShiftEsc, kEnter}, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, StopMessageShowsAtMost46CharactersInQuotes) {
  keys({kEnter});
  // The message is 50 characters long: 40 letters and 10 digits. Cut at 46 it keeps the digits
  // 012345, and the closing quote must follow directly.
  stop_message(std::string(40, 'a') + "0123456789");
  // The message has already closed, but the console still holds the picture last presented to it.
  const std::string shown = console.text();
  EXPECT_NE(shown.find("'" + std::string(40, 'a') + "012345'"), std::string::npos);
  EXPECT_NE(shown.find("Press Esc to quit program, Enter to continue"), std::string::npos);
  EXPECT_NE(shown.find("╔"), std::string::npos);
}

// temp_ must stay declared before dir_, which is initialised from it. The help path is shared
// beyond this object, so the destructor resets it before the directory goes away.
class Help : public ScreenTest {
 protected:
  Help() { set_help_file((dir_ / "ZORVANTE.HLP").string()); }
  ~Help() override { set_help_file(""); }
  // Binary mode keeps the line endings exactly as the test wrote them, and the unnamed stream
  // closes at once, so the file can be read straight after the call.
  void write_help(std::string_view text) { std::ofstream(help_file(), std::ios::binary) << text; }
  TempDirectory temp_;
  std::filesystem::path dir_ = temp_.path();
};

struct MessageCase {
  const char* name;
  bool file_exists;
  const char* field_topic;
  const char* screen_topic;
  std::string_view message;
};

class HelpMessages : public Help, public ::testing::WithParamInterface<MessageCase> {};

// The help file, where there is one, knows only the topic FORM. F1 is the only key in the script,
// so accept() cannot finish normally.
TEST_P(HelpMessages, TellWhatIsMissingAndTheFieldGoesOn) {
  const MessageCase& c = GetParam();
  if (c.file_exists) write_help("@TOPIC FORM\nHow forms work.\n");
  std::string value;
  FieldSet fields;
  fields.set_help(c.screen_topic);
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(5), .help = c.field_topic},
                   bind_text(value));
  keys({kF1});
  // The script ends while the message waits for its key: what shows is the message.
  EXPECT_THROW(fields.accept(), ScriptExhausted);
  EXPECT_NE(console.text().find(c.message), std::string::npos) << console.text();
}

// In the second case the screen's topic FORM exists, yet the missing field topic PHONE is
// reported: a field's own topic is not replaced by the screen's. In the last case a topic of
// blanks counts as none, and this is reported even though the file is missing too, so the topic is
// checked before the file.
INSTANTIATE_TEST_SUITE_P(
    Screen, HelpMessages,
    ::testing::Values(MessageCase{"no_file", false, "PHONE", "", kHelpFileMissing},
                      MessageCase{"no_topic_in_file", true, "PHONE", "FORM", kHelpTopicMissing},
                      MessageCase{"screen_without_topic", true, "", "", kNoHelpTopic},
                      MessageCase{"blank_topic", false, "  ", "", kNoHelpTopic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Help, FieldWithoutTopicShowsTheScreensTopicAndScrolls) {
  // The marker for the wanted topic is in lower case with a trailing blank and a carriage return,
  // and must still match FORM.
  std::string text = "# help for the tests\n@TOPIC MENU\nmenus\n@topic form \r\n";
  for (int i = 1; i <= 40; ++i) text += "form line " + std::to_string(i) + "\r\n";
  text += "@TOPIC DATE\ndates\n";
  write_help(text);
  std::string value;
  FieldSet fields;
  fields.set_help("FORM");
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(5)}, bind_text(value));
  keys({kF1, kPgDn});
  EXPECT_THROW(fields.accept(), ScriptExhausted);
  // The second page starts at line 17; nothing of the next topic shows.
  const std::string shown = console.text();
  EXPECT_NE(shown.find("form line 17"), std::string::npos);
  EXPECT_EQ(shown.find("form line 16 "), std::string::npos);
  EXPECT_EQ(shown.find("dates"), std::string::npos);
  EXPECT_NE(shown.find("ZORVAN-TELI"), std::string::npos);
}

TEST_F(Help, ClosingHelpReturnsToTheField) {
  write_help("@TOPIC NAME\nThe name.\n");
  std::string value;
  FieldSet fields;
  fields.add_entry({.row = 2, .col = 2, .picture = text_picture(5), .help = "NAME"},
                   bind_text(value));
  fields.display();
  // Help opens between the two letters. Esc must close only the help, and b must land right after
  // a, so the five-character field ends as ab and three blanks.
  keys({'a', kShiftF1, kEsc, 'b', kEnter});
  EXPECT_EQ(fields.accept(), 1);
  EXPECT_EQ(value, "ab   ");
  EXPECT_EQ(screen.window_count(), 0);
  EXPECT_EQ(screen.cell(2, 2).ch, 'a');
}

TEST_F(Help, ScrollingPastTheEndsBeeps) {
  write_help("@TOPIC FORM\nline one\nline two\n");
  // Both lines fit in the window, so Up, Down and End each have nowhere to go and beep once; Esc
  // closes without a beep.
  keys({kUp, kDown, kEnd, kEsc});
  show_help(screen, "form");
  EXPECT_EQ(console.beeps(), 3);  // a short topic cannot scroll at all
  EXPECT_NE(console.text().find("line two"), std::string::npos);
}

TEST_F(Help, EveryKeyThatLeavesAScreenClosesHelp) {
  write_help("@TOPIC FORM\nline one\n");
  // Each round queues a single key, so a key that failed to close the help would run the script
  // dry and throw. The beep count covers all rounds so far and must stay at zero.
  for (const int closing : {kEsc, kCtrlEsc, kEnter, kCtrlEnter}) {
    SCOPED_TRACE(closing);
    keys({closing});
    show_help(screen, "FORM");
    EXPECT_EQ(screen.window_count(), 0);
    EXPECT_EQ(console.beeps(), 0);
    EXPECT_TRUE(console.script_done());
  }
}

// The file member holds the help text itself, not a path. It is a std::string so that a zero byte
// inside the text survives.
struct LookupCase {
  const char* name;
  std::string file;
  const char* topic;
  HelpStatus status;
  std::vector<std::string> lines;
};

class HelpLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(HelpLookup, FindsTheSectionOfTheTopic) {
  const LookupCase& c = GetParam();
  const HelpTopic found = find_help_topic(c.file, c.topic);
  EXPECT_EQ(found.status, c.status);
  EXPECT_EQ(found.lines, c.lines);
}

// Trailing blanks and blank lines at the end of a section are dropped, and a marker needs a blank
// between @TOPIC and the name, so @TOPICS and @TOPICB open nothing. The control-byte text gives
// its length, 9 bytes for the marker line plus 6, because a plain literal would end at the zero
// byte. In the code-page case é becomes the single byte 82 hex, while the euro sign has no
// counterpart and turns into a question mark.
INSTANTIATE_TEST_SUITE_P(
    Screen, HelpLookup,
    ::testing::Values(
        LookupCase{
            "plain", "@TOPIC A\none\ntwo\n@TOPIC B\nthree\n", "B", HelpStatus::kFound, {"three"}},
        LookupCase{"case_and_blanks",
                   "@topic   Phone_D \r\nx  \r\n\r\n",
                   " PHONE_D",
                   HelpStatus::kFound,
                   {"x"}},
        LookupCase{"missing", "@TOPIC A\none\n", "B", HelpStatus::kNoTopic, {}},
        LookupCase{"text_before_first_topic_is_no_topic",
                   "B\n@TOPICS B\n@TOPICB\n",
                   "B",
                   HelpStatus::kNoTopic,
                   {}},
        LookupCase{"control_bytes_become_blanks",
                   std::string("@TOPIC A\na\tb\0c\n", 15),
                   "A",
                   HelpStatus::kFound,
                   {"a b c"}},
        LookupCase{"utf8_to_code_page",
                   "@TOPIC A\ncaf\xC3\xA9 \xE2\x82\xAC\n",
                   "A",
                   HelpStatus::kFound,
                   {"caf\x82 ?"}},
        LookupCase{"no_final_newline", "@TOPIC A\nend", "A", HelpStatus::kFound, {"end"}},
        LookupCase{"empty_file", "", "A", HelpStatus::kNoTopic, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Help, HugeAndMalformedFilesAreCapped) {
  // Lines of 1001 bytes are added until the text reaches 3 MiB, about 3143 lines, so the second
  // topic lies beyond what is read.
  std::string huge = "@TOPIC BIG\n";
  huge.reserve(3 << 20);
  while (huge.size() < (3u << 20)) huge += std::string(1000, '\xFF') + "\n";  // invalid UTF-8
  huge += "@TOPIC LATE\nbeyond the cap\n";
  write_help(huge);
  const HelpTopic big = read_help_topic(help_file(), "BIG");
  EXPECT_EQ(big.status, HelpStatus::kFound);
  EXPECT_LE(big.lines.size(), kMaxHelpLines);
  // The cut is silent: a topic past it is reported as missing, not as an error in the file.
  EXPECT_EQ(read_help_topic(help_file(), "LATE").status, HelpStatus::kNoTopic);
  // Ctrl+End jumps to the end of the capped topic, so the viewer also has to draw its last page of
  // invalid bytes.
  keys({kCtrlEnd, kEsc});
  EXPECT_NO_THROW(show_help(screen, "BIG"));
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

// A small form with a stop message over it, as a reviewed picture of frames, colours, the
// quoted message and the field being edited beneath.
TEST_F(ScreenTest, StopMessageOverAFormLooksAsReviewed) {
  screen.open_window({.rows = 8, .cols = 40, .row = 2, .attr = 0x30, .frame_attr = 0x3F});
  screen.show(2, 15, "ZORVAN-TELI");
  screen.show(4, 3, "Name:");
  screen.show(5, 3, "Due:");
  std::string name = "Smith";
  std::int32_t due = day_number(1995, 7, 4);
  // The fields are bound to name and due, so both are declared first and outlive the set.
  FieldSet fields;
  fields.set_colours(0x30, 0x1F);
  fields.add_entry({.row = 4, .col = 10, .picture = text_picture(20)}, bind_text(name));
  fields.add_entry({.row = 5, .col = 10, .picture = date_picture("m/dd/yyyy")}, bind_day(due));
  fields.display();
  keys({kEnd, f(2)});
  // F2 ends the input only because it is registered here, before accept() runs; without that the
  // script would run dry.
  fields.alert(f(2));
  fields.accept();
  keys({kEnter});
  stop_message("Error: CREATES DUPLICATE KEY Adding to PHONE");
  // Enter has closed the message by now, so the comparison relies on the console keeping the last
  // presented picture, with the message still over the form.
  EXPECT_TRUE(matches_golden(console, "stop_message_over_form"));
}

}  // namespace
}  // namespace zt::test
