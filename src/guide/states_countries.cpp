// STATE and COUNTRY: the state and province records ("SR") and the country records ("NR") of
// CITY.DAT, listed and searched by name (held in CIT:CITY) like the city categories, and their
// views STATE_INQ and COUNTRY_INQ. A state's abbreviation is not searched; a country's
// CIT:STATE is carried in the page table without being shown.
#include "data/city_record_types.h"
#include "engines/screen_kit.h"
#include "engines/view_engine.h"
#include "guide/city_family.h"
#include "guide/guide.h"

namespace zt {
namespace {

using namespace city_family;

// clang-format off
constexpr ScreenText kStateTexts[] = {
    // row col  text                              attr
    { 2, 19, "ZORVAN-TELI",                       kTitle},
    { 3, 11, "STATE & PROVINCE INFORMATION",      kTitle},
    { 5,  3, "Look up State/Province: ",          kPrompt},
};
constexpr BrowseColumn kStateColumns[] = {
    // entry row  col  width  field
    {0, 11, 19, CIT::CITY},
    {0, 31,  2, CIT::STATE},
    {0, 35,  6, CIT::COUNTRY},
};

constexpr ScreenText kCountryTexts[] = {
    { 2, 16, "ZORVAN-TELI",                       kTitle},
    { 3, 12, "COUNTRY INFORMATION",               kTitle},
    { 5,  3, "Look up Country: ",                 kPrompt},
};
constexpr BrowseColumn kCountryColumns[] = {
    {0, 10, 19, CIT::CITY},
    {0, 30,  6, CIT::COUNTRY},  // the country's abbreviation
};

}  // namespace

constexpr BrowseSpec kStateList = list_of({
    .category = CIT::kStateRecord, .rows = 17, .cols = 47, .row = 2, .col = 14,
    .texts = kStateTexts, .locator_col = 27, .help = "STATE_IN", .lines = 10,
    .columns = kStateColumns, .bar_width = 32, .view = STATE_INQ});

constexpr BrowseSpec kCountryList = list_of({
    .category = CIT::kNationRecord, .rows = 16, .cols = 40, .row = 2, .col = 18,
    .texts = kCountryTexts, .locator_col = 20, .help = "COUN_INF", .lines = 9,
    .columns = kCountryColumns, .bar_width = 28, .view = COUNTRY_INQ});

namespace {

// --- the views ---

constexpr WindowSpec kViewWindow = form_window(12, 67);
constexpr ScreenText kViewLabels[] = {
    { 2, 29, "ZORVAN-TELI",                       kViewTitle},
    { 8,  4, "Information:"},
};
constexpr ShownField kInformation[] = {
    { 9,  6, CIT::DESC1},
    {10,  6, CIT::DESC2},
    {11,  6, CIT::DESC3},
};

constexpr auto kStateInqTexts = concat<ScreenText>(kViewLabels, {
    { 3, 22, "STATE/PROVINCE INFORMATION",        kViewTitle},
    { 5,  4, "Name:"},
    { 5, 30, "Abbreviation:"},
    { 5, 49, "Country:"},
    { 6,  4, "Capital City:"},
    { 6, 39, "Primary Time Zone:"},
});
constexpr auto kStateInqValues = concat<ShownField>({
    // row col  field
    { 5, 10, CIT::CITY},
    { 5, 44, CIT::STATE},
    { 5, 58, CIT::COUNTRY},
    { 6, 18, CIT::BASE_DESC},
    { 6, 58, CIT::RATING},
}, kInformation);

constexpr auto kCountryInqTexts = concat<ScreenText>(kViewLabels, {
    { 3, 25, "COUNTRY INFORMATION",               kViewTitle},
    { 5,  4, "Country:"},
    { 5, 39, "Abbreviation:"},
    { 6,  4, "Capital City:"},
});
constexpr auto kCountryInqValues = concat<ShownField>({
    { 5, 18, CIT::CITY},
    { 5, 53, CIT::COUNTRY},
    { 6, 18, CIT::BASE_DESC},
}, kInformation);

}  // namespace

constexpr ViewSpec kStateView   = {.layout = {.window = kViewWindow, .help = "STATE_IN", .texts = kStateInqTexts},
                                  .values = kStateInqValues};
constexpr ViewSpec kCountryView = {.layout = {.window = kViewWindow, .help = "COUN_INF", .texts = kCountryInqTexts},
                                  .values = kCountryInqValues};
// clang-format on

void STATE() {
  run_browse(kStateList);
}
void COUNTRY() {
  run_browse(kCountryList);
}
void STATE_INQ() {
  run_view(kStateView);
}
void COUNTRY_INQ() {
  run_view(kCountryView);
}

}  // namespace zt
