// The six partnership look-ups: one read-only list of X_REF.DAT each, through a filter that holds
// on every page, move and locator search. AIRX goes by airline and leaves out links with a blank
// airline; the other five go by partner and show the links of one type letter. Enter shows the
// highlighted link in V_XREF, which refuses Ins and Del; a look-up with no passing link returns
// at once.
#include <array>
#include <string_view>

#include "data/layouts.h"
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "partners/partner_types.h"
#include "partners/partners.h"

namespace zt {
namespace {

// --- the filters ---

// Every link with an airline; by partner, the links of one type letter, found through the
// airline key, which holds each airline's links of a type together.
constexpr ShownByPart kAirlineNotBlank = {.part = X_R::AIRLINE};
constexpr ShownByPart of_type(std::string_view letter) {
  return {.part = X_R::TYPE, .value = letter, .through = X_R::AIR_KEY};
}

// --- what the six share ---

// clang-format off
constexpr BrowseColumn kAirlineFirst[] = {
    // entry row  col  width  field
    {0,  3, 20, X_R::AIRLINE},
    {0, 24, 20, X_R::PARTNER},
};
constexpr BrowseColumn kPartnerFirst[] = {
    {0,  3, 20, X_R::PARTNER},
    {0, 24, 20, X_R::AIRLINE},
};
// clang-format on
constexpr FieldRef kHiddenKeys[] = {X_R::TYPE};

constexpr int kFooterPlain = -1;  // in the window's colours (a painted area may cover it)

// The product line, the title and the footer of a look-up.
constexpr std::array<ScreenText, 3> look_up_texts(std::string_view title, int title_col,
                                                  int footer_attr = kFooterPlain) {
  return {{{2, 18, "ZORVAN-TELI"},
           {3, title_col, title},
           {21, 14, "(Press F1 for Help)", footer_attr}}};
}

struct LookUpList {
  KeyRef key;  // the locator fills the key's first part
  std::span<const BrowseColumn> columns;
  ShownByPart shows;
  int locator_col;
  std::uint8_t attr;
  std::span<const ScreenText> texts;
  std::span<const PaintedArea> painted;
};

constexpr BrowseSpec look_up_browse(const LookUpList& list) {
  return {
      .file = FileId::X_REF,
      .key = list.key,
      .layout = {.window = inside(list_window(22, 45), list.attr),
                 .help = "TABLE",
                 .painted = list.painted,
                 .texts = list.texts},
      .locator = {.row = 4, .col = list.locator_col, .width = 20, .fills = list.key.parts.front()},
      .page = {.row = 5, .col = 2, .entries = 16, .rows_per_entry = 1, .bar_width = 43},
      .columns = list.columns,
      .hidden_keys = kHiddenKeys,
      .view = V_XREF,
      .shown_by = list.shows,
  };
}

// --- the members: titles and painted areas ---

constexpr std::uint8_t kGreen = kLightGreenOnBlack;
constexpr std::uint8_t kYellow = kYellowOnBlack;
constexpr std::uint8_t kWhite = kWhiteOnBlack;

constexpr auto kAirxTexts = look_up_texts("LOOKUP BY AIRLINE", 15);
constexpr auto kCarxTexts = look_up_texts("LOOKUP BY RENT-A-CAR", 14);
constexpr auto kHotelxTexts = look_up_texts("LOOKUP BY HOTEL", 16, kGreen);
constexpr auto kCardxTexts = look_up_texts("LOOKUP BY CREDIT CARD", 13, kGreen);
constexpr auto kOairTexts = look_up_texts("PARTNER AIRLINE INQUIRY", 12);
constexpr auto kPartTexts = look_up_texts("OTHER  PARTNERS", 16);

// clang-format off
constexpr PaintedArea kAirxPainted[] = {
    // row col rows cols attr
    { 2, 10,  2, 23, kGreen},
    {21, 14,  1, 19, kGreen},
};
constexpr PaintedArea kCarxPainted[] = {
    { 2,  9,  2, 26, kGreen},
    {21, 14,  1, 19, kGreen},
};
constexpr PaintedArea kHotelxPainted[] = {
    { 2, 10,  2, 22, kGreen},
    {21, 14,  1, 19, kGreen},
};
constexpr PaintedArea kCardxPainted[] = {
    { 2,  9,  2, 25, kGreen},
    { 3, 33,  1,  2, kGreen},
    {21, 15,  1, 20, kGreen},
};
constexpr PaintedArea kOairPainted[] = {
    { 1,  8,  1, 29, kWhite},
    { 7,  8, 16, 29, kWhite},
    { 2, 10,  2, 25, kGreen},
    {21, 14,  1, 19, kGreen},
    { 6, 10, 16, 25, kYellow},
    { 5,  7,  1, 31, kYellow},
    { 5,  3,  1,  1, kYellow},
};
constexpr PaintedArea kPartPainted[] = {
    {21, 12,  1, 24, kYellow},
    { 5, 10, 16, 27, kYellow},
    { 5,  7,  1,  2, kYellow},
    { 5,  3,  1,  1, kYellow},
    { 2, 16,  2, 20, kGreen},
    {21, 14,  1, 19, kGreen},
};

}  // namespace

//                                              key            columns        shows links                     locator window             texts         painted
constexpr BrowseSpec kAirx    = look_up_browse({X_R::AIR_KEY,  kAirlineFirst, kAirlineNotBlank,                  8, kYellowOnBlack,    kAirxTexts,   kAirxPainted});
constexpr BrowseSpec kCarx    = look_up_browse({X_R::PART_KEY, kPartnerFirst, of_type(partner_type::kCar),      12, kYellowOnBlack,    kCarxTexts,   kCarxPainted});
constexpr BrowseSpec kHotelx  = look_up_browse({X_R::PART_KEY, kPartnerFirst, of_type(partner_type::kHotel),    13, kYellowOnBlack,    kHotelxTexts, kHotelxPainted});
constexpr BrowseSpec kCardx   = look_up_browse({X_R::PART_KEY, kPartnerFirst, of_type(partner_type::kBankCard), 12, kYellowOnBlack,    kCardxTexts,  kCardxPainted});
constexpr BrowseSpec kOairInq = look_up_browse({X_R::PART_KEY, kPartnerFirst, of_type(partner_type::kAirline),  10, kLightGreyOnBlack, kOairTexts,   kOairPainted});
constexpr BrowseSpec kPartInq = look_up_browse({X_R::PART_KEY, kPartnerFirst, of_type(partner_type::kOther),    12, kLightGreyOnBlack, kPartTexts,   kPartPainted});
// clang-format on

void AIRX() {
  run_browse(kAirx);
}
void CARX() {
  run_browse(kCarx);
}
void HOTELX() {
  run_browse(kHotelx);
}
void CARDX() {
  run_browse(kCardx);
}
void OAIR_INQ() {
  run_browse(kOairInq);
}
void PART_INQ() {
  run_browse(kPartInq);
}

}  // namespace zt
