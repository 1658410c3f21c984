// PHONE_MAINT and PHONE_INQ: the two browse lists of the phone book by name. Both carry
// PHO:TYPE in their page table so that positioning by the name key uses both of its parts.
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "phone/phone.h"

namespace zt {
namespace {

constexpr BrowseColumn kColumns[] = {
    // entry row  col  width  field
    {0, 4, 30, PHO::NAME},
    {0, 36, 14, PHO::PHONE},
};
constexpr FieldRef kHiddenKeys[] = {PHO::TYPE};

// --- PHONE_MAINT ---

// clang-format off
constexpr ScreenText kMaintTexts[] = {
    { 2, 22, "ZORVAN-TELI"},
    { 3, 16, "PHONE BOOK MAINTENANCE"},
    {21,  5, "(INS to add, DEL to delete, ENTER to select)"},
};
constexpr PaintedArea kMaintPainted[] = {
    // row col rows cols attr
    { 2, 12, 2, 36, kLightGreenOnBlack},
    {21,  4, 1, 46, kLightGreenOnBlack},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kPhoneMaint = {
    .file = FileId::PHONE,
    .key = PHO::NAME_KEY,
    .layout = {.window = list_window(22, 52),
               .help = "TABLE",
               .painted = kMaintPainted,
               .texts = kMaintTexts},
    .locator = {.row = 4, .col = 4, .width = 30, .fills = PHO::NAME},
    .page = {.row = 5, .col = 3, .entries = 16, .rows_per_entry = 1, .bar_width = 48},
    .columns = kColumns,
    .hidden_keys = kHiddenKeys,
    .form = PHONE,
};

namespace {

// --- PHONE_INQ ---

// clang-format off
constexpr ScreenText kInqTexts[] = {
    { 2, 32, "ZORVAN-TELI",       kLightGreenOnBlack},
    { 3, 29, "ONLINE PHONE BOOK", kLightGreenOnBlack},
    { 4,  4, "Look Up Name: ",    kLightGreyOnBlack},
    {15,  4, "Name:"},
    {17,  4, "Phone:"},
    {20,  4, "Address:"},
    {22,  4, "City/State:"},
    {24,  4, "Notes:"},
};
constexpr RuleLine kInqRules[] = {{14}};

// The detail part: the record last placed in the buffer.
constexpr ShownField kInqDetail[] = {
    // row col  field
    {15, 16, PHO::NAME},
    {17, 16, PHO::PHONE},    {17, 33, PHO::PHONE_D2}, {17, 42, PHO::PHONE2},
    {18,  4, PHO::PHONE_D1}, {18, 16, PHO::PHONE1},   {18, 33, PHO::PHONE_D3}, {18, 42, PHO::PHONE3},
    {20, 16, PHO::ADDRESS1},
    {21, 16, PHO::ADDRESS2},
    {22, 16, PHO::CITY},     {22, 36, PHO::STATE},    {22, 40, PHO::ZIP},
    {24, 11, PHO::NOTE},
};
constexpr BrowseColumn kInqColumns[] = {
    {0, 18, 30, PHO::NAME},
    {0, 50, 14, PHO::PHONE},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kPhoneInq = {
    .file = FileId::PHONE,
    .key = PHO::NAME_KEY,
    .layout = {.window = list_window(25, 72),
               .help = "PHONE_B",
               .texts = kInqTexts,
               .rules = kInqRules},
    .locator = {.row = 4, .col = 18, .width = 30, .fills = PHO::NAME, .attr = kLightGreyOnBlack},
    .page = {.row = 5, .col = 17, .entries = 9, .rows_per_entry = 1, .bar_width = 48},
    .columns = kInqColumns,
    .hidden_keys = kHiddenKeys,
    .detail = kInqDetail,
};

void PHONE_MAINT() {
  run_browse(kPhoneMaint);
}
void PHONE_INQ() {
  run_browse(kPhoneInq);
}

}  // namespace zt
