// The terminal console in a real terminal (tmux): the window shows, chords sent as raw bytes
// arrive as the right key codes, and every way of ending or pausing the program gives the
// terminal back as it was. Runs the key-echo demo program under a shell that compares the
// terminal settings before and after.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace zt {
namespace {

using e2e::TmuxSession;

// The demo under a shell that reports whether the termios settings came back unchanged.
// The shell stays alive afterwards: tmux hides the cursor of a pane whose program has ended.
std::string demo_command(std::string_view arguments = "") {
  return std::string("before=$(stty -g); ") + ZT_TERMINAL_DEMO + std::string(arguments) +
         "; status=$?; "
         "if [ \"$before\" = \"$(stty -g)\" ]; then echo TTY-RESTORED; else echo TTY-CHANGED; fi; "
         "echo exit=$status; exec sleep 600";
}

// The same with job control, so that a stopped demo hands the terminal to the shell, which
// checks it and then brings the demo back with fg.
std::string suspendable_demo_command() {
  return std::string("before=$(stty -g); set -m; ") + ZT_TERMINAL_DEMO +
         "; echo suspended=$?; "
         "if [ \"$before\" = \"$(stty -g)\" ]; then echo TTY-RESTORED-ON-STOP; fi; "
         "sleep 0.3; fg; echo exit=$?; exec sleep 600";
}

pid_t demo_pid(const TmuxSession& session) {
  std::ifstream in(session.directory() / "demo.pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

void wait_for_demo(const TmuxSession& session) {
  ASSERT_TRUE(session.wait_for_text("Press Ctrl-Q to quit")) << session.screen();
  for (int i = 0; i < 100 && demo_pid(session) == 0; ++i) ::usleep(20'000);
  ASSERT_NE(demo_pid(session), 0);
}

void expect_given_back(const TmuxSession& session, int exit_status) {
  ASSERT_TRUE(session.wait_for_text("exit=" + std::to_string(exit_status))) << session.screen();
  EXPECT_TRUE(session.wait_for_text("TTY-RESTORED", std::chrono::milliseconds(500)))
      << session.screen();
  EXPECT_FALSE(session.alternate_screen());
  EXPECT_EQ(session.format("#{cursor_flag}"), "1") << "cursor shown again";
}

class TerminalConsoleInTmux : public ::testing::Test {
 protected:
  void SetUp() override { wait_for_demo(session); }

  TmuxSession session{demo_command()};
};

TEST_F(TerminalConsoleInTmux, WindowShowsInTheAlternateScreen) {
  EXPECT_TRUE(session.alternate_screen());
  EXPECT_EQ(session.text(7, 16, 3), "╔══");
  EXPECT_EQ(session.text(9, 19, 15), "Last key: none ");
  EXPECT_EQ(session.text(1, 3, 26), "ZORVAN-TELI terminal check");
  EXPECT_EQ(session.format("#{cursor_y},#{cursor_x}"), "8,32");
}

TEST_F(TerminalConsoleInTmux, ChordsArriveAsKeyCodes) {
  struct Chord {
    const char* what;
    std::string bytes;
    const char* shown;
  };
  const Chord chords[] = {
      {"kitty Ctrl-Enter", "\x1b[13;5u", "0x118"},
      {"modifyOtherKeys Ctrl-Esc", "\x1b[27;5;27~", "0x117"},
      {"kitty Shift-Enter", "\x1b[13;2u", "0x112"},
      {"F1", "\x1bOP", "0x801"},
      {"Shift-F1", "\x1b[1;2P", "0xE01"},
      {"Alt-F",
       "\x1b"
       "f",
       "0x446"},
      {"Ctrl-PgDn", "\x1b[6;5~", "0x120"},
      {"Ctrl-J stand-in", "\n", "0x118"},
      {"Ctrl-backslash stand-in", "\x1c", "0x117"},
      {"Ctrl-F", "\x06", "0x246"},
      {"UTF-8 e acute", "\xc3\xa9", "0x082"},
      {"pasted text with a line end", "\x1b[200~ab\ncd\x1b[201~", "0x064"},
  };
  for (const Chord& chord : chords) {
    session.send_bytes("x");  // a known key between chords, so each one shows as a change
    ASSERT_TRUE(session.wait_for_text("Last key: 0x078")) << chord.what;
    session.send_bytes(chord.bytes);
    EXPECT_TRUE(session.wait_for_text(std::string("Last key: ") + chord.shown))
        << chord.what << session.screen();
  }
  // The paste arrived as typed characters, its line end a blank between them.
  EXPECT_TRUE(session.wait_for_text("0x061 0x062 0x020 0x063 0x064")) << session.screen();
}

// A paste start whose end marker never comes: once the paste has been silent for a tenth of a
// second, an arrow key is a key again and not the text "[A".
TEST_F(TerminalConsoleInTmux, AnUnfinishedPasteLetsGoOfTheKeyboard) {
  session.send_bytes("x");
  ASSERT_TRUE(session.wait_for_text("Last key: 0x078")) << session.screen();
  session.send_bytes("\x1b[200~ab");
  ASSERT_TRUE(session.wait_for_text("Last key: 0x062")) << session.screen();
  ::usleep(300'000);
  session.send_bytes("\x1b[A");
  EXPECT_TRUE(session.wait_for_text("Last key: 0x106")) << session.screen();
}

TEST_F(TerminalConsoleInTmux, KeysThroughTmuxItself) {
  // tmux's own key names, encoded by tmux for a program that asked for extended keys.
  struct Named {
    const char* key;
    const char* shown;
  };
  const Named keys[] = {{"Escape", "0x100"}, {"C-Enter", "0x118"}, {"S-Enter", "0x112"},
                        {"Home", "0x105"},   {"C-Left", "0x11D"},  {"F12", "0x80C"},
                        {"BTab", "0x114"},   {"BSpace", "0x102"}};
  for (const Named& k : keys) {
    session.send_bytes("x");
    ASSERT_TRUE(session.wait_for_text("Last key: 0x078")) << k.key;
    session.send_keys({k.key});
    EXPECT_TRUE(session.wait_for_text(std::string("Last key: ") + k.shown))
        << k.key << session.screen();
  }
}

TEST_F(TerminalConsoleInTmux, CtrlQExitsAndRestores) {
  session.send_keys({"C-q"});
  expect_given_back(session, 0);
}

// Killed, or its window closed (a hang-up): the data files are closed and the terminal restored.
class EndedFromOutside : public TerminalConsoleInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(EndedFromOutside, RunsTheShutdownHookAndRestores) {
  const int signal_number = GetParam();
  ASSERT_EQ(::kill(demo_pid(session), signal_number), 0);
  expect_given_back(session, 128 + signal_number);
  std::ifstream hook(session.directory() / "hook.txt");
  std::string line;
  std::getline(hook, line);
  EXPECT_EQ(line, "shutdown hook ran");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedFromOutside, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) {
                           return info.param == SIGTERM ? "sigterm" : "sighup";
                         });

TEST_F(TerminalConsoleInTmux, CrashRestoresAndStillCrashes) {
  ASSERT_EQ(::kill(demo_pid(session), SIGSEGV), 0);
  expect_given_back(session, 128 + SIGSEGV);
}

TEST(TerminalConsoleSuspend, StopGivesTheTerminalBackAndContinueRedraws) {
  TmuxSession session(suspendable_demo_command());
  wait_for_demo(session);
  ASSERT_EQ(::kill(demo_pid(session), SIGTSTP), 0);
  // The shell saw the demo stop, found its terminal settings back, and resumed it with fg.
  ASSERT_TRUE(session.wait_for_text("TTY-RESTORED-ON-STOP")) << session.screen();
  ASSERT_TRUE(session.wait_for_text("Press Ctrl-Q to quit")) << session.screen();
  EXPECT_TRUE(session.alternate_screen());
  session.send_bytes("\x1b[13;5u");  // the key reports and raw mode were set up again too
  EXPECT_TRUE(session.wait_for_text("Last key: 0x118")) << session.screen();
  session.send_bytes("\x11");
  ASSERT_TRUE(session.wait_for_text("exit=0")) << session.screen();
  EXPECT_TRUE(session.wait_for_text("suspended=148")) << session.screen();
  EXPECT_FALSE(session.alternate_screen());
}

TEST_F(TerminalConsoleInTmux, SmallTerminalShowsANoticeAndLargeOneIsCentred) {
  session.resize(60, 20);
  ASSERT_TRUE(session.wait_for_text("The window is too small.")) << session.screen();
  EXPECT_TRUE(session.wait_for_text("it has 60 columns and 20 lines.")) << session.screen();
  session.resize(100, 31);
  ASSERT_TRUE(session.wait_for_text("Press Ctrl-Q to quit")) << session.screen();
  // 80x25 stands centred: three rows above, ten columns to the left.
  EXPECT_EQ(session.text(4 + 15, 11 + 18, 20), "Press Ctrl-Q to quit") << session.screen();
  EXPECT_EQ(session.text(4 + 6, 11 + 15, 1), "╔");
  EXPECT_EQ(session.text(3, 1, 100), std::string(100, ' '));
  session.send_bytes("\x1b[13;5u");
  EXPECT_TRUE(session.wait_for_text("Last key: 0x118")) << session.screen();
}

// The number of looks the polling demo shows, or -1 when it shows none.
long looks_shown(const TmuxSession& session) {
  const std::string row = session.text(13, 19, 30);
  if (!row.starts_with("Looks: ")) return -1;
  return std::stol(row.substr(7));
}

TEST(TerminalConsolePolling, AKeyTypedWhileTheWindowIsTooSmallDoesNotStopThePolling) {
  TmuxSession session(demo_command(" --poll"));
  wait_for_demo(session);
  session.resize(60, 20);
  ASSERT_TRUE(session.wait_for_text("The window is too small.")) << session.screen();
  session.send_bytes("x");  // dropped, as every key the user cannot see the effect of
  ::usleep(200'000);
  session.resize(80, 25);
  ASSERT_TRUE(session.wait_for_text("Press Ctrl-Q to quit")) << session.screen();
  const long before = looks_shown(session);
  ASSERT_GE(before, 0) << session.screen();
  ::usleep(300'000);
  EXPECT_GT(looks_shown(session), before) << "the program still looks at the keyboard";
  EXPECT_EQ(session.text(9, 19, 15), "Last key: none ") << session.screen();
  session.send_bytes("\x11");
  expect_given_back(session, 0);
}

TEST(TerminalConsoleLocale, AsciiStandInsOutsideAUtf8Locale) {
  TmuxSession session(demo_command(), {.locale = "C"});
  wait_for_demo(session);
  EXPECT_EQ(session.text(7, 15, 4), "#+--") << session.screen();
  session.send_bytes("\x11");
  expect_given_back(session, 0);
}

}  // namespace
}  // namespace zt
