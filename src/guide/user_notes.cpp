// The user's own notes on cities in USR_CITY.DAT: USER_TAB, the travel guide's read-only look-up
// with the eight note lines in its panel; USR_CITY_TAB, the list that maintains them; and
// USR_FROM, the form of one notes record. One city may have several notes records.
#include "data/layouts.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "guide/city_family.h"
#include "guide/guide.h"

namespace zt {
namespace {

using city_family::kPrompt;
using city_family::kTitle;

// --- USER_TAB ---

// clang-format off
constexpr ScreenText kLookUpTexts[] = {
    // row col  text                attr
    { 2, 29, "ZORVAN-TELI",         kTitle},
    { 3, 24, "USER",                kTitle},
    { 3, 29, "CITY INFORMATION",    kTitle},
    { 5, 18, "Look up City: ",      kPrompt},
    {14,  3, "City:"},
    {14, 31, "State:"},
    {14, 43, "Country:"},
    {15,  3, "Information:"},
};
constexpr RuleLine kLookUpRules[] = {{13}};
constexpr BrowseColumn kLookUpColumns[] = {
    // entry row  col  width  field
    {0, 21, 19, USR::CITY},
    {0, 41,  2, USR::STATE},
    {0, 45,  3, USR::COUNTRY},
};
// The notes line by line, one below the other, blank lines included.
constexpr ShownField kLookUpPanel[] = {
    // row col  field
    {14,  9, USR::CITY},
    {14, 38, USR::STATE},
    {14, 52, USR::COUNTRY},
    {16,  4, USR::NOTE_LINE[0]},
    {17,  4, USR::NOTE_LINE[1]},
    {18,  4, USR::NOTE_LINE[2]},
    {19,  4, USR::NOTE_LINE[3]},
    {20,  4, USR::NOTE_LINE[4]},
    {21,  4, USR::NOTE_LINE[5]},
    {22,  4, USR::NOTE_LINE[6]},
    {23,  4, USR::NOTE_LINE[7]},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kUserNotesLookUp = {
    .file = FileId::USR_CITY,
    .key = USR::CITY_KEY,
    .layout = {.window = placed(list_window(24, 66), 2, 5),
               .help = "USER",
               .texts = kLookUpTexts,
               .rules = kLookUpRules},
    .locator = {.row = 5,
                .col = 32,
                .width = 19,
                .fills = USR::CITY,
                .attr = kPrompt,
                .any_key_empties = true},
    .page = {.row = 7, .col = 20, .entries = 6, .rows_per_entry = 1, .bar_width = 29},
    .columns = kLookUpColumns,
    .detail = kLookUpPanel,
};

namespace {

// --- USR_CITY_TAB ---

// clang-format off
constexpr ScreenText kMaintTexts[] = {
    { 2, 14, "ZORVAN-TELI",                         kTitle},
    { 3,  3, "USER CITY INFORMATION MAINTENANCE",   kTitle},
    {20,  6, "(INS to add, DEL to Delete,",         kTitle},
    {21,  5, "ENTER to Change, ESC to exit)",       kTitle},
};
constexpr BrowseColumn kMaintColumns[] = {
    {0,  6, 19, USR::CITY},
    {0, 26,  2, USR::STATE},
    {0, 30,  3, USR::COUNTRY},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kUserNotesList = {
    .file = FileId::USR_CITY,
    .key = USR::CITY_KEY,
    .layout = {.window = list_window(22, 37), .help = "TABLE", .texts = kMaintTexts},
    .page = {.row = 5, .col = 5, .entries = 15, .rows_per_entry = 1, .bar_width = 29},
    .columns = kMaintColumns,
    .form = USR_FROM,
};

namespace {

// --- USR_FROM ---

// clang-format off
constexpr ScreenText kFormTexts[] = {
    { 2, 32, "ZORVAN-TELI",             kBlueOnCyan},
    { 3, 27, "USER CITY MAINTENANCE",   kBlueOnCyan},
    { 5,  4, "City  :"},
    { 5, 32, "State:"},
    { 5, 44, "Country:"},
    { 7,  4, "Notes :"},
};

constexpr unsigned kPlace = UPPER | TRIM_LEFT | AUTO_COMPLETE | OVERWRITE;
constexpr FormField kFormFields[] = {
    // row col  field         picture            attributes          help
    { 5, 11, USR::CITY,    text_picture(19), REQUIRED | kPlace,  "CITY"},
    { 5, 39, USR::STATE,   text_picture(2),  kPlace,             "STATE"},
    { 5, 53, USR::COUNTRY, text_picture(3),  kPlace,             "COUNTRY"},
    // The notes are edited line by line and kept as typed: no trimming moves a line's text or
    // drops a blank line, so a note on line 8 stays on line 8.
    {.row = 7, .col = 11, .field = USR::NOTES, .attributes = OVERWRITE, .help = "FREE_TEX",
     .kind = FormFieldKind::kText, .rows = USR::kNoteLines, .cols = USR::kNoteLineWidth},
};
// clang-format on

}  // namespace

constexpr FormSpec kUserNotesForm = {
    .file = FileId::USR_CITY,
    .layout = {.window = form_window(15, 72), .help = "FORM", .texts = kFormTexts},
    .message_row = 4,
    .message_col = 23,
    .fields = kFormFields,
};

void USER_TAB() {
  run_browse(kUserNotesLookUp);
}
void USR_CITY_TAB() {
  run_browse(kUserNotesList);
}
void USR_FROM() {
  run_form(kUserNotesForm);
}

}  // namespace zt
