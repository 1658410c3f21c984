// MEM_INQ: one membership shown whole, for reading, as a view: it writes nothing, and refuses
// the adding and deleting of the inquiry list behind it.
#include "data/layouts.h"
#include "engines/view_engine.h"
#include "members/members.h"
#include "members/membership_labels.h"

namespace zt {
namespace {

using namespace membership_screen;

// clang-format off
constexpr ScreenText kTitles[] = {
    { 2, 35, "ZORVAN-TELI",                           kBlueOnCyan},
    { 3, 18, "FREQUENT TRAVELER PROGRAM MEMBERSHIPS", kBlueOnCyan},
    { 3, 56, "INQUIRY",                               kBlueOnCyan},
    {16, 21, "A)irline  C)ar Rental  H)otel  B)ankcard  O)ther"},
    { 2,  3, "_"},  // where the pause waits
};

constexpr ShownField kValues[] = {
    // row           col             field
    {kDesc.row,      kDesc.col,      FFC::DESC},
    {kMemberNo.row,  kMemberNo.col,  FFC::MEMBER_NO},
    {kAddress1.row,  kAddress1.col,  FFC::ADDRESS1},
    {kAddress2.row,  kAddress2.col,  FFC::ADDRESS2},
    {kCity.row,      kCity.col,      FFC::CITY},
    {kState.row,     kState.col,     FFC::STATE},
    {kZip.row,       kZip.col,       FFC::ZIP},
    {kResPhone.row,  kResPhone.col,  FFC::RES_PHONE},
    {kAcctPhone.row, kAcctPhone.col, FFC::ACCT_PHONE},
    {kNote1.row,     kNote1.col,     FFC::NOTE1},
    {kNote2.row,     kNote2.col,     FFC::NOTE2},
    {16,             17,             FFC::TYPE},
    {kBalance.row,   kBalance.col,   FFC::BALANCE},     // the form's displays: Z,ZZZ,ZZ0, Z,ZZ0 and 0.99
    {kMinFlight.row, kMinFlight.col, FFC::MIN_FLIGHT},
    {kBusMult.row,   kBusMult.col,   FFC::BUS_MULT},
    {kFirstMult.row, kFirstMult.col, FFC::FIRST_MULT},
};
// clang-format on

constexpr auto kTexts = concat(kTitles, kLabels);
}  // namespace

constexpr ViewSpec kMembershipView = {
    .layout = {.window = kWindow, .help = "MEMBER", .texts = kTexts},
    .values = kValues,
};

void MEM_INQ() {
  run_view(kMembershipView);
}

}  // namespace zt
