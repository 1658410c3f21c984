// The record-type codes that share CITY.DAT, compared exactly with CIT:TYPE (two characters,
// upper case, blank-padded).
#pragma once

#include <string_view>

namespace zt::CIT {

inline constexpr std::string_view kCityGeneral = "C ";
inline constexpr std::string_view kHotel = "H ";
inline constexpr std::string_view kRestaurant = "R ";
inline constexpr std::string_view kAirport = "A ";  // its abbreviation is in CIT:RATING
inline constexpr std::string_view kThingsToDo = "TD";
inline constexpr std::string_view kRadioStation = "B ";
inline constexpr std::string_view kEducation = "E ";
inline constexpr std::string_view kCorporation = "CR";
inline constexpr std::string_view kStateRecord = "SR";
inline constexpr std::string_view kNationRecord = "NR";

inline constexpr std::string_view kRecordTypes[] = {
    kCityGeneral,  kHotel,     kRestaurant,  kAirport,     kThingsToDo,
    kRadioStation, kEducation, kCorporation, kStateRecord, kNationRecord};

}  // namespace zt::CIT
