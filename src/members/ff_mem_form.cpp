// FF_MEM: the update form of one programme membership. The two multipliers must lie between
// 1.00 and 9.99, because the travel log multiplies a flight's points by them; nothing else is
// checked, and a blank name or type is accepted.
#include "engines/form_engine.h"
#include "members/members.h"
#include "members/membership_labels.h"

namespace zt {
namespace {

using namespace membership_screen;

// The upper bound is also the largest value the one-digit picture "0.99" of both multiplier fields
// can hold, so raising it to 10.00 needs wider pictures too. The lower bound refuses 0.99 as well
// as zero, so a multiplier cannot reduce a flight's points.
constexpr RangeCheck kMultiplierRange = range(1.00, 9.99);

// clang-format off
constexpr ScreenText kTitles[] = {
    { 2, 35, "ZORVAN-TELI",                           kBlueOnCyan},
    { 3, 22, "FREQUENT TRAVELER PROGRAM MEMBERSHIPS", kBlueOnCyan},
    // the words after each type letter of the choice
    {16, 21, ")irline"},
    {16, 30, ")ar Rental"},
    {16, 42, ")otel"},
    {16, 49, ")ankcard"},
    {16, 59, ")ther"},
};

// Each letter stands one column left of its words in kTitles: "A" at column 20 and ")irline" at 21
// read as "A)irline". Move the two together. The stored letter is what the record keeps, so
// changing one leaves saved memberships with a code that matches no option.
constexpr ChoiceOption kProgramTypes[] = {
    // row col  shown  stored
    {16, 20, "A", "A"},
    {16, 29, "C", "C"},
    {16, 41, "H", "H"},
    {16, 48, "B", "B"},
    {16, 58, "O", "O"},
};

// Without REQUIRED a blank text passes, and without UPPER even the state keeps the case it was
// typed in.
constexpr unsigned kTrim = TRIM_LEFT;
// The type row has no position of its own because its options carry theirs. The pictures limit the
// amounts: seven digits for the balance, up to 9,999,999, and four for the flight minimum, up to
// 9,999.
constexpr FormField kFields[] = {
    // row          col            field            picture                    attributes                              help
    {kDesc.row,     kDesc.col,     FFC::DESC,       text_picture(20),          kTrim},
    {kMemberNo.row, kMemberNo.col, FFC::MEMBER_NO,  text_picture(23),          kTrim},
    {kAddress1.row, kAddress1.col, FFC::ADDRESS1,   text_picture(30),          kTrim,                                  "ADDRESS"},
    {kAddress2.row, kAddress2.col, FFC::ADDRESS2,   text_picture(30),          kTrim,                                  "ADDRESS"},
    {kCity.row,     kCity.col,     FFC::CITY,       text_picture(19),          kTrim | OVERWRITE,                      "CITY"},
    {kState.row,    kState.col,    FFC::STATE,      text_picture(2),           kTrim,                                  "STATE"},
    {kZip.row,      kZip.col,      FFC::ZIP,        text_picture(10),          kTrim,                                  "ZIP"},
    {kResPhone.row, kResPhone.col, FFC::RES_PHONE,  text_picture(14),          kTrim | NUMLOCK,                        "PHONE"},
    {kAcctPhone.row,kAcctPhone.col,FFC::ACCT_PHONE, text_picture(14),          kTrim | NUMLOCK},
    {kNote1.row,    kNote1.col,    FFC::NOTE1,      text_picture(60),          kTrim,                                  "NOTE"},
    {kNote2.row,    kNote2.col,    FFC::NOTE2,      text_picture(60),          kTrim},
    {.field = FFC::TYPE, .kind = FormFieldKind::kChoice, .options = kProgramTypes},
    {kBalance.row,  kBalance.col,  FFC::BALANCE,    number_picture("Z,ZZZ,ZZ0"), NUMLOCK | OVERWRITE},
    {kMinFlight.row,kMinFlight.col,FFC::MIN_FLIGHT, number_picture("Z,ZZ0"),   NUMLOCK | AUTO_COMPLETE | OVERWRITE},
    {.row = kBusMult.row,   .col = kBusMult.col,   .field = FFC::BUS_MULT,   .picture = number_picture("0.99"),
     .attributes = NUMLOCK | AUTO_COMPLETE | OVERWRITE, .range = kMultiplierRange},
    {.row = kFirstMult.row, .col = kFirstMult.col, .field = FFC::FIRST_MULT, .picture = number_picture("0.99"),
     .attributes = NUMLOCK | OVERWRITE,                 .range = kMultiplierRange},
};
// clang-format on

constexpr auto kTexts = concat(kTitles, kLabels);

}  // namespace

constexpr FormSpec kMembershipForm = {
    .file = FileId::FFCLUBS,
    .layout = {.window = kWindow, .help = "MEMBER", .texts = kTexts},
    .message_row = 4,
    .message_col = 26,
    .fields = kFields,
};

// The span views a table that lives as long as the program, so a caller may keep it. It is the
// same table the form runs on.
std::span<const FormField> ff_mem_form_fields() {
  return kMembershipForm.fields;
}

// Only the constant spec is passed on, so the record to edit must be settled in shared state
// before the call.
void FF_MEM() {
  run_form(kMembershipForm);
}

}  // namespace zt
