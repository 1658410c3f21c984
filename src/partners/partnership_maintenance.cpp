// FF_X_MAIN and FF_X: the list of every partnership link by airline and the update form of one
// link. X_R:TYPE rides in the page table so that positioning by the airline key uses all three
// of its parts. No field is required: a link with a blank airline or partner can be kept.
#include "data/layouts.h"
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "partners/partner_types.h"
#include "partners/partners.h"

namespace zt {
namespace {

// --- FF_X_MAIN ---

// clang-format off
constexpr ScreenText kListTexts[] = {
    // row col  text
    { 2, 18, "ZORVAN-TELI"},
    { 3,  5, "TRAVEL VENDOR PARTNERSHIP MAINTENANCE"},
    {21,  4, "(INS to add, DEL to delete, ESC to exit)"},
};
constexpr PaintedArea kListPainted[] = {
    // row col rows cols attr
    { 2,  6, 1, 31, kLightGreenOnBlack},
    { 3,  4, 1, 39, kLightGreenOnBlack},
    {21,  3, 1, 41, kLightGreenOnBlack},
};
constexpr BrowseColumn kListColumns[] = {
    // entry row  col  width  field
    {0,  3, 20, X_R::AIRLINE},
    {0, 24, 20, X_R::PARTNER},
};
// clang-format on
constexpr FieldRef kHiddenKeys[] = {X_R::TYPE};

}  // namespace

constexpr BrowseSpec kLinkList = {
    .file = FileId::X_REF,
    .key = X_R::AIR_KEY,
    .layout = {.window = list_window(22, 45),
               .help = "TABLE",
               .painted = kListPainted,
               .texts = kListTexts},
    .locator = {.row = 4, .col = 4, .width = 20, .fills = X_R::AIRLINE},
    .page = {.row = 5, .col = 2, .entries = 16, .rows_per_entry = 1, .bar_width = 43},
    .columns = kListColumns,
    .hidden_keys = kHiddenKeys,
    .form = FF_X,
};

namespace {

// --- FF_X ---

// clang-format off
constexpr ScreenText kFormTexts[] = {
    // row col  text
    { 2, 35, "ZORVAN-TELI"},
    { 3, 22, "TRAVEL VENDOR PARTNERSHIP MAINTENANCE"},
    { 5,  4, "Airline Name"}, { 5, 16, ":"},
    { 6,  4, "Partner Name"}, { 6, 16, ":"},
    { 7,  4, "Partner Type"}, { 7, 16, ":"},
    { 9,  4, "Notes"},        { 9, 16, ":"},
    // the words after each type letter of the choice
    { 7, 21, ")ar"},
    { 7, 26, ")otel"},
    { 7, 33, ")ankcard"},
    { 7, 43, ")irline"},
    { 7, 52, ")ther"},
};
constexpr PaintedArea kFormPainted[] = {
    // row col rows cols attr
    { 3, 24, 1, 25, kBlueOnCyan},
};

constexpr ChoiceOption kTypeChoice[] = {
    // row col  shown             stored
    {7, 20, partner_type::kCar,      partner_type::kCar},
    {7, 25, partner_type::kHotel,    partner_type::kHotel},
    {7, 32, partner_type::kBankCard, partner_type::kBankCard},
    {7, 42, partner_type::kAirline,  partner_type::kAirline},
    {7, 51, partner_type::kOther,    partner_type::kOther},
};

constexpr FormField kFormFields[] = {
    // row col  field          picture           attributes              help
    { 5, 17, X_R::AIRLINE,  text_picture(20), TRIM_LEFT | OVERWRITE},
    { 6, 17, X_R::PARTNER,  text_picture(20), TRIM_LEFT | OVERWRITE},
    {.row = 7, .col = 17, .field = X_R::TYPE, .kind = FormFieldKind::kChoice, .options = kTypeChoice},
    { 9, 17, X_R::NOTES1,   text_picture(60), TRIM_LEFT,              "NOTE"},
    {10, 17, X_R::NOTES2,   text_picture(60), TRIM_LEFT | OVERWRITE,  "NOTE"},
};
// clang-format on

}  // namespace

constexpr FormSpec kLinkForm = {
    .file = FileId::X_REF,
    .layout = {.window = form_window(12, 78),
               .help = "FORM",
               .painted = kFormPainted,
               .texts = kFormTexts},
    .message_row = 4,
    .message_col = 26,
    .fields = kFormFields,
};

void FF_X_MAIN() {
  run_browse(kLinkList);
}
std::span<const FormField> ff_x_form_fields() {
  return kLinkForm.fields;
}

void FF_X() {
  run_form(kLinkForm);
}

}  // namespace zt
