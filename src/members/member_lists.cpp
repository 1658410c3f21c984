// MEMBER_MAINT and MEMBER_INQ: the two lists of the programmes by name. Both keep FFC:TYPE in
// their page table, so that positioning by the name key uses both of its parts.
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "members/members.h"

namespace zt {
namespace {

constexpr BrowseColumn kColumns[] = {
    // entry row  col  width  field
    {0, 4, 20, FFC::DESC},
    {0, 26, 23, FFC::MEMBER_NO},
};
constexpr FieldRef kHiddenKeys[] = {FFC::TYPE};

// --- MEMBER_MAINT ---

// clang-format off
constexpr ScreenText kMaintTexts[] = {
    // row col  text                                            attr
    { 2, 21, "ZORVAN-TELI",                                     kLightGreenOnBlack},
    { 3, 16, "MEMBERSHIP MAINTENANCE",                          kLightGreenOnBlack},
    {21,  5, "(INS to add, DEL to delete, ENTER to change)",   kLightGreenOnBlack},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kMemberMaint = {
    .file = FileId::FFCLUBS,
    .key = FFC::DESC_KEY,
    .layout = {.window = list_window(22, 51), .help = "TABLE", .texts = kMaintTexts},
    .locator = {.row = 4, .col = 4, .width = 20, .fills = FFC::DESC},
    .page = {.row = 5, .col = 3, .entries = 16, .rows_per_entry = 1, .bar_width = 47},
    .columns = kColumns,
    .hidden_keys = kHiddenKeys,
    .form = FF_MEM,
};

namespace {

// --- MEMBER_INQ ---

// clang-format off
constexpr ScreenText kInqTexts[] = {
    { 2, 21, "ZORVAN-TELI",          kLightGreenOnBlack},
    { 3, 16, "MEMBERSHIP INQUIRIES", kLightGreenOnBlack},
    { 4,  4, "Program: ",            kLightGreyOnBlack},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kMemberInq = {
    .file = FileId::FFCLUBS,
    .key = FFC::DESC_KEY,
    .layout = {.window = list_window(16, 50), .help = "MEMBER", .texts = kInqTexts},
    .locator = {.row = 4, .col = 13, .width = 20, .fills = FFC::DESC, .attr = kLightGreyOnBlack},
    .page = {.row = 5, .col = 3, .entries = 11, .rows_per_entry = 1, .bar_width = 46},
    .columns = kColumns,
    .hidden_keys = kHiddenKeys,
    .view = MEM_INQ,
};

void MEMBER_MAINT() {
  run_browse(kMemberMaint);
}
void MEMBER_INQ() {
  run_browse(kMemberInq);
}

}  // namespace zt
