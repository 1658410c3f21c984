// CITY.DAT: the travel guide's master data; one layout for every kind of record, told apart
// by CIT:TYPE (see city_record_types.h).
#pragma once

#include "data/field_ref.h"

namespace zt::CIT {

// Describes the 237-byte CITY.DAT record as constants: fields, then keys built from those fields,
// then kLayout tying both to the file. Fields lie end to end, so resizing one moves all that
// follow and changes the record length.
inline constexpr FileId kFile = FileId::CITY;

inline constexpr FieldRef TYPE = text_field(kFile, "CIT:TYPE", 0, 2);
inline constexpr FieldRef CITY = text_field(kFile, "CIT:CITY", 2, 19);
inline constexpr FieldRef STATE = text_field(kFile, "CIT:STATE", 21, 2);
inline constexpr FieldRef COUNTRY = text_field(kFile, "CIT:COUNTRY", 23, 6);
inline constexpr FieldRef BASE_DESC = text_field(kFile, "CIT:BASE_DESC", 29, 19);
inline constexpr FieldRef RATING = text_field(kFile, "CIT:RATING", 48, 3);
// Takes two bytes, 51 and 52; RATING_DATE follows at 53.
inline constexpr FieldRef PRICE = decimal_field(kFile, "CIT:PRICE", 51, 3, 0, "ZZ0");
inline constexpr FieldRef RATING_DATE = long_field(kFile, "CIT:RATING_DATE", 53, "m/dd/yy");
inline constexpr FieldRef DESC1 = text_field(kFile, "CIT:DESC1", 57, 60);
inline constexpr FieldRef DESC2 = text_field(kFile, "CIT:DESC2", 117, 60);
inline constexpr FieldRef DESC3 = text_field(kFile, "CIT:DESC3", 177, 60);

inline constexpr FieldRef kFields[] = {TYPE,  CITY,        STATE, COUNTRY, BASE_DESC, RATING,
                                       PRICE, RATING_DATE, DESC1, DESC2,   DESC3};

inline constexpr FieldRef kCityKeyParts[] = {CITY, STATE, COUNTRY, TYPE};
// Airport records keep their abbreviation in RATING, so this key also orders airports by
// abbreviation. TYPE is no part of it, so record types can be interleaved.
inline constexpr FieldRef kRatingKeyParts[] = {RATING, BASE_DESC, PRICE};
// Leading with TYPE keeps one kind of record together, by city.
inline constexpr FieldRef kTypeKeyParts[] = {TYPE, CITY, STATE, COUNTRY};
inline constexpr KeyRef CITY_KEY{kFile, 0, "CIT:CITY_KEY", kCityKeyParts, true, false};
inline constexpr KeyRef RATING_KEY{kFile, 1, "CIT:RATING_KEY", kRatingKeyParts, true, false};
inline constexpr KeyRef TYPE_KEY{kFile, 2, "CIT:TYPE_KEY", kTypeKeyParts, true, true};
// Listed by key number: CITY_KEY is 0, TYPE_KEY is 2.
inline constexpr KeyRef kKeys[] = {CITY_KEY, RATING_KEY, TYPE_KEY};

inline constexpr FileLayout kLayout{kFile, "CITY.DAT", "CIT", 237, kFields, kKeys};

}  // namespace zt::CIT
