// FACT_NIX and NIX_MAINT: the city master file, every record of every type in CIT:CITY_KEY
// order, so that a city's general record, its hotels and a state of the same name stand
// together. The form takes any two characters as the record type; a code the travel guide
// does not read is written all the same, with a warning, so that a slip does not hide a record.
#include <algorithm>

#include "data/city_record_types.h"
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "engines/work_variables.h"
#include "master/master.h"

namespace zt {
namespace {

// --- FACT_NIX ---

// clang-format off
constexpr ScreenText kListTexts[] = {
    // row col  text                       attr
    { 2, 22, "ZORVAN-TELI MAINTENANCE",    kLightGreenOnBlack},
};

constexpr BrowseColumn kEntryColumns[] = {
    // entry row  col  width  field              picture
    {0,  3,  2, CIT::TYPE},
    {1,  3, 19, CIT::CITY},
    {1, 23, 19, CIT::BASE_DESC},
    {1, 43,  2, CIT::STATE},
    {1, 46,  6, CIT::COUNTRY},
    {1, 50,  3, CIT::RATING},                                 // over the country's 5th and 6th
    {1, 54,  8, CIT::RATING_DATE, date_picture("m/dd/yy")},
    {2,  3, 60, CIT::DESC1},
    {3,  3, 60, CIT::DESC2},
    {4,  3, 60, CIT::DESC3},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kCityFile = {
    .file = FileId::CITY,
    .key = CIT::CITY_KEY,
    .layout = {.window = list_window(25, 64), .help = "TABLE", .texts = kListTexts},
    .locator = {.row = 2, .col = 3, .width = 19, .fills = CIT::CITY, .any_key_empties = true},
    .page = {.row = 3, .col = 2, .entries = 4, .rows_per_entry = 5, .bar_width = 62},
    .columns = kEntryColumns,
    .form = NIX_MAINT,
};

namespace {

// --- NIX_MAINT ---

inline constexpr std::string_view kTypeNotInGuide = "TYPE NOT IN THE TRAVEL GUIDE";

bool read_by_the_guide(std::string_view type) {
  return std::find(std::begin(CIT::kRecordTypes), std::end(CIT::kRecordTypes), type) !=
         std::end(CIT::kRecordTypes);
}

// The record type completed: a code none of the guide's lists reads is kept, and the message
// line says so. A running Ctrl-Enter pass stops in the next field, so the warning is read before
// the record is saved; Ctrl-Enter there saves it.
bool warn_of_a_type_the_guide_skips(FormRun& form) {
  if (read_by_the_guide(rec::text(CIT::TYPE))) return true;
  MESSAGE = std::string(kTypeNotInGuide);
  form.edit_again(form.current() + 1);
  return true;
}

// clang-format off
constexpr ScreenText kFormTexts[] = {
    // row col  text
    { 2, 27, "ZORV-NIX CITY MAINTENANCE"},
    { 4,  3, "RECORD TYPE:"},
    { 5,  3, "CITY       :"},
    { 6,  3, "STATE      :"},
    { 7,  3, "COUNTRY    :"},
    { 8,  3, "BASE DESC  :"},
    { 9,  3, "RATING     :"},
    { 9, 22, "PRICE:"},
    {10,  3, "RATING DATE:"},
    {11,  3, "DESC 1     :"},
    {12,  3, "DESC 2     :"},
    {13,  3, "DESC 3     :"},
};

constexpr FormField kFormFields[] = {
    // row col  field            picture                  attributes                                        help
    {.row = 4, .col = 15, .field = CIT::TYPE, .picture = text_picture(2),
     .attributes = UPPER | TRIM_LEFT | AUTO_COMPLETE | OVERWRITE, .check = warn_of_a_type_the_guide_skips},
    { 5, 15, CIT::CITY,        text_picture(19),        REQUIRED | TRIM_LEFT | OVERWRITE,                 "CITY    "},
    { 6, 15, CIT::STATE,       text_picture(2),         UPPER | TRIM_LEFT | AUTO_COMPLETE | OVERWRITE,    "STATE"},
    { 7, 15, CIT::COUNTRY,     text_picture(6),         TRIM_LEFT | AUTO_COMPLETE | OVERWRITE,            "COUNTRY"},
    { 8, 15, CIT::BASE_DESC,   text_picture(19),        TRIM_LEFT | OVERWRITE},
    { 9, 15, CIT::RATING,      text_picture(3),         UPPER | TRIM_LEFT | OVERWRITE},
    {.row = 9, .col = 29, .field = CIT::PRICE, .picture = number_picture("ZZ0"),
     .attributes = INSERT | AUTO_COMPLETE | NUMLOCK, .range = range(0, 999)},
    {10, 15, CIT::RATING_DATE, date_picture("m/dd/yy"), OVERWRITE | NUMLOCK},
    {11, 15, CIT::DESC1,       text_picture(60),        TRIM_LEFT},
    {12, 15, CIT::DESC2,       text_picture(60),        TRIM_LEFT},
    {13, 15, CIT::DESC3,       text_picture(60),        TRIM_LEFT},
};
// clang-format on

}  // namespace

constexpr FormSpec kCityForm = {
    .file = FileId::CITY,
    .layout = {.window = {.rows = 14,
                          .cols = 76,
                          .attr = kBlackOnCyan,
                          .frame = Frame::kDouble,
                          .frame_attr = kBlueOnCyan},
               .help = "FORM",
               .texts = kFormTexts},
    .message_row = 3,
    .message_col = 24,
    .fields = kFormFields,
};

void FACT_NIX() {
  run_browse(kCityFile);
}

void NIX_MAINT() {
  run_form(kCityForm);
}

}  // namespace zt
