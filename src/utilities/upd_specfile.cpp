// The settings form as instance data of the update-form engine.
#include "utilities/upd_specfile.h"

#include "data/specfile_layout.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "engines/work_variables.h"

namespace zt {
namespace {

constexpr ScreenText kTexts[] = {
    // row col  text                                   colours
    {2, 18, "ZORVAN-TELI", 0x31},
    {3, 13, "SPEC FILE MAINTENANCE", 0x31},
    {5, 3, "Which Printer are Reports to go to:"},
    {8, 3, "History Date for Reports:"},
    {10, 3, "Time Zone Offset:"},
};

constexpr ChoiceOption kPorts[] = {
    // row col  shown   stored
    {6, 9, "LPT1", "LPT1"},  {6, 14, "LPT2", "LPT2"}, {6, 19, "LPT3", "LPT3"},
    {6, 24, "COM1", "COM1"}, {6, 29, "COM2", "COM2"}, {6, 34, "COM3", "COM3"},
    {6, 39, "COM4", "COM4"},
};

// A first run that leaves the choice empty prints to the first parallel port.
bool port_chosen(FormRun&) {
  if (rec::text(SPC::PRINTER).find_first_not_of(' ') == std::string::npos) {
    rec::set_text(SPC::PRINTER, "LPT1");
  }
  return true;
}

constexpr FormField kFields[] = {
    {.row = 6,
     .col = 3,
     .field = SPC::PRINTER,
     .attributes = AUTO_COMPLETE,
     .check = port_chosen,
     .kind = FormFieldKind::kChoice,
     .options = kPorts},
    {.row = 8,
     .col = 29,
     .field = SPC::HIST_DATE,
     .picture = date_picture("m/dd/yyyy"),
     .attributes = UPPER | TRIM_LEFT | NUMLOCK | AUTO_COMPLETE | OVERWRITE},
    {.row = 10,
     .col = 21,
     .field = SPC::TZ_OFFSET,
     .picture = number_picture("Z0"),
     .attributes = NUMLOCK | OVERWRITE,
     .range = range(0, 24)},
};

}  // namespace

constexpr FormSpec kSettingsForm{
    .file = FileId::SPECFILE,
    .layout = {.window = form_window(11, 44), .help = "FILE_M", .texts = kTexts},
    // The settings form has no message line: row 0 lies outside its window.
    .message_row = 0,
    .message_col = 0,
    .fields = kFields,
};

void UPD_SPECFILE() {
  if (rec::get_by_pointer(FileId::SPECFILE, SPC::kSettingsRecord)) {
    ACTION = 2;
  } else {
    rec::clear(FileId::SPECFILE, rec::Fill::kBlanks);
    ACTION = 1;
  }
  run_form(kSettingsForm);
}

}  // namespace zt
