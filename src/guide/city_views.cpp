// CTY_GENERAL, CTY_SPORTS, CTY_RADIO, CTY_EDUC and CTY_CORP: one CITY.DAT record shown whole,
// for reading. They write nothing: Enter closes with ACTION 0 (the list then starts its page
// with the record), Esc with ACTION as it was, and Ins or Del in the list beep three times.
#include "engines/screen_kit.h"
#include "engines/view_engine.h"
#include "guide/city_family.h"
#include "guide/guide.h"

namespace zt {
namespace {

using namespace city_family;

constexpr WindowSpec kWindow = form_window(11, 68);

// clang-format off
// The texts and values every view of the five shows; each adds its title and caption.
constexpr ScreenText kLabels[] = {
    // row col  text                attr
    { 2, 29, "ZORVAN-TELI",         kViewTitle},
    { 5,  4, "City:"},
    { 5, 31, "State/Province:"},
    { 5, 52, "Country:"},
};
constexpr ShownField kValues[] = {
    // row col  field
    { 5, 10, CIT::CITY},
    { 5, 47, CIT::STATE},
    { 5, 61, CIT::COUNTRY},
    { 8,  6, CIT::DESC1},
    { 9,  6, CIT::DESC2},
    {10,  6, CIT::DESC3},
};

constexpr auto kGeneralTexts = concat<ScreenText>(kLabels, {
    { 3, 23, "GENERAL CITY INFORMATION",  kViewTitle},
    { 6, 31, "Per Diem:"},
    { 7,  4, "Information:"},
});
constexpr auto kGeneralValues = concat<ShownField>(kValues, {
    { 6, 10, CIT::BASE_DESC},  // the second line under the city
    { 6, 41, CIT::PRICE},
});
constexpr auto kSportsTexts = concat<ScreenText>(kLabels, {
    { 3, 29, "THINGS TO DO",              kViewTitle},
    { 7,  4, "Information:"},
});
constexpr auto kRadioTexts = concat<ScreenText>(kLabels, {
    { 3, 22, "RADIO STATION INFORMATION", kViewTitle},
    { 7,  4, "Radio Stations:"},
});
constexpr auto kEducationTexts = concat<ScreenText>(kLabels, {
    { 3, 23, "SCHOOLS AND UNIVERSITIES",  kViewTitle},
    { 7,  4, "Schools and Universities:"},
});
constexpr auto kCorporationTexts = concat<ScreenText>(kLabels, {
    { 3, 25, "CORPORATE RESIDENTS",       kViewTitle},
    { 7,  4, "Corporate Residents:"},
});

}  // namespace

constexpr ViewSpec kCityGeneralView = {.layout = {.window = kWindow, .help = "CITY_GEN", .texts = kGeneralTexts},
                                       .values = kGeneralValues};
constexpr ViewSpec kCitySportsView  = {.layout = {.window = kWindow, .help = "SPORTS",   .texts = kSportsTexts},
                                       .values = kValues};
constexpr ViewSpec kCityRadioView   = {.layout = {.window = kWindow, .help = "RADIO",    .texts = kRadioTexts},
                                       .values = kValues};
constexpr ViewSpec kCityEducView    = {.layout = {.window = kWindow, .help = "EDUCATE",  .texts = kEducationTexts},
                                       .values = kValues};
constexpr ViewSpec kCityCorpView    = {.layout = {.window = kWindow, .help = "CORP_RES", .texts = kCorporationTexts},
                                       .values = kValues};
// clang-format on

void CTY_GENERAL() {
  run_view(kCityGeneralView);
}
void CTY_SPORTS() {
  run_view(kCitySportsView);
}
void CTY_RADIO() {
  run_view(kCityRadioView);
}
void CTY_EDUC() {
  run_view(kCityEducView);
}
void CTY_CORP() {
  run_view(kCityCorpView);
}

}  // namespace zt
