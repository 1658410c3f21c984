// The real program and the conventions of the terminals it meets: a terminal that cannot move
// the cursor is told so on standard error before anything is sent to it, every terminal type in
// use runs the screens, NO_COLOR gives screens without colour whose highlights stay apart, and
// typed UTF-8 is read as UTF-8 whatever the locale.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

namespace fs = std::filesystem;
using e2e::TmuxSession;
using namespace std::chrono_literals;

// The program in tmux on the session's fresh folder as its data folder, after `environment`
// (variables as env takes them).
std::string program_with(std::string_view environment) {
  return e2e::shell_command(ZT_PROGRAM,
                            "env " + std::string(environment) + " ZORVANTE_DIR=\"$PWD\" ");
}

// A first run: the settings form comes up; Esc leaves it for the main menu.
void to_the_main_menu(TmuxSession& s) {
  ASSERT_SHOWN(s, "SPEC FILE MAINTENANCE");
  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
}

void exit_from_the_main_menu(TmuxSession& s) {
  s.send_keys({"End", "Enter"});
  EXPECT_SHOWN(s, "exit=0");
}

// --- terminal types ---

// A run under script(1), which gives the program a terminal of its own and logs every byte
// written to it; a program that takes the terminal instead is ended after ten seconds.
struct TerminalRun {
  int status = -1;
  std::string error;    // standard error
  std::string written;  // what reached the terminal
  bool modes_kept = false;
};

TerminalRun run_in_a_terminal(const std::string& environment) {
  TempDirectory folder;
  const std::string inner = "stty -g > before; printf '\\074\\074'; env " + environment +
                            " HOME=\"$PWD\" timeout --foreground 10 " + ZT_PROGRAM +
                            " 2> error; status=$?; printf '\\076\\076'; " +
                            "stty -g > after; exit $status";
  const e2e::Ran ran = e2e::run_program("/usr/bin/script", folder.path(),
                                        {"-q", "-e", "--log-out", "log", "-c", inner});
  TerminalRun run;
  run.status = ran.status;
  run.error = read_all(folder / "error");
  const std::string log = read_all(folder / "log");
  // The markers the shell prints around the program, written in octal in the command line,
  // which the log also holds.
  const std::size_t start = log.find("<<"), end = log.find(">>");
  if (start != std::string::npos && end != std::string::npos && end > start)
    run.written = log.substr(start + 2, end - start - 2);
  else
    run.written = "(no markers) " + log;
  run.modes_kept = !read_all(folder / "before").empty() &&
                   read_all(folder / "before") == read_all(folder / "after");
  return run;
}

TEST(TerminalTypeInARealTerminal, OneThatCannotMoveTheCursorIsToldBeforeAnythingIsSent) {
  const struct {
    const char* environment;
    const char* told;
  } cases[] = {
      {"TERM=dumb", "zorvante: the terminal type \"dumb\" cannot move the cursor"},
      {"-u TERM", "zorvante: TERM is not set"},
      {"TERM=no-such-terminal",
       "zorvante: the terminal type \"no-such-terminal\" is known neither"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    const TerminalRun run = run_in_a_terminal(c.environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.error.starts_with(c.told)) << run.error;
    EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
    EXPECT_EQ(run.written, "") << "nothing sent to the terminal";
    EXPECT_TRUE(run.modes_kept);
  }
}

TEST(TerminalTypeInARealTerminal, EveryTypeInUseRunsTheScreens) {
  for (const char* term :
       {"xterm-256color", "xterm-kitty", "alacritty", "foot", "vte-256color", "screen",
        "tmux-256color", "linux", "vt100", "vt220", "rxvt-unicode-256color"}) {
    SCOPED_TRACE(term);
    TmuxSession s(program_with(std::string("TERM=") + term));
    to_the_main_menu(s);
    exit_from_the_main_menu(s);
  }
}

// --- NO_COLOR ---

// How a cell looks, from the SGR sequences before it.
struct Look {
  bool bold = false;
  bool reverse = false;
  bool coloured = false;
};

// The looks of a styled line's cells; `now` carries the look from the line before.
std::vector<Look> looks_of(std::string_view line, Look& now) {
  std::vector<Look> cells;
  bool fg = false, bg = false;
  for (std::size_t i = 0; i < line.size();) {
    if (line.substr(i).starts_with("\x1b[")) {
      const std::size_t end = line.find_first_of("m", i);
      std::vector<int> params;
      for (std::size_t p = i + 2; p <= end;) {
        const std::size_t stop = line.find_first_of(";m", p);
        params.push_back(stop > p ? std::stoi(std::string(line.substr(p, stop - p))) : 0);
        p = stop + 1;
      }
      for (std::size_t k = 0; k < params.size(); ++k) {
        const int n = params[k];
        if (n == 0) now = {}, fg = bg = false;
        if (n == 1) now.bold = true;
        if (n == 22) now.bold = false;
        if (n == 7) now.reverse = true;
        if (n == 27) now.reverse = false;
        if ((n >= 30 && n <= 38) || (n >= 90 && n <= 97)) fg = true;
        if ((n >= 40 && n <= 48) || (n >= 100 && n <= 107)) bg = true;
        if (n == 39) fg = false;
        if (n == 49) bg = false;
        if (n == 38 || n == 48) k += params[k + 1] == 5 ? 2 : 4;
      }
      now.coloured = fg || bg;
      i = end + 1;
      continue;
    }
    cells.push_back(now);
    ++i;
    while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
  }
  return cells;
}

struct Screen {
  std::vector<std::string> lines;
  std::vector<std::vector<Look>> looks;
};

Screen styled(const TmuxSession& s) {
  Screen screen{s.lines(), {}};
  Look now;
  for (const std::string& line : s.styled_lines()) screen.looks.push_back(looks_of(line, now));
  return screen;
}

// The looks of the cells that show `text` (its first place on the screen).
std::vector<Look> looks_of_text(const Screen& screen, std::string_view text) {
  for (std::size_t row = 0; row < screen.lines.size(); ++row) {
    const std::string& line = screen.lines[row];
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    std::size_t col = 0;
    for (std::size_t i = 0; i < at; ++i)
      col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    std::vector<Look> cells;
    for (std::size_t k = 0; k < text.size() && col + k < screen.looks[row].size(); ++k)
      cells.push_back(screen.looks[row][col + k]);
    return cells;
  }
  ADD_FAILURE() << "not on the screen: " << text;
  return {};
}

bool all_reverse(const std::vector<Look>& cells) {
  for (const Look& cell : cells)
    if (!cell.reverse) return false;
  return !cells.empty();
}
bool none_reverse(const std::vector<Look>& cells) {
  for (const Look& cell : cells)
    if (cell.reverse) return false;
  return !cells.empty();
}
bool any_coloured(const Screen& screen) {
  for (const auto& row : screen.looks)
    for (const Look& cell : row)
      if (cell.coloured) return true;
  return false;
}

TEST(NoColourInARealTerminal, TheScreensSendNoColourAndKeepTheirHighlightsApart) {
  TmuxSession s(program_with("NO_COLOR=1"));
  ASSERT_SHOWN(s, "SPEC FILE MAINTENANCE");
  const Screen form = styled(s);
  EXPECT_FALSE(any_coloured(form)) << s.screen();
  // The form's window in reverse video; the field being edited, the port offered, stands out.
  EXPECT_TRUE(all_reverse(looks_of_text(form, "Which Printer are Reports to go to:")));
  EXPECT_TRUE(none_reverse(looks_of_text(form, "LPT1")));
  EXPECT_TRUE(all_reverse(looks_of_text(form, "LPT2")));

  s.send_keys({"Escape"});
  ASSERT_SHOWN(s, "MAIN MENU");
  const Screen menu = styled(s);
  EXPECT_FALSE(any_coloured(menu));
  EXPECT_TRUE(all_reverse(looks_of_text(menu, "Travel Guide"))) << "the highlight bar";
  EXPECT_TRUE(none_reverse(looks_of_text(menu, "Travel Log")));
  exit_from_the_main_menu(s);
}

TEST(NoColourInARealTerminal, AnEmptyNoColorLeavesTheColours) {
  TmuxSession s(program_with("NO_COLOR="));
  ASSERT_SHOWN(s, "SPEC FILE MAINTENANCE");
  EXPECT_TRUE(any_coloured(styled(s)));
}

// --- typed UTF-8 ---

std::string saved_names(const fs::path& phone_file) {
  sqlite3* db = nullptr;
  std::string names;
  if (sqlite3_open_v2(phone_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT \"NAME\" FROM records ORDER BY recno", -1, &statement,
                           nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW)
        names +=
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) + std::string("|");
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return names;
}

// tmux marks a window whose program rang the bell while no client looked at it.
bool bell_rang(const TmuxSession& s) {
  for (int tries = 0; tries < 100; ++tries) {
    if (s.format("#{window_bell_flag}") == "1") return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(TypedTextInARealTerminal, Utf8IsReadAsUtf8UnderTheCLocale) {
  for (const char* locale : {"-u LC_ALL LANG=C", "LC_ALL=C"}) {
    SCOPED_TRACE(locale);
    TmuxSession s(program_with(locale));
    to_the_main_menu(s);
    // File Maintenance, Phone Book: the book is empty, so the form for a first entry opens.
    s.send_keys({"Up", "Up", "Enter"});
    ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
    s.send_keys({"Down", "Down", "Down", "Enter"});
    ASSERT_SHOWN(s, "Record will be Added");
    s.send_text("J\xc3\xb6rg, C\xc3\xa9");
    // The screen shows the letters as the locale can (without their accents).
    ASSERT_SHOWN(s, "Jorg, Ce");
    EXPECT_EQ(s.format("#{window_bell_flag}"), "0");
    s.send_text("\xc5\x81");  // a letter code page 437 lacks: refused with a beep
    EXPECT_TRUE(bell_rang(s));
    s.send_keys({"C-j"});  // Ctrl-Enter: save
    ASSERT_GONE(s, "Record will be Added");
    s.send_keys({"Escape"});
    ASSERT_SHOWN(s, "FILE MAINTENANCE MENU");
    s.send_keys({"Escape"});
    ASSERT_SHOWN(s, "MAIN MENU");
    exit_from_the_main_menu(s);
    EXPECT_EQ(saved_names(s.directory() / "PHONE.DAT"), "J\xc3\xb6rg, C\xc3\xa9|");
  }
}

}  // namespace
}  // namespace zt
