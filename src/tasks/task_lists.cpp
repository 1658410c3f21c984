// TM00 and TL03: the two lists of the tasks by status. Both keep every field of the status key
// in their page table, so that positioning uses the whole key; TL03 shows only the description.
#include "data/tskfile_layout.h"
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "tasks/tasks.h"

namespace zt {
namespace {

// The frames of both lists are blue on green; their insides are painted over.
constexpr std::uint8_t kFrameColours = pc_attr(PcColour::kBlue, PcColour::kGreen);  // 0x21

// --- TM00 ---

// clang-format off
constexpr ScreenText kMaintTexts[] = {
    // row col  text
    { 2, 20, "ZORVAN-TELI"},
    { 3, 18, "TASK MAINTENANCE"},
    {21,  5, "(INS to add, DEL to delete, ESC to exit)"},
};
constexpr PaintedArea kMaintPainted[] = {
    // row col rows cols  attr
    { 2,  2, 19, 47, kYellowOnBlack},
    {21,  2,  1, 47, kWhiteOnBlack},
    {21,  4,  1, 43, kLightGreenOnBlack},
    { 2, 15,  2, 20, kLightGreenOnBlack},
};
constexpr BrowseColumn kMaintColumns[] = {
    // entry row  col  width  field
    {0,  3, 30, TSK::DESC},
    {0, 35,  1, TSK::PRIORITY},
    {0, 38, 10, TSK::COMPLETED},
};
// clang-format on
constexpr FieldRef kMaintHiddenKeys[] = {TSK::DONE, TSK::EST_TIME};

}  // namespace

constexpr BrowseSpec kTaskMaint = {
    .file = FileId::TSKFILE,
    .key = TSK::STATUS_KEY,
    .layout = {.window = {.rows = 22,
                          .cols = 49,
                          .attr = kYellowOnBlack,
                          .frame = Frame::kDouble,
                          .frame_attr = kFrameColours},
               .help = "TABLE",
               .painted = kMaintPainted,
               .texts = kMaintTexts},
    .page = {.row = 5, .col = 2, .entries = 16, .rows_per_entry = 1, .bar_width = 47},
    .columns = kMaintColumns,
    .hidden_keys = kMaintHiddenKeys,
    .form = TM01,
};

namespace {

// --- TL03 ---

// clang-format off
constexpr ScreenText kStatusTexts[] = {
    // row col  text
    { 2, 15, "ZORVAN-TELI"},
    { 3, 11, "UPDATE TASK STATUS"},
    {21,  2, "(press ENTER to select, ESC to exit)"},
};
constexpr PaintedArea kStatusPainted[] = {
    // row col rows cols  attr
    { 2,  2, 20, 36, kWhiteOnBlack},
    { 5,  2, 16, 36, kYellowOnBlack},
    {21,  2,  1, 37, kLightGreenOnBlack},
    { 3,  9,  1, 22, kLightGreenOnBlack},
};
constexpr BrowseColumn kStatusColumns[] = {
    // entry row  col  width  field
    {0,  5, 30, TSK::DESC},
};
// clang-format on
constexpr FieldRef kStatusHiddenKeys[] = {TSK::DONE, TSK::COMPLETED, TSK::PRIORITY, TSK::EST_TIME};

}  // namespace

constexpr BrowseSpec kTaskStatus = {
    .file = FileId::TSKFILE,
    .key = TSK::STATUS_KEY,
    .layout = {.window = {.rows = 22,
                          .cols = 38,
                          .attr = kYellowOnBlack,
                          .frame = Frame::kDouble,
                          .frame_attr = kFrameColours},
               .help = "TABLE",
               .painted = kStatusPainted,
               .texts = kStatusTexts},
    .page = {.row = 5, .col = 4, .entries = 16, .rows_per_entry = 1, .bar_width = 32},
    .columns = kStatusColumns,
    .hidden_keys = kStatusHiddenKeys,
    .form = TL04,
};

void TM00() {
  run_browse(kTaskMaint);
}
void TL03() {
  run_browse(kTaskStatus);
}

}  // namespace zt
