// Help file look-up and the scrolling help window.
#include "services/screen/help.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>

#include "services/terminal/keys.h"
#include "services/text/cp437.h"

namespace zt {
namespace {

// Finds a topic's section in the help text and lets the user page through it in a window.
// show_help checks the topic, has the file read and searched into finished screen lines, then
// alternates between drawing a page and waiting for a key until a closing key arrives. The path
// lives in one static string, so set_help_file must run before the first show_help; an empty path
// counts as a missing file.
std::string& help_path() {
  static std::string path;
  return path;
}

constexpr std::uint8_t kHelpColours = 0x1F;  // white on blue
constexpr std::uint8_t kHelpFrame = 0x1B;    // light cyan on blue
constexpr int kRows = 21;
constexpr int kCols = 72;
// Text fills rows 4 to 19, between the heading on row 3 and the hint on row 20, so these row
// constants must change together.
constexpr int kTextTop = 4;
constexpr int kTextRows = 16;
constexpr int kTextCol = 3;
constexpr int kTextWidth = kHelpTextWidth;
static_assert(kTextWidth == kCols - 4, "the text fills the window inside its margins");
constexpr std::size_t kMaxLineBytes = 400;
constexpr std::string_view kTopicMarker = "@TOPIC";
constexpr std::string_view kHint = "Esc to return   Up Down PgUp PgDn Home End to scroll";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool same_name(std::string_view a, std::string_view b) {
  a = trim(a);
  b = trim(b);
  // The four-iterator form makes names of different lengths unequal. The casts are needed because
  // toupper is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// The topic name of a section line, or nothing for a text line.
std::optional<std::string_view> section_name(std::string_view line) {
  // The marker must start in the first column: the slice is six bytes long, so one that begins
  // with a blank is too short after trimming to match.
  if (line.size() < kTopicMarker.size() ||
      !same_name(line.substr(0, kTopicMarker.size()), kTopicMarker))
    return std::nullopt;
  std::string_view rest = line.substr(kTopicMarker.size());
  // A blank must follow the marker, so "@TOPICS" remains ordinary text.
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
  return trim(rest);
}

std::string screen_line(std::string_view utf8) {
  // UTF-8 uses at most 4 bytes a character, so 400 bytes hold at least 100 characters, and the cut
  // falls beyond the 68 columns shown.
  std::string line = cp437::from_utf8(utf8.substr(0, kMaxLineBytes));
  for (char& ch : line)
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

int centred(int width, std::size_t text) {
  // Columns count from 1: 11 characters in a width of 72 start at 1 + 61 / 2 = 31.
  return 1 + (width - static_cast<int>(text)) / 2;
}

void show_help_message(Screen& screen, std::string_view message) {
  const int cols = static_cast<int>(message.size()) + 8;
  screen.open_window({.rows = 5, .cols = cols, .attr = kHelpColours, .frame_attr = kHelpFrame});
  screen.cursor_off();
  screen.show(2, centred(cols, message.size()), message);
  constexpr std::string_view kAnyKey = "Press any key";
  screen.show(4, centred(cols, kAnyKey.size()), kAnyKey);
  screen.wait_key();
  screen.close_window();
}

void draw_page(Screen& screen, const std::vector<std::string>& lines, int top) {
  // Blanking comes first because a shorter line would leave the tail of the previous page visible.
  screen.blank(kTextTop, kTextCol, kTextRows, kTextWidth);
  for (int i = 0; i < kTextRows && top + i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[static_cast<std::size_t>(top) + static_cast<std::size_t>(i)];
    screen.show(kTextTop + i, kTextCol, std::string_view(line).substr(0, kTextWidth));
  }
}

}  // namespace

void set_help_file(std::string path) {
  help_path() = std::move(path);
}
const std::string& help_file() {
  return help_path();
}

HelpTopic find_help_topic(std::string_view file_text, std::string_view topic) {
  // The status stays kNoTopic until a matching marker is seen, so a section without text still
  // counts as found.
  HelpTopic result{HelpStatus::kNoTopic, {}};
  bool inside = false;
  while (!file_text.empty()) {
    const std::size_t end = file_text.find('\n');
    const std::string_view line = file_text.substr(0, end);
    file_text.remove_prefix(end == std::string_view::npos ? file_text.size() : end + 1);
    if (auto name = section_name(line)) {
      // Any next marker ends the section, even one with the same name, so the first of two equal
      // topics wins.
      if (inside) break;
      inside = same_name(*name, topic);
      if (inside) result.status = HelpStatus::kFound;
      continue;
    }
    if (!inside) continue;
    if (result.lines.size() >= kMaxHelpLines) break;
    result.lines.push_back(screen_line(line));
  }
  while (!result.lines.empty() && result.lines.back().empty()) result.lines.pop_back();
  return result;
}

HelpTopic read_help_topic(const std::string& path, std::string_view topic) {
  std::ifstream file(path, std::ios::binary);
  if (path.empty() || !file) return {HelpStatus::kNoFile, {}};
  // The buffer starts at the full cap and shrinks to the bytes read. A shorter file sets the
  // stream's fail state, which is expected here; topics beyond the cap are reported as not found.
  std::string text(kMaxHelpBytes, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  // The result holds its own strings, so it outlives this local text.
  return find_help_topic(text, topic);
}

void show_help(Screen& screen, std::string_view topic) {
  if (trim(topic).empty()) return show_help_message(screen, kNoHelpTopic);
  const HelpTopic help = read_help_topic(help_file(), topic);
  if (help.status == HelpStatus::kNoFile) return show_help_message(screen, kHelpFileMissing);
  if (help.status == HelpStatus::kNoTopic) return show_help_message(screen, kHelpTopicMissing);

  screen.open_window(
      {.rows = kRows, .cols = kCols, .attr = kHelpColours, .frame_attr = kHelpFrame});
  screen.cursor_off();
  constexpr std::string_view kTitle = "ZORVAN-TELI";
  screen.show(2, centred(kCols, kTitle.size()), kTitle);
  const std::string heading = "Help: " + std::string(trim(topic));
  screen.show(3, centred(kCols, heading.size()), std::string_view(heading).substr(0, kTextWidth));
  screen.show(kRows - 1, centred(kCols, kHint.size()), kHint);

  // 40 lines give a last top of 24, which puts the final line on the bottom row; 16 lines or fewer
  // give 0, so nothing scrolls.
  const int last_top = std::max(0, static_cast<int>(help.lines.size()) - kTextRows);
  int top = 0;
  for (;;) {
    draw_page(screen, help.lines, top);
    const int key = screen.wait_key();
    // Whatever leaves or accepts a screen closes the help over it.
    if (key == key::kEsc || key == key::kCtrlEsc || key == key::kEnter || key == key::kCtrlEnter)
      break;
    const int before = top;
    switch (key) {
      case key::kUp:
        top = std::max(0, top - 1);
        break;
      case key::kDown:
        top = std::min(last_top, top + 1);
        break;
      case key::kPgUp:
        top = std::max(0, top - kTextRows);
        break;
      case key::kPgDn:
        top = std::min(last_top, top + kTextRows);
        break;
      case key::kHome:
      case key::kCtrlHome:
        top = 0;
        break;
      case key::kEnd:
      case key::kCtrlEnd:
        top = last_top;
        break;
      default:
        break;
    }
    // One comparison covers both unknown keys and moves that are already at the limit.
    if (top == before) screen.beep();
  }
  screen.close_window();
}

}  // namespace zt
