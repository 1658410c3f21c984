// LOG.DAT: the travel log, one record per flight.
#pragma once

#include "data/field_ref.h"

namespace zt::LOG {

// Lays out a 74-byte flight record that stores its date as a day number, and orders it by that
// date through one key.
inline constexpr FileId kFile = FileId::LOG;

inline constexpr FieldRef DATE = long_field(kFile, "LOG:DATE", 0, "m/dd/yy");
inline constexpr FieldRef AIRLINE = text_field(kFile, "LOG:AIRLINE", 4, 20);
inline constexpr FieldRef FLIGHT = text_field(kFile, "LOG:FLIGHT", 24, 4);
inline constexpr FieldRef CLASS = text_field(kFile, "LOG:CLASS", 28, 1);
inline constexpr FieldRef FROM_CITY = text_field(kFile, "LOG:FROM_CITY", 29, 19);
inline constexpr FieldRef TO_CITY = text_field(kFile, "LOG:TO_CITY", 48, 19);
// Five digits take 5 / 2 + 1 = 3 bytes, 67 to 69.
inline constexpr FieldRef MILES = decimal_field(kFile, "LOG:MILES", 67, 5, 0, "ZZ,ZZ0");
inline constexpr FieldRef POINTS = decimal_field(kFile, "LOG:POINTS", 70, 7, 0);

inline constexpr FieldRef kFields[] = {DATE,      AIRLINE, FLIGHT, CLASS,
                                       FROM_CITY, TO_CITY, MILES,  POINTS};

// Day numbers grow with the calendar, so this key runs chronologically; several flights on one day
// are accepted.
inline constexpr FieldRef kDateKeyParts[] = {DATE};
inline constexpr KeyRef DATE_KEY{kFile, 0, "LOG:DATE_KEY", kDateKeyParts, true, false};
inline constexpr KeyRef kKeys[] = {DATE_KEY};

inline constexpr FileLayout kLayout{kFile, "LOG.DAT", "LOG", 74, kFields, kKeys};

}  // namespace zt::LOG
