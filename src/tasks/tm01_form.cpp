// TM01: the update form of one task with every field. The description and the priority must
// be filled in; the hours lie between 0 and 999.99. The first two comment lines and the first
// four note lines move on by themselves at their 60th character, so they take running text.
#include "data/tskfile_layout.h"
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "tasks/task_hours.h"
#include "tasks/tasks.h"

namespace zt {
namespace {

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text
    { 2, 34, "ZORVAN-TELI"},
    { 3, 32, "TASK MAINTENANCE"},
    { 6,  4, "Description    :"},
    { 6, 56, "Priority :"},
    { 8,  4, "Estimated Time :"},
    { 8, 30, "Time Spent :"},
    { 8, 50, "Date Completed :"},
    {10,  4, "Comments :"},
    {14,  4, "Technical"},
    {15,  4, "Notes :"},
    {21,  4, "Waiting"},
    {22,  4, "On :"},
    {22, 47, "Assigned To:"},
};
constexpr PaintedArea kPainted[] = {
    // row col rows cols  attr
    { 6,  2, 17,  1, kBlueOnCyan},
    { 6,  3, 17, 74, kBlackOnCyan},
    { 6, 77, 17,  1, kBlueOnCyan},
    { 2, 25,  3, 32, kBlueOnCyan},
};

constexpr unsigned kTrim = TRIM_LEFT;
constexpr FormField kFields[] = {
    // row col  field              picture                   attributes                          help
    { 6, 20, TSK::DESC,        text_picture(30),         kTrim | REQUIRED | UPPER},
    { 6, 66, TSK::PRIORITY,    text_picture(1),          kTrim | REQUIRED},
    {.row = 8, .col = 20, .field = TSK::EST_TIME,   .picture = task_hours::kPicture,
     .attributes = NUMLOCK | INSERT, .range = task_hours::kRange},
    {.row = 8, .col = 42, .field = TSK::TIME_SPENT, .picture = task_hours::kPicture,
     .attributes = NUMLOCK | INSERT, .range = task_hours::kRange},
    { 8, 66, TSK::COMPLETED,   date_picture("m/dd/yyyy"), kTrim | UPPER | NUMLOCK | OVERWRITE, "DATE"},
    {10, 14, TSK::COMMENT1,    text_picture(60),         kTrim | AUTO_COMPLETE,              "NOTE"},
    {11, 14, TSK::COMMENT2,    text_picture(60),         kTrim | AUTO_COMPLETE,              "NOTE"},
    {12, 14, TSK::COMMENT3,    text_picture(60),         kTrim,                              "NOTE"},
    {14, 14, TSK::TECH_NOTE1,  text_picture(60),         kTrim | AUTO_COMPLETE,              "NOTE"},
    {15, 14, TSK::TECH_NOTE2,  text_picture(60),         kTrim | AUTO_COMPLETE,              "NOTE"},
    {16, 14, TSK::TECH_NOTE3,  text_picture(60),         kTrim | AUTO_COMPLETE,              "NOTE"},
    {17, 14, TSK::TECH_NOTE4,  text_picture(60),         kTrim | AUTO_COMPLETE,              "NOTE"},
    {18, 14, TSK::TECH_NOTE5,  text_picture(60),         kTrim | NUMLOCK,                    "NOTE"},
    {19, 14, TSK::TECH_NOTE6,  text_picture(60),         kTrim,                              "NOTE"},
    {21, 14, TSK::WAITING_ON,  text_picture(30),         kTrim},
    {22, 14, TSK::WAITING_ON2, text_picture(30),         kTrim | UPPER | OVERWRITE},
    {22, 61, TSK::ASSIGNED_TO, text_picture(15),         kTrim | OVERWRITE},
};
// clang-format on

}  // namespace

constexpr FormSpec kTaskForm = {
    .file = FileId::TSKFILE,
    .layout = {.window = {.rows = 23,
                          .cols = 77,
                          .attr = kBlackOnCyan,
                          .frame = Frame::kDouble,
                          .frame_attr = kBlackOnCyan},
               .help = "TASK",
               .painted = kPainted,
               .texts = kTexts},
    .message_row = 4,
    .message_col = 25,
    .fields = kFields,
};

std::span<const FormField> tm01_form_fields() {
  return kTaskForm.fields;
}

void TM01() {
  run_form(kTaskForm);
}

}  // namespace zt
