// PHONE: the update form of one phone-book entry. Entry runs across the 2 x 2 block of numbers
// row by row: the main number, the third number's label and number, then the second number's
// label and number and the fourth's.
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "phone/phone.h"

namespace zt {
namespace {

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text                      attr
    { 2, 32, "ZORVAN-TELI",               kBlueOnCyan},
    { 3, 27, "PHONE BOOK MAINTENANCE",    kBlueOnCyan},
    { 5,  4, "Name    :"},
    { 6,  4, "Phone   :"},
    { 6, 44, ":"},
    { 7, 12, ":"},
    { 7, 44, ":"},
    { 9,  4, "Address :"},
    {11,  4, "City    :"},
    {11, 33, "State:"},
    {11, 43, "Zip:"},
    {13,  4, "Notes   :"},
};

constexpr unsigned kAll = TRIM_LEFT;
constexpr FormField kFields[] = {
    // row col  field                  picture             attributes                                 help
    { 5, 13, PHO::NAME,     text_picture(30), kAll},
    { 6, 13, PHO::PHONE,    text_picture(14), kAll | NUMLOCK,                            "PHONE"},
    { 6, 36, PHO::PHONE_D2, text_picture(8),  kAll | NUMLOCK,                            "PHONE_D"},
    { 6, 45, PHO::PHONE2,   text_picture(14), kAll | NUMLOCK,                            "PHONE"},
    { 7,  4, PHO::PHONE_D1, text_picture(8),  kAll,                                      "PHONE_D"},
    { 7, 13, PHO::PHONE1,   text_picture(14), kAll | NUMLOCK,                            "PHONE"},
    { 7, 36, PHO::PHONE_D3, text_picture(8),  kAll | NUMLOCK,                            "PHONE_D"},
    { 7, 45, PHO::PHONE3,   text_picture(14), kAll | NUMLOCK,                            "PHONE"},
    { 9, 13, PHO::ADDRESS1, text_picture(30), kAll,                                      "ADDRESS"},
    {10, 13, PHO::ADDRESS2, text_picture(30), kAll,                                      "ADDRESS"},
    {11, 13, PHO::CITY,     text_picture(19), kAll | OVERWRITE,                          "CITY"},
    {11, 39, PHO::STATE,    text_picture(2),  kAll | UPPER | AUTO_COMPLETE | OVERWRITE,  "STATE"},
    {11, 47, PHO::ZIP,      text_picture(10), kAll | AUTO_COMPLETE,                      "ZIP"},
    {13, 13, PHO::NOTE,     text_picture(60), kAll,                                      "NOTE"},
};
// clang-format on

}  // namespace

constexpr FormSpec kPhoneForm = {
    .file = FileId::PHONE,
    .layout = {.window = form_window(14, 73), .help = "FORM", .texts = kTexts},
    .message_row = 4,
    .message_col = 23,
    .fields = kFields,
};

std::span<const FormField> phone_form_fields() {
  return kPhoneForm.fields;
}

void PHONE() {
  run_form(kPhoneForm);
}

}  // namespace zt
