// PHONE.DAT: the phone book.
#pragma once

#include "data/field_ref.h"

namespace zt::PHO {

// Lays out a 266-byte record made up entirely of text, so each width is a plain byte count and a
// cleared record is all blanks. Both keys start with TYPE, which divides the book into groups that
// are then ordered by name or by postal code.
inline constexpr FileId kFile = FileId::PHONE;

inline constexpr FieldRef NAME = text_field(kFile, "PHO:NAME", 0, 30);
inline constexpr FieldRef PHONE = text_field(kFile, "PHO:PHONE", 30, 14);
inline constexpr FieldRef PHONE_D1 = text_field(kFile, "PHO:PHONE_D1", 44, 8);
inline constexpr FieldRef PHONE1 = text_field(kFile, "PHO:PHONE1", 52, 14);
inline constexpr FieldRef PHONE_D2 = text_field(kFile, "PHO:PHONE_D2", 66, 8);
inline constexpr FieldRef PHONE2 = text_field(kFile, "PHO:PHONE2", 74, 14);
inline constexpr FieldRef PHONE_D3 = text_field(kFile, "PHO:PHONE_D3", 88, 8);
inline constexpr FieldRef PHONE3 = text_field(kFile, "PHO:PHONE3", 96, 14);
inline constexpr FieldRef NOTE = text_field(kFile, "PHO:NOTE", 110, 60);
inline constexpr FieldRef ADDRESS1 = text_field(kFile, "PHO:ADDRESS1", 170, 30);
inline constexpr FieldRef ADDRESS2 = text_field(kFile, "PHO:ADDRESS2", 200, 30);
inline constexpr FieldRef CITY = text_field(kFile, "PHO:CITY", 230, 19);
inline constexpr FieldRef STATE = text_field(kFile, "PHO:STATE", 249, 2);
inline constexpr FieldRef COUNTRY = text_field(kFile, "PHO:COUNTRY", 251, 3);
inline constexpr FieldRef ZIP = text_field(kFile, "PHO:ZIP", 254, 10);
inline constexpr FieldRef SPARE = text_field(kFile, "PHO:SPARE", 264, 1);
// Last byte of the record but first component of both keys: key order is set by the part lists
// below, not by the offsets.
inline constexpr FieldRef TYPE = text_field(kFile, "PHO:TYPE", 265, 1);

inline constexpr FieldRef kFields[] = {NAME,     PHONE,   PHONE_D1, PHONE1,   PHONE_D2, PHONE2,
                                       PHONE_D3, PHONE3,  NOTE,     ADDRESS1, ADDRESS2, CITY,
                                       STATE,    COUNTRY, ZIP,      SPARE,    TYPE};

// A 1 + 30 = 31-byte value. To start at a name, TYPE has to be filled in as well, because it is
// compared first.
inline constexpr FieldRef kNameKeyParts[] = {TYPE, NAME};
// ZIP is text, so it is ordered character by character and not as a number: "10001" comes before
// "9".
inline constexpr FieldRef kZipKeyParts[] = {TYPE, ZIP};
inline constexpr KeyRef NAME_KEY{kFile, 0, "PHO:NAME_KEY", kNameKeyParts, true, false};
inline constexpr KeyRef ZIP_KEY{kFile, 1, "PHO:ZIP_KEY", kZipKeyParts, true, false};
inline constexpr KeyRef kKeys[] = {NAME_KEY, ZIP_KEY};

inline constexpr FileLayout kLayout{kFile, "PHONE.DAT", "PHO", 266, kFields, kKeys};

}  // namespace zt::PHO
