// TSKFILE.DAT: the task list.
#pragma once

#include "data/field_ref.h"

namespace zt::TSK {

// Lays out a 663-byte task record mixing text, packed hours and a date text, with one key led by
// the done flag and one led by who is being waited on. kLayout publishes the fields in record
// order along with both keys.
inline constexpr FileId kFile = FileId::TSKFILE;

inline constexpr FieldRef DESC = text_field(kFile, "TSK:DESC", 0, 30);
inline constexpr FieldRef PRIORITY = text_field(kFile, "TSK:PRIORITY", 30, 1);
inline constexpr FieldRef EST_TIME = decimal_field(kFile, "TSK:EST_TIME", 31, 3, 2, "ZZ0.99");
inline constexpr FieldRef TIME_SPENT = decimal_field(kFile, "TSK:TIME_SPENT", 34, 3, 2, "ZZ0.99");
inline constexpr FieldRef COMPLETED = date_text_field(kFile, "TSK:COMPLETED", 37);
inline constexpr FieldRef COMMENT1 = text_field(kFile, "TSK:COMMENT1", 47, 60);
inline constexpr FieldRef COMMENT2 = text_field(kFile, "TSK:COMMENT2", 107, 60);
inline constexpr FieldRef COMMENT3 = text_field(kFile, "TSK:COMMENT3", 167, 60);
inline constexpr FieldRef TECH_NOTE1 = text_field(kFile, "TSK:TECH_NOTE1", 227, 60);
inline constexpr FieldRef TECH_NOTE2 = text_field(kFile, "TSK:TECH_NOTE2", 287, 60);
inline constexpr FieldRef TECH_NOTE3 = text_field(kFile, "TSK:TECH_NOTE3", 347, 60);
inline constexpr FieldRef TECH_NOTE4 = text_field(kFile, "TSK:TECH_NOTE4", 407, 60);
inline constexpr FieldRef TECH_NOTE5 = text_field(kFile, "TSK:TECH_NOTE5", 467, 60);
inline constexpr FieldRef TECH_NOTE6 = text_field(kFile, "TSK:TECH_NOTE6", 527, 60);
inline constexpr FieldRef WAITING_ON = text_field(kFile, "TSK:WAITING_ON", 587, 30);
inline constexpr FieldRef ASSIGNED_TO = text_field(kFile, "TSK:ASSIGNED_TO", 617, 15);
inline constexpr FieldRef DONE = text_field(kFile, "TSK:DONE", 632, 1);
// Sits at the end of the record, away from WAITING_ON, though the two are neighbours in the wait
// key.
inline constexpr FieldRef WAITING_ON2 = text_field(kFile, "TSK:WAITING_ON2", 633, 30);

inline constexpr FieldRef kFields[] = {DESC,        PRIORITY,   EST_TIME,   TIME_SPENT, COMPLETED,
                                       COMMENT1,    COMMENT2,   COMMENT3,   TECH_NOTE1, TECH_NOTE2,
                                       TECH_NOTE3,  TECH_NOTE4, TECH_NOTE5, TECH_NOTE6, WAITING_ON,
                                       ASSIGNED_TO, DONE,       WAITING_ON2};

// A 1 + 10 + 1 + 3 = 15-byte value. COMPLETED is ordered as text with the month first, so "
// 2/01/1996" comes before " 3/01/1995".
inline constexpr FieldRef kStatusKeyParts[] = {DONE, COMPLETED, PRIORITY, EST_TIME};
// A 30 + 30 + 10 + 1 = 71-byte value; WAITING_ON2 matters only among tasks with the same
// WAITING_ON.
inline constexpr FieldRef kWaitKeyParts[] = {WAITING_ON, WAITING_ON2, COMPLETED, PRIORITY};
inline constexpr KeyRef STATUS_KEY{kFile, 0, "TSK:STATUS_KEY", kStatusKeyParts, true, false};
inline constexpr KeyRef WAIT_KEY{kFile, 1, "TSK:WAIT_KEY", kWaitKeyParts, true, false};
inline constexpr KeyRef kKeys[] = {STATUS_KEY, WAIT_KEY};

inline constexpr FileLayout kLayout{kFile, "TSKFILE.DAT", "TSK", 663, kFields, kKeys};

}  // namespace zt::TSK
