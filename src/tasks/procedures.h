// The task list's procedures by their system names, with the screen each opens: the app joins
// this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "tasks/task_reports.h"
#include "tasks/tasks.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kTaskProcedures[] = {
    // name     procedure  screen
    {"TM00",    TM00,      kTaskMaint},
    {"TM01",    TM01,      kTaskForm},
    {"TL03",    TL03,      kTaskStatus},
    {"TL04",    TL04,      kStatusForm},
    {"TLR02",   TLR02},
    {"TLR03",   TLR03},
    {"TLR_04",  TLR_04},
};
// clang-format on

}  // namespace zt
