// MILEAGE.DAT: one record per city pair with its distance.
#pragma once

#include "data/field_ref.h"

namespace zt::MIL {

// Lays out a 61-byte record holding two places side by side and the miles between them, with one
// key over the city names and one over the abbreviations.
inline constexpr FileId kFile = FileId::MILEAGE;

inline constexpr FieldRef FROM_CITY = text_field(kFile, "MIL:FROM_CITY", 0, 19);
inline constexpr FieldRef FROM_STATE = text_field(kFile, "MIL:FROM_STATE", 19, 2);
inline constexpr FieldRef FROM_COUNTRY = text_field(kFile, "MIL:FROM_COUNTRY", 21, 3);
inline constexpr FieldRef FROM_ABBR = text_field(kFile, "MIL:FROM_ABBR", 24, 3);
inline constexpr FieldRef TO_CITY = text_field(kFile, "MIL:TO_CITY", 27, 19);
inline constexpr FieldRef TO_STATE = text_field(kFile, "MIL:TO_STATE", 46, 2);
inline constexpr FieldRef TO_COUNTRY = text_field(kFile, "MIL:TO_COUNTRY", 48, 3);
inline constexpr FieldRef TO_ABBR = text_field(kFile, "MIL:TO_ABBR", 51, 3);
inline constexpr FieldRef MILES = decimal_field(kFile, "MIL:MILES", 54, 5, 0, "ZZ,ZZ0");
inline constexpr FieldRef SPARE = long_field(kFile, "MIL:SPARE", 57);  // reserved, kept zero

inline constexpr FieldRef kFields[] = {FROM_CITY, FROM_STATE, FROM_COUNTRY, FROM_ABBR, TO_CITY,
                                       TO_STATE,  TO_COUNTRY, TO_ABBR,      MILES,     SPARE};

// State and country are not part of this 38-byte key, so cities of the same name in different
// states give equal values, which the key accepts.
inline constexpr FieldRef kCityKeyParts[] = {FROM_CITY, TO_CITY};
// The order of the pair counts: AAA to BBB and BBB to AAA are different 6-byte values, so both
// directions can be stored, but each only once.
inline constexpr FieldRef kAbbrKeyParts[] = {FROM_ABBR, TO_ABBR};
inline constexpr KeyRef CITY_KEY{kFile, 0, "MIL:CITY_KEY", kCityKeyParts, true, false};
// The one key of the system without duplicates.
inline constexpr KeyRef ABBR_KEY{kFile, 1, "MIL:ABBR_KEY", kAbbrKeyParts, false, false};
inline constexpr KeyRef kKeys[] = {CITY_KEY, ABBR_KEY};

inline constexpr FileLayout kLayout{kFile, "MILEAGE.DAT", "MIL", 61, kFields, kKeys};

}  // namespace zt::MIL
