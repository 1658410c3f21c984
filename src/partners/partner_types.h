// The partner type letters of X_REF.DAT, as the form stores them and the look-ups select by
// them, compared exactly as stored.
#pragma once

#include <string_view>

namespace zt::partner_type {

inline constexpr std::string_view kCar = "C";
inline constexpr std::string_view kHotel = "H";
inline constexpr std::string_view kBankCard = "B";
inline constexpr std::string_view kAirline = "A";
inline constexpr std::string_view kOther = "O";

}  // namespace zt::partner_type
