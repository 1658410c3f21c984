// USR_CITY.DAT: the user's notes on cities; the notes are a memo of 8 lines of 60 characters
// kept in USR_CITY.MEM and read and written together with the record.
#pragma once

#include "data/field_ref.h"

namespace zt::USR {

inline constexpr FileId kFile = FileId::USR_CITY;

inline constexpr FieldRef CITY = text_field(kFile, "USR:CITY", 0, 19);
inline constexpr FieldRef STATE = text_field(kFile, "USR:STATE", 19, 2);
inline constexpr FieldRef COUNTRY = text_field(kFile, "USR:COUNTRY", 21, 3);

inline constexpr int kNoteLines = 8;
inline constexpr int kNoteLineWidth = 60;
inline constexpr FieldRef NOTES = memo_field(kFile, "USR:NOTES", 0, kNoteLines* kNoteLineWidth);
// USR:NOTE_LINE 1 to 8 are NOTE_LINE[0] to NOTE_LINE[7].
inline constexpr FieldRef NOTE_LINE[kNoteLines] = {
    memo_field(kFile, "USR:NOTE_LINE", 0 * kNoteLineWidth, kNoteLineWidth),
    memo_field(kFile, "USR:NOTE_LINE", 1 * kNoteLineWidth, kNoteLineWidth),
    memo_field(kFile, "USR:NOTE_LINE", 2 * kNoteLineWidth, kNoteLineWidth),
    memo_field(kFile, "USR:NOTE_LINE", 3 * kNoteLineWidth, kNoteLineWidth),
    memo_field(kFile, "USR:NOTE_LINE", 4 * kNoteLineWidth, kNoteLineWidth),
    memo_field(kFile, "USR:NOTE_LINE", 5 * kNoteLineWidth, kNoteLineWidth),
    memo_field(kFile, "USR:NOTE_LINE", 6 * kNoteLineWidth, kNoteLineWidth),
    memo_field(kFile, "USR:NOTE_LINE", 7 * kNoteLineWidth, kNoteLineWidth),
};

inline constexpr FieldRef kFields[] = {CITY, STATE, COUNTRY};

inline constexpr FieldRef kCityKeyParts[] = {CITY, STATE, COUNTRY};
inline constexpr KeyRef CITY_KEY{kFile, 0, "USR:CITY_KEY", kCityKeyParts, true, false};
inline constexpr KeyRef kKeys[] = {CITY_KEY};

inline constexpr FileLayout kLayout{kFile,   "USR_CITY.DAT", "USR", 24,
                                    kFields, kKeys,          NOTES, "USR_CITY.MEM"};

}  // namespace zt::USR
