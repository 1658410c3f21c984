// X_REF.DAT: partnerships between airlines and other travel vendors.
#pragma once

#include "data/field_ref.h"

namespace zt::X_R {

// Describes a 161-byte record of five text fields laid end to end, with two keys over the same
// three fields: one leads with the airline, the other with the partner, so a partnership can be
// looked up from either side.
inline constexpr FileId kFile = FileId::X_REF;

inline constexpr FieldRef AIRLINE = text_field(kFile, "X_R:AIRLINE", 0, 20);
inline constexpr FieldRef PARTNER = text_field(kFile, "X_R:PARTNER", 20, 20);
inline constexpr FieldRef TYPE = text_field(kFile, "X_R:TYPE", 40, 1);
inline constexpr FieldRef NOTES1 = text_field(kFile, "X_R:NOTES1", 41, 60);
inline constexpr FieldRef NOTES2 = text_field(kFile, "X_R:NOTES2", 101, 60);

inline constexpr FieldRef kFields[] = {AIRLINE, PARTNER, TYPE, NOTES1, NOTES2};

inline constexpr FieldRef kAirKeyParts[] = {AIRLINE, TYPE, PARTNER};
inline constexpr FieldRef kPartKeyParts[] = {PARTNER, TYPE, AIRLINE};
inline constexpr KeyRef AIR_KEY{kFile, 0, "X_R:AIR_KEY", kAirKeyParts, true, false};
inline constexpr KeyRef PART_KEY{kFile, 1, "X_R:PART_KEY", kPartKeyParts, true, false};
inline constexpr KeyRef kKeys[] = {AIR_KEY, PART_KEY};

// 161 is the end of the last field, 101 + 60; a field added or widened moves it.
inline constexpr FileLayout kLayout{kFile, "X_REF.DAT", "X_R", 161, kFields, kKeys};

}  // namespace zt::X_R
