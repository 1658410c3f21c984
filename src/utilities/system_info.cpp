// The system information screen as a view: its texts as data, and the facts of this machine
// asked again each time the screen is drawn.
#include "utilities/system_info.h"

#include <cstdint>

#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "engines/view_engine.h"
#include "services/screen/picture.h"
#include "services/system/system_facts.h"
#include "services/text/cp437.h"
#include "services/time/day_number.h"

namespace zt {
namespace {

// The facts on the screen, from one look at the clock and the system for each drawing: the
// screen's own state while it is open.
struct ShownFacts {
  ClockReading moment;
  std::optional<OperatingSystem> system;
  std::string directory;
  std::optional<DiskSpace> space;
};

void look_again(ViewRun& view) {
  ShownFacts& shown = view.state<ShownFacts>();
  shown.moment = view.screen().clock().now();
  shown.system = operating_system();
  shown.directory = working_directory();
  shown.space = shown.directory.empty() ? std::nullopt : disk_space(shown.directory);
}

constexpr int kValueWidth = 28;  // from column 31 to the frame
constexpr std::string_view kNotKnown = "not known";

std::string today(const ScreenState& state) {
  const ShownFacts& shown = state.get<ShownFacts>();
  return format_date(shown.moment.today, DateForm::kLongYear);
}
std::string time_now(const ScreenState& state) {
  const ShownFacts& shown = state.get<ShownFacts>();
  return format_time_ampm(shown.moment.time_of_day);
}
std::string system_name(const ScreenState& state) {
  const ShownFacts& shown = state.get<ShownFacts>();
  return shown.system ? shown.system->name + " " + shown.system->machine : std::string(kNotKnown);
}
std::string kernel(const ScreenState& state) {
  const ShownFacts& shown = state.get<ShownFacts>();
  return shown.system ? shown.system->release : std::string(kNotKnown);
}
// A path too long for its place keeps its end, the part that tells one directory from another.
// The system names it in UTF-8; the screen shows code page 437, one byte a letter, so it is cut
// after the conversion and never inside a letter.
std::string directory(const ScreenState& state) {
  const ShownFacts& shown = state.get<ShownFacts>();
  if (shown.directory.empty()) return std::string(kNotKnown);
  std::string letters = cp437::from_utf8(shown.directory);
  if (letters.size() <= kValueWidth) return letters;
  return "..." + letters.substr(letters.size() - (kValueWidth - 3));
}
std::string megabytes(std::uint64_t bytes) {
  const std::uint64_t whole_megabytes = bytes / (1024 * 1024);
  const std::string text = format_number(static_cast<double>(whole_megabytes), "ZZZ,ZZZ,ZZZ,ZZ0");
  return text.substr(text.find_first_not_of(' '));
}
std::string free_space(const ScreenState& state) {
  const ShownFacts& shown = state.get<ShownFacts>();
  return shown.space ? megabytes(shown.space->free_bytes) + " MB free"
                     : "free space " + std::string(kNotKnown);
}
std::string disk_size(const ScreenState& state) {
  const ShownFacts& shown = state.get<ShownFacts>();
  return shown.space ? "of " + megabytes(shown.space->total_bytes) + " MB" : std::string();
}

constexpr std::uint8_t kTitleColours = kBlueOnCyan;

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text                                                    colours
    { 2, 25, "ZORVAN-TELI",                                             kTitleColours},
    { 3, 22, "SYSTEM INFORMATION",                                      kTitleColours},
    { 5,  4, "Version:"},
    { 5, 31, "3.3"},
    { 6,  4, "Operating System:"},
    { 7,  4, "Kernel:"},
    { 9,  4, "Working Directory:"},
    {13,  4, "The record files, the help file ZORVANTE.HLP and the"},
    {14,  4, "printer port map PORTS.MAP are kept in the working"},
    {15,  4, "directory. Press F1 on any screen for help on it."},
};

constexpr ShownField kValues[] = {
    // row col  worked out      width          colours
    { 2,  4, {}, {}, today,       10,           kTitleColours},
    { 2, 50, {}, {}, time_now,     7,           kTitleColours},
    { 6, 31, {}, {}, system_name, kValueWidth},
    { 7, 31, {}, {}, kernel,      kValueWidth},
    { 9, 31, {}, {}, directory,   kValueWidth},
    {10, 31, {}, {}, free_space,  kValueWidth},
    {11, 31, {}, {}, disk_size,   kValueWidth},
};
// clang-format on

}  // namespace

constexpr ViewSpec kSystemInfo = {
    .layout = {.window = form_window(17, 59), .help = "SYSTEM", .texts = kTexts},
    .values = kValues,
    .refresh = look_again,
    .refuses_add_and_delete = false,
};

void SYSTEM_INFO() {
  ShownFacts shown;
  run_view(kSystemInfo, ScreenState(shown));
}

}  // namespace zt
