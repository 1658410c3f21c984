// What both task forms share about hours: how they are shown and the values they may take.
#pragma once

#include "engines/form_engine.h"

namespace zt::task_hours {

// Up to three integer digits, the units digit always shown, two decimals: 999.99.
inline constexpr Picture kPicture = number_picture("ZZ0.99");
// Hours are never negative, although a number field lets "-" be typed.
inline constexpr RangeCheck kRange = range(0, 999.99);

}  // namespace zt::task_hours
