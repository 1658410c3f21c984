// The help viewer: shows the text stored for a topic in the run's help file, in a window the
// user scrolls and closes with Esc.
//
// Help file format (plain text, UTF-8, characters outside code page 437 shown as '?'):
//   @TOPIC NAME        starts the section of topic NAME (names compare ignoring case and blanks
//                      around them); the lines up to the next "@TOPIC" line are its text
//   # ...              before the first section: comments, ignored
// Reading is capped (kMaxHelpBytes of the file, kMaxHelpLines lines of a topic, lines cut at
// the window's width), so a malformed or huge file never takes the program down.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/screen/screen.h"

namespace zt {

inline constexpr std::size_t kMaxHelpBytes = 1 << 20;
inline constexpr std::size_t kMaxHelpLines = 2000;
// The columns of text the help window shows in a line; a longer line is cut there.
inline constexpr int kHelpTextWidth = 68;

inline constexpr std::string_view kHelpFileMissing = "Help file cannot be found";
inline constexpr std::string_view kHelpTopicMissing = "No help for this topic can be found";
inline constexpr std::string_view kNoHelpTopic = "No help is available";

// The help file of the run, a path relative to the working directory (set at start-up).
void set_help_file(std::string path);
const std::string& help_file();

enum class HelpStatus { kFound, kNoFile, kNoTopic };
struct HelpTopic {
  HelpStatus status = HelpStatus::kNoFile;
  std::vector<std::string> lines;  // code page 437, trailing blanks and CR removed
};

// Looks `topic` up in the help text `file_text` / in the file at `path`.
HelpTopic find_help_topic(std::string_view file_text, std::string_view topic);
HelpTopic read_help_topic(const std::string& path, std::string_view topic);

// Shows the topic from the run's help file, or the message that fits when the topic is empty,
// the file is missing or lacks the topic; returns when the user closes the window. The screen
// under it is restored.
void show_help(Screen& screen, std::string_view topic);

}  // namespace zt
