// Golden screens: compares what a headless console shows with a reviewed file under
// tests/golden/NAME.txt; a run with ZT_UPDATE_GOLDEN=1 writes the files instead.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "services/terminal/headless_console.h"
#include "services/terminal/screen_image.h"

namespace zt::test {

// The golden form of a screen: 25 text lines, 25 attribute lines, then the cursor line.
std::string golden_snapshot(const ScreenImage& image);

// Use as EXPECT_TRUE(matches_golden(console, "phone_form")); a mismatch names the first
// differing line of the file.
::testing::AssertionResult matches_golden(const ScreenImage& image, std::string_view name);
::testing::AssertionResult matches_golden(const HeadlessConsole& console, std::string_view name);

}  // namespace zt::test
