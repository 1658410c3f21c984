// What the membership form and the membership inquiry share: the window, its labels and the
// places of the sixteen fields, so that the inquiry shows every value where the form edits it.
#pragma once

#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "engines/screen_layout.h"

namespace zt::membership_screen {

inline constexpr WindowSpec kWindow = form_window(20, 78);

// clang-format off
inline constexpr ScreenText kLabels[] = {
    // row col  text
    { 5,  4, "Description :"},
    { 5, 39, "Membership #:"},
    { 7,  4, "Address"},
    { 9,  4, "City/State"},
    { 9, 42, "Zip:"},
    {11,  4, "Reservations:"},
    {11, 33, "Account Info:"},
    {13,  4, "Notes"},
    {16,  4, "Program Type:"},
    {18,  4, "Current Point Balance:"},
    {18, 43, "Minimum per Flight:"},
    {19,  4, "Business Class Point Multiplier:"},
    {19, 43, "First Class Multiplier:"},
};
// clang-format on

// Rows and columns of the data fields, in the order the form visits them.
struct Place {
  int row;
  int col;
};
inline constexpr Place kDesc{5, 17}, kMemberNo{5, 53}, kAddress1{7, 17}, kAddress2{8, 17},
    kCity{9, 17}, kState{9, 37}, kZip{9, 47}, kResPhone{11, 17}, kAcctPhone{11, 47}, kNote1{13, 17},
    kNote2{14, 17}, kBalance{18, 27}, kMinFlight{18, 66}, kBusMult{19, 37}, kFirstMult{19, 67};

}  // namespace zt::membership_screen
