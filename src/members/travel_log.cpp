// TRAVLOG: the flights of the travel log by date, oldest first, without a locator.
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "engines/work_variables.h"
#include "members/members.h"

namespace zt {
namespace {

constexpr std::string_view kHelpLine = "       (Press F1 for Help)        ";
constexpr std::size_t kMenuLineWidth = 32;

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text                             attr
    { 2, 22, "ZORVAN-TELI",                      kLightGreenOnBlack},
    { 3, 22, "TRAVEL  LOG",                      kLightGreenOnBlack},
    {20, 14, "(INS to add, DEL to delete,",      kLightGreenOnBlack},
    {21, 13, "ENTER to select, ESC to exit)",    kLightGreenOnBlack},
};

constexpr BrowseColumn kColumns[] = {
    // entry row  col  width  field
    {0,  3,  8, LOG::DATE, date_picture("m/dd/yy")},
    {0, 13, 19, LOG::FROM_CITY},
    {0, 33, 19, LOG::TO_CITY},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kTravelLog = {
    .file = FileId::LOG,
    .key = LOG::DATE_KEY,
    .layout = {.window = list_window(22, 53), .help = "TABLE", .texts = kTexts},
    .page = {.row = 5, .col = 2, .entries = 15, .rows_per_entry = 1, .bar_width = 51},
    .columns = kColumns,
    .form = LOGMAINT,
};

void TRAVLOG() {
  assign_fixed(MENU_LINE, kHelpLine, kMenuLineWidth);
  run_browse(kTravelLog);
}

}  // namespace zt
