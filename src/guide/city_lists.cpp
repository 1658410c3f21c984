// CITY_GENERAL, CITY_SPORTS, CITY_RADIO, CITY_EDUC and CITY_CORP: the category lists that show
// city, state and country (and the attraction's name for things to do) and open a view of the
// whole record on Enter. Ins and Del reach the view too, which refuses them with three beeps.
#include "data/city_record_types.h"
#include "guide/city_family.h"
#include "guide/guide.h"

namespace zt {
namespace {

using namespace city_family;

// clang-format off
constexpr ScreenText kGeneralTexts[] = {
    // row col  text                attr
    { 2, 14, "ZORVAN-TELI",         kTitle},
    { 3,  7, "GENERAL",             kTitle},
    { 3, 15, "CITY INFORMATION",    kTitle},
    { 5,  3, kLookUpCity,           kPrompt},
};
constexpr BrowseColumn kGeneralColumns[] = {
    // entry row  col  width  field
    {0,  5, 19, CIT::CITY},
    {0, 25,  2, CIT::STATE},
    {0, 29,  6, CIT::COUNTRY},
};

constexpr ScreenText kSportsTexts[] = {
    { 2, 22, "ZORVAN-TELI",         kTitle},
    { 3, 21, "THINGS TO DO",        kTitle},
    { 5,  3, kLookUpCity,           kPrompt},
};
constexpr BrowseColumn kSportsColumns[] = {
    {0,  3, 19, CIT::CITY},
    {0, 23,  2, CIT::STATE},
    {0, 27,  6, CIT::COUNTRY},
    {0, 34, 19, CIT::BASE_DESC},
};

constexpr ScreenText kRadioTexts[] = {
    { 2, 14, "ZORVAN-TELI",               kTitle},
    { 3,  7, "RADIO STATION INFORMATION", kTitle},
    { 5,  3, kLookUpCity,                 kPrompt},
};
constexpr ScreenText kEducationTexts[] = {
    { 2, 14, "ZORVAN-TELI",           kTitle},
    { 3,  9, "EDUCATION INFORMATION", kTitle},
    { 5,  3, kLookUpCity,             kPrompt},
};
constexpr ScreenText kCorporationTexts[] = {
    { 2, 14, "ZORVAN-TELI",           kTitle},
    { 3,  9, "CORPORATE INFORMATION", kTitle},
    { 5,  3, kLookUpCity,             kPrompt},
};
// The radio, education and corporation lists show the same three columns.
constexpr BrowseColumn kPlaceColumns[] = {
    {0,  6, 19, CIT::CITY},
    {0, 26,  2, CIT::STATE},
    {0, 30,  6, CIT::COUNTRY},
};

}  // namespace

constexpr BrowseSpec kCityGeneralList = list_of({
    .category = CIT::kCityGeneral, .rows = 18, .cols = 37, .row = 2, .col = 20,
    .texts = kGeneralTexts, .locator_col = 17, .help = "CITY_GEN", .lines = 11,
    .columns = kGeneralColumns, .bar_width = 32, .view = CTY_GENERAL});

constexpr BrowseSpec kCitySportsList = list_of({
    .category = CIT::kThingsToDo, .rows = 18, .cols = 54, .row = 2, .col = 19,
    .texts = kSportsTexts, .locator_col = 17, .help = "SPORTS", .lines = 11,
    .columns = kSportsColumns, .bar_width = 52, .view = CTY_SPORTS});

constexpr BrowseSpec kCityRadioList = list_of({
    .category = CIT::kRadioStation, .rows = 17, .cols = 37, .row = 2, .col = 19,
    .texts = kRadioTexts, .locator_col = 17, .help = "RADIO", .lines = 10,
    .columns = kPlaceColumns, .bar_width = 32, .view = CTY_RADIO});

constexpr BrowseSpec kCityEducList = list_of({
    .category = CIT::kEducation, .rows = 16, .cols = 37, .row = 2, .col = 19,
    .texts = kEducationTexts, .locator_col = 17, .help = "EDUCATE", .lines = 9,
    .columns = kPlaceColumns, .bar_width = 32, .view = CTY_EDUC});

constexpr BrowseSpec kCityCorpList = list_of({
    .category = CIT::kCorporation, .rows = 17, .cols = 37, .row = 2, .col = 19,
    .texts = kCorporationTexts, .locator_col = 17, .help = "CORP_RES", .lines = 10,
    .columns = kPlaceColumns, .bar_width = 32, .view = CTY_CORP});
// clang-format on

void CITY_GENERAL() {
  run_browse(kCityGeneralList);
}
void CITY_SPORTS() {
  run_browse(kCitySportsList);
}
void CITY_RADIO() {
  run_browse(kCityRadioList);
}
void CITY_EDUC() {
  run_browse(kCityEducList);
}
void CITY_CORP() {
  run_browse(kCityCorpList);
}

}  // namespace zt
