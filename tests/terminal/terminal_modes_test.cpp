// The modes the terminal console switches on at start and off again on every way out, and how
// it tells an 8-colour terminal type from a 16-colour one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "services/terminal/terminal_console.h"
#include "services/terminal/terminal_type.h"

namespace zt {
namespace {

struct ModePair {
  const char* what;
  std::string_view on;
  std::string_view off;
};

// Each mode the program asks for, with what gives it back.
constexpr ModePair kModes[] = {
    {"alternate screen", "\x1b[?1049h", "\x1b[?1049l"},
    {"kitty keyboard flags (push, pop)", "\x1b[>1u", "\x1b[<u"},
    {"modifyOtherKeys level 2", "\x1b[>4;2m", "\x1b[>4m"},
    {"meta sends escape", "\x1b[?1036h", "\x1b[?1036l"},
    {"bracketed paste", "\x1b[?2004h", "\x1b[?2004l"},
};

TEST(TerminalModes, EveryModeSetUpIsGivenBack) {
  const std::string_view setup = terminal::setup_sequence();
  const std::string_view restore = terminal::restore_sequence();
  for (const ModePair& mode : kModes) {
    EXPECT_NE(setup.find(mode.on), std::string_view::npos) << mode.what;
    EXPECT_NE(restore.find(mode.off), std::string_view::npos) << mode.what;
  }
  // The cursor comes back and the colours are plain again for the shell.
  EXPECT_NE(restore.find("\x1b[?25h"), std::string_view::npos);
  EXPECT_NE(restore.find("\x1b[0m"), std::string_view::npos);
}

TEST(TerminalModes, KeyFlagsBelongToTheAlternateScreen) {
  // kitty keeps its flags per screen: they are pushed once the alternate screen is entered and
  // popped before it is left, and leaving it comes last so the user's screen returns clean.
  const std::string_view setup = terminal::setup_sequence();
  const std::string_view restore = terminal::restore_sequence();
  EXPECT_TRUE(setup.starts_with("\x1b[?1049h"));
  EXPECT_LT(setup.find("\x1b[?1049h"), setup.find("\x1b[>1u"));
  EXPECT_TRUE(restore.ends_with("\x1b[?1049l"));
  EXPECT_LT(restore.find("\x1b[<u"), restore.find("\x1b[?1049l"));
}

TEST(TerminalModes, EightColourTerminalTypes) {
  struct TermCase {
    std::string_view term;
    bool sixteen;
  };
  constexpr TermCase kCases[] = {
      {"xterm", true},       {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true},
      {"linux", true},       {"xterm-kitty", true},    {"vt100", false},        {"vt220", false},
      {"vt102-am", false},   {"ansi", false},          {"dumb", false},         {"cons25", false},
      {"vt100-color", true}, {"ansiterm", true},
  };
  for (const TermCase& c : kCases) {
    EXPECT_EQ(terminal::has_16_colors(c.term), c.sixteen) << c.term;
  }
}

// The terminals that run the screens today by their types, those known to terminfo only, and
// those that cannot move the cursor (or not as the screens do), which are told why.
TEST(TerminalTypes, OnlyATerminalThatMovesTheCursorTakesTheScreens) {
  struct TypeCase {
    const char* term;
    const char* refused;  // a part of the reason; null when the type takes the screens
  };
  const TypeCase kCases[] = {
      {"xterm", nullptr},
      {"xterm-256color", nullptr},
      {"xterm-kitty", nullptr},
      {"alacritty", nullptr},
      {"foot-extra", nullptr},
      {"vte-256color", nullptr},
      {"tmux-256color", nullptr},
      {"screen.xterm-256color", nullptr},
      {"linux", nullptr},
      {"vt100", nullptr},
      {"vt220", nullptr},
      {"rxvt-unicode-256color", nullptr},
      {"st-256color", nullptr},
      {"cons25", nullptr},  // known to terminfo only
      {nullptr, "TERM is not set"},
      {"", "TERM is not set"},
      {"dumb", "\"dumb\" cannot move the cursor"},
      {"vt52", "\"vt52\" does not move the cursor by the ANSI sequences"},
      {"no-such-terminal", "\"no-such-terminal\" is known neither here nor in terminfo"},
      {"stranger", "known neither here nor in terminfo"},
  };
  for (const TypeCase& c : kCases) {
    const std::string missing = terminal::missing_for_screens(c.term);
    const std::string what = c.term ? c.term : "(unset)";
    if (c.refused == nullptr) {
      EXPECT_EQ(missing, "") << what;
    } else {
      EXPECT_NE(missing.find(c.refused), std::string::npos) << what << ": " << missing;
      EXPECT_EQ(missing.find('\n'), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace zt
