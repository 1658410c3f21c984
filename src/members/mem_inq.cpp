// MEM_INQ: one membership shown whole, for reading. It has no data fields, only a pause, so it
// is drawn here rather than run as an update form: a form would write at its last stop.
#include "members/members.h"
#include "members/membership_labels.h"
#include "screens/record_access.h"
#include "screens/work_variables.h"
#include "services/screen/fields.h"
#include "services/terminal/keys.h"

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

struct ShownValue {
  Place at;
  FieldRef field;
};
constexpr ShownValue kValues[] = {
    {kDesc,      FFC::DESC},
    {kMemberNo,  FFC::MEMBER_NO},
    {kAddress1,  FFC::ADDRESS1},
    {kAddress2,  FFC::ADDRESS2},
    {kCity,      FFC::CITY},
    {kState,     FFC::STATE},
    {kZip,       FFC::ZIP},
    {kResPhone,  FFC::RES_PHONE},
    {kAcctPhone, FFC::ACCT_PHONE},
    {kNote1,     FFC::NOTE1},
    {kNote2,     FFC::NOTE2},
    {{16, 17},   FFC::TYPE},
    {kBalance,   FFC::BALANCE},     // the form's displays: Z,ZZZ,ZZ0, Z,ZZ0 and 0.99
    {kMinFlight, FFC::MIN_FLIGHT},
    {kBusMult,   FFC::BUS_MULT},
    {kFirstMult, FFC::FIRST_MULT},
};
// clang-format on

constexpr auto kTexts = with_labels(kTitles);
constexpr ScreenLayout kInquiryLayout = {.window = kWindow, .help = "MEMBER", .texts = kTexts};

constexpr int kRefusalBeeps = 3;

}  // namespace

void MEM_INQ() {
  Screen& screen = zt::screen();
  if (ACTION == 1 || ACTION == 3) {
    // Nothing is added or deleted from the inquiry list; ACTION stays so the list is kept.
    for (int i = 0; i < kRefusalBeeps; ++i) screen.beep();
    return;
  }
  const OpenLayout window(screen, kInquiryLayout);
  for (const ShownValue& v : kValues) screen.show(v.at.row, v.at.col, rec::shown(v.field));

  FieldSet fields(screen);
  fields.set_help(kInquiryLayout.help);
  fields.add_pause();
  fields.alert(key::kCtrlEsc);
  for (;;) {
    fields.select(1);
    fields.accept();
    const int key = fields.last_key();
    if (key == key::kEnter || key == key::kEsc || key == key::kCtrlEsc || key == key::kCtrlEnter)
      return;
  }
}

}  // namespace zt
