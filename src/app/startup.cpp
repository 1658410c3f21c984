// Start-up: the screen is cleared, the help file named, the ten files opened in their fixed order
// (a missing file created, damaged keys rebuilt, a damaged memo or damaged records made afresh
// from what can be read and told once, anything else a stop message that repeats until the user
// ends the program), then the main menu runs.
#include "app/startup.h"

#include <string>
#include <vector>

#include "app/procedures.h"
#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/screen/help.h"
#include "services/screen/message_window.h"
#include "services/screen/screen.h"
#include "services/screen/stop_message.h"
#include "services/system/folders.h"

namespace zt {
namespace {

constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr std::uint8_t kBlackOnLightGrey = 0x70;
constexpr int kNoticeRow = 25;
constexpr std::size_t kScreenWidth = 80;

std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// A failure start-up cannot get past: the same message for as long as the user answers Enter.
[[noreturn]] void stop_for_good(const std::string& message) {
  for (;;) stop_message(message);
}

void show_rebuild_notice(Screen& s, const std::string& name) {
  std::string notice = "REBUILDING KEY FILES FOR " + name;
  if (notice.size() > kScreenWidth) notice.resize(kScreenWidth);
  std::string line((kScreenWidth - notice.size()) / 2, ' ');
  line += notice;
  line.resize(kScreenWidth, ' ');
  s.set_colours(kBlackOnLightGrey);
  s.show(kNoticeRow, 1, line, kBlackOnLightGrey);
  // Shown now, before the rebuild starts: on a large file it takes a while.
  s.present();
}

// The data folder's own help file, else the installed one; a help file that is in neither place
// is named all the same, and the help window says it cannot be found.
std::filesystem::path help_file_of_run(const std::filesystem::path& directory,
                                       const std::filesystem::path& installed_help) {
  std::filesystem::path own = directory / "ZORVANTE.HLP";
  if (installed_help.empty() || entry_exists(own)) return own;
  return installed_help;
}

void clear_rebuild_notice(Screen& s) {
  s.set_colours(kLightGreyOnBlack);
  s.blank(kNoticeRow, 1, 1, static_cast<int>(kScreenWidth));
}

// What the repairs of one file kept and saved, in one window the user closes before the start
// goes on; a start that repairs nothing shows none.
void tell_repairs(Screen& s, const std::vector<RecordFile::Repair>& repairs) {
  std::string text;
  for (const RecordFile::Repair& repair : repairs)
    text += (text.empty() ? "" : "\n\n") + repair_notice(repair);
  if (!text.empty()) message_window(s, text);
}

}  // namespace

void G_OPENFILES2(FileId id, const std::filesystem::path& directory) {
  RecordFile& file = data_file(id);
  const std::string name = trimmed(file.name());
  int code = file.open(directory);
  if (code == record_error::kNone) return;

  Screen& s = screen();
  std::vector<RecordFile::Repair> repairs;
  auto note_repairs = [&] {
    repairs.insert(repairs.end(), file.repairs().begin(), file.repairs().end());
  };
  // A damaged memo is made afresh under the same notice as a key rebuild, and the file opened
  // again; a memo that is no file at all stops the run below.
  if (code == record_error::kInvalidMemoFile) {
    show_rebuild_notice(s, name);
    code = file.remake_memo(directory);
    note_repairs();
    clear_rebuild_notice(s);
  }
  switch (code) {
    case record_error::kNone:
      break;
    case record_error::kRebuildKeys:
      show_rebuild_notice(s, name);
      code = file.rebuild_keys();
      note_repairs();
      // Records on pages that cannot be read: the file is made afresh from those that can.
      if (code == record_error::kDataFileDamaged) {
        code = file.salvage_records(directory);
        note_repairs();
      }
      if (code != record_error::kNone) {
        stop_for_good("Cannot Build " + name + " - Error: " + std::string(file.error_text()));
      }
      clear_rebuild_notice(s);
      break;
    case record_error::kFileNotFound:
      if (file.create(directory) != record_error::kNone) {
        stop_for_good("Cannot Create " + name + " - Error: " + std::string(file.error_text()));
      }
      return;
    case record_error::kMemoNotFound:
      stop_for_good("Cannot Open Memo File for " + name + std::string(file.error_text()));
    default:
      stop_for_good("Cannot Open " + name + " - Error: " + std::string(file.error_text()));
  }
  tell_repairs(s, repairs);
}

void G_OPENFILES(const std::filesystem::path& directory) {
  for (FileId id : kOpeningOrder) G_OPENFILES2(id, directory);
  // A flight saved with its programme's credit just before the last run ended may have
  // reached only the log; its programme takes the credit in now.
  complete_linked_writes();
  screen().clear();
}

void ZORVANTE(const std::filesystem::path& directory, const std::filesystem::path& installed_help) {
  Screen& s = screen();
  s.set_colours(kLightGreyOnBlack);
  s.clear();
  set_help_file(help_file_of_run(directory, installed_help).string());
  G_OPENFILES(directory);
  s.reset_colours();
  find_procedure("MAIN_MENU")();
}

int run_program(const std::filesystem::path& directory,
                const std::filesystem::path& installed_help) {
  try {
    ZORVANTE(directory, installed_help);
  } catch (const ProgramEnd& end) {
    close_data_files();
    return end.status();
  } catch (...) {
    close_data_files();
    throw;
  }
  close_data_files();
  return 0;
}

void close_data_files() {
  close_all_data_files();
}

}  // namespace zt
