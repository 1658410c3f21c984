// FFCLUBS.DAT: one record per frequent-traveller programme membership.
#pragma once

#include "data/field_ref.h"

namespace zt::FFC {

// Describes the record as compile-time constants: the fields lie end to end from offset 0 to 294,
// kFields collects them in that order, and kLayout ties them to the single key. Resizing one field
// shifts the offsets of all fields after it and the record size, so these have to change together.
inline constexpr FileId kFile = FileId::FFCLUBS;

inline constexpr FieldRef DESC = text_field(kFile, "FFC:DESC", 0, 20);
inline constexpr FieldRef MEMBER_NO = text_field(kFile, "FFC:MEMBER_NO", 20, 23);
inline constexpr FieldRef ADDRESS1 = text_field(kFile, "FFC:ADDRESS1", 43, 30);
inline constexpr FieldRef ADDRESS2 = text_field(kFile, "FFC:ADDRESS2", 73, 30);
inline constexpr FieldRef CITY = text_field(kFile, "FFC:CITY", 103, 19);
inline constexpr FieldRef STATE = text_field(kFile, "FFC:STATE", 122, 2);
inline constexpr FieldRef ZIP = text_field(kFile, "FFC:ZIP", 124, 10);
inline constexpr FieldRef RES_PHONE = text_field(kFile, "FFC:RES_PHONE", 134, 14);
inline constexpr FieldRef ACCT_PHONE = text_field(kFile, "FFC:ACCT_PHONE", 148, 14);
inline constexpr FieldRef NOTE1 = text_field(kFile, "FFC:NOTE1", 162, 60);
inline constexpr FieldRef NOTE2 = text_field(kFile, "FFC:NOTE2", 222, 60);
// The 7 counts digits, not bytes: 7 digits and a sign pack into 7 / 2 + 1 = 4 bytes, so the next
// field starts at 286.
inline constexpr FieldRef BALANCE = decimal_field(kFile, "FFC:BALANCE", 282, 7, 0, "Z,ZZZ,ZZ0");
inline constexpr FieldRef MIN_FLIGHT = decimal_field(kFile, "FFC:MIN_FLIGHT", 286, 5, 0, "Z,ZZ0");
// Held as hundredths: 1.50 is stored as 150, and 9.99 is the largest value that fits.
inline constexpr FieldRef BUS_MULT = decimal_field(kFile, "FFC:BUS_MULT", 289, 1, 2, "0.99");
inline constexpr FieldRef FIRST_MULT = decimal_field(kFile, "FFC:FIRST_MULT", 291, 1, 2, "0.99");
inline constexpr FieldRef TYPE = text_field(kFile, "FFC:TYPE", 293, 1);

inline constexpr FieldRef kFields[] = {DESC,       MEMBER_NO, ADDRESS1,   ADDRESS2, CITY,  STATE,
                                       ZIP,        RES_PHONE, ACCT_PHONE, NOTE1,    NOTE2, BALANCE,
                                       MIN_FLIGHT, BUS_MULT,  FIRST_MULT, TYPE};

// TYPE follows DESC, so it only separates records whose descriptions are equal.
inline constexpr FieldRef kDescKeyParts[] = {DESC, TYPE};
inline constexpr KeyRef DESC_KEY{kFile, 0, "FFC:DESC_KEY", kDescKeyParts, true, false};
inline constexpr KeyRef kKeys[] = {DESC_KEY};

inline constexpr FileLayout kLayout{kFile, "FFCLUBS.DAT", "FFC", 294, kFields, kKeys};

}  // namespace zt::FFC
