// The figures shown beside every city pair of the distance lists: air miles, kilometres and an
// estimated flight time, worked out from the stored miles when a line is filled.
#pragma once

#include <cstdint>
#include <string>

namespace zt {

// Air miles in kilometres (x 1.609344), rounded to the nearest whole kilometre.
std::int64_t kilometres_for_miles(std::int64_t miles);

// 0.133 minutes a mile (about 451 miles an hour) plus 30 minutes on the ground; the fraction of
// a minute is dropped. Worked in thousandths of a minute so that 1,000 miles is exactly 163.
std::int64_t flight_minutes(std::int64_t miles);

// Five characters: the hours blank-padded to two, a colon and two-digit minutes (" 2:43").
// A flight of a day or more keeps counting hours ("25:10") while they fit in two digits;
// beyond that, or for a negative time, the whole field shows "*****" like an overflowing number.
std::string flight_time_text(std::int64_t minutes);

// The three columns as the lists show them: miles and kilometres six wide with a thousands
// comma (kilometres past 99,999 overflow as "******"), the time five wide.
std::string air_miles_text(std::int64_t miles);
std::string air_kilometres_text(std::int64_t miles);
std::string flight_time_for_miles(std::int64_t miles);

}  // namespace zt
