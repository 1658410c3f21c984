// TL04: the short status form of a task. Only the completion date and the hours spent are
// edited; the description stands where other forms show their message, with the priority and
// the estimate beside the entries, and every other field is written back as it was read.
// A delete asks its question on the free row below the entries, so that one Enter never
// deletes a task unasked.
#include "data/tskfile_layout.h"
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "engines/work_variables.h"
#include "tasks/task_hours.h"
#include "tasks/tasks.h"

namespace zt {
namespace {

constexpr int kQuestionRow = 7;
constexpr int kQuestionCol = 2;

// The form's message, shown only while it asks whether to delete (after a failed delete, the
// service's error text until the next key).
std::string delete_question(const ScreenState&) {
  return ACTION == 3 ? centred(MESSAGE, kMessageWidth) : std::string();
}

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text
    { 2, 12, "ZORVAN-TELI"},
    { 3,  8, "UPDATE TASK STATUS"},
    { 5,  5, "Date Complete"},
    { 5, 20, ":"},
    { 6,  5, "Hours Spent"},
    { 6, 20, ":"},
    { 8,  5, "Priority       :"},
    { 9,  5, "Estimated Hours:"},
};
constexpr PaintedArea kPainted[] = {
    // row col rows cols  attr
    { 3,  7,  1, 21, kBlueOnCyan},
};

constexpr FormField kFields[] = {
    {.row = 5, .col = 21, .field = TSK::COMPLETED, .picture = date_picture("m/dd/yyyy"),
     .attributes = TRIM_LEFT | UPPER | NUMLOCK | OVERWRITE, .help = "DATE"},
    {.row = 6, .col = 21, .field = TSK::TIME_SPENT, .picture = task_hours::kPicture,
     .attributes = NUMLOCK | INSERT, .range = task_hours::kRange},
};

constexpr ShownField kShown[] = {
    // row col  field          picture
    {4,  2, TSK::DESC,     text_picture(30)},
    {8, 21, TSK::PRIORITY, text_picture(1)},
    {9, 21, TSK::EST_TIME, task_hours::kPicture},
    {.row = kQuestionRow, .col = kQuestionCol, .compute = delete_question, .width = kMessageWidth},
};
// clang-format on

}  // namespace

constexpr FormSpec kStatusForm = {
    .file = FileId::TSKFILE,
    .layout = {.window = {.rows = 10,
                          .cols = 32,
                          .attr = kBlackOnCyan,
                          .frame = Frame::kDouble,
                          .frame_attr = kBlackOnCyan},
               .help = "FORM",
               .painted = kPainted,
               .texts = kTexts},
    // The description takes the message's place: the form has no message line.
    .message_row = 0,
    .message_col = 0,
    .fields = kFields,
    .shown = kShown,
};

void TL04() {
  run_form(kStatusForm);
}

}  // namespace zt
