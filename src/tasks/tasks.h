// The task list's screens: the maintenance list with the full form of a task, and the status
// list with the short form that marks a task done.
#pragma once

#include <span>

namespace zt {

struct BrowseSpec;
struct FormField;
struct FormSpec;

// "TASK MAINTENANCE": the tasks in status order (open ones first, then the finished ones by
// their completion date); Ins, Enter and Del go through TM01. With ACTION 4 on entry, Enter
// picks the highlighted task.
void TM00();
// The update form of one task, every field, by ACTION (1 add, 2 change, 3 delete).
void TM01();
// The fields of TM01 with their pictures and rules, so that values reaching the file without
// the screen (an import) pass the rules that typing them would.
std::span<const FormField> tm01_form_fields();
// "UPDATE TASK STATUS": the descriptions in the same order; Enter opens TL04.
void TL03();
// The short form: the completion date and the hours spent, the rest of the task shown or kept.
void TL04();

// Their screens.
extern const BrowseSpec kTaskMaint, kTaskStatus;
extern const FormSpec kTaskForm, kStatusForm;

}  // namespace zt
