// CITY_HOTEL, CITY_REST and CITY_AIRPORT: the category lists that show the whole record of a
// line in a panel below the list. The panel shows the record buffer: the line read by Enter or
// Del, or the one that scrolled into view; a page built afresh clears it, so the panel then
// shows no record (a price of 0) until Enter. Nothing here adds, changes or deletes.
#include "data/city_record_types.h"
#include "engines/screen_kit.h"
#include "guide/city_family.h"
#include "guide/guide.h"

namespace zt {
namespace {

using namespace city_family;

constexpr RuleLine kPanelRules[] = {{kPanelRule}};

// The three information lines end every panel.
constexpr ShownField kInformation[] = {
    {20, 5, CIT::DESC1},
    {21, 5, CIT::DESC2},
    {22, 5, CIT::DESC3},
};

// --- CITY_HOTEL ---

// clang-format off
constexpr ScreenText kHotelTexts[] = {
    // row col  text                attr
    { 2, 29, "ZORVAN-TELI",         kTitle},
    { 3, 26, "HOTEL INFORMATION",   kTitle},
    { 5,  6, kLookUpCity,           kPrompt},
    { 6, 36, "hotel chain",         kHeading},
    { 6, 54, "rating",              kHeading},
    { 6, 61, "price",               kHeading},
    {17,  3, "City:"},
    {17, 36, "State:"},
    {17, 48, "Country:"},
    {18,  3, "Hotel Chain:"},
    {18, 36, "Price:"},
    {18, 48, "Rating:"},
    {19,  3, "Information:"},
};
constexpr BrowseColumn kHotelColumns[] = {
    // entry row  col  width  field
    {0,  6, 19, CIT::CITY},
    {0, 26,  2, CIT::STATE},
    {0, 29,  6, CIT::COUNTRY},
    {0, 36, 19, CIT::BASE_DESC},
    {0, 56,  3, CIT::RATING},
    {0, 61,  3, CIT::PRICE},
};
constexpr auto kHotelPanel = concat<ShownField>({
    // row col  field
    {17, 16, CIT::CITY},      {17, 43, CIT::STATE},  {17, 57, CIT::COUNTRY},
    {18, 16, CIT::BASE_DESC}, {18, 43, CIT::PRICE},  {18, 57, CIT::RATING},
}, kInformation);

// --- CITY_REST ---

constexpr ScreenText kRestaurantTexts[] = {
    { 2, 29, "ZORVAN-TELI",             kTitle},
    { 3, 24, "RESTAURANT INFORMATION",  kTitle},
    { 5,  5, kLookUpCity,               kPrompt},
    { 6, 36, "food type",               kHeading},
    { 6, 54, "rating price",            kHeading},
    {17,  3, "City:"},
    {17, 34, "State:"},
    {17, 46, "Country:"},
    {18,  3, "Food Type:"},
    {18, 34, "Price:"},
    {18, 46, "Rating:"},
    {19,  3, "Information:"},
};
constexpr BrowseColumn kRestaurantColumns[] = {
    {0,  5, 19, CIT::CITY},
    {0, 25,  2, CIT::STATE},
    {0, 29,  6, CIT::COUNTRY},
    {0, 36, 19, CIT::BASE_DESC},
    {0, 56,  3, CIT::RATING},
    {0, 61,  3, CIT::PRICE},
};
constexpr auto kRestaurantPanel = concat<ShownField>({
    {17, 14, CIT::CITY},      {17, 41, CIT::STATE},  {17, 55, CIT::COUNTRY},
    {18, 14, CIT::BASE_DESC}, {18, 41, CIT::PRICE},  {18, 55, CIT::RATING},
    {18, 59, CIT::RATING_DATE, date_picture("m/dd/yy")},  // the rating's date, without a label
}, kInformation);

// --- CITY_AIRPORT ---

constexpr ScreenText kAirportTexts[] = {
    { 2, 29, "ZORVAN-TELI",             kTitle},
    { 3, 25, "AIRPORT INFORMATION",     kTitle},
    { 5,  6, kLookUpCity,               kPrompt},
    {17,  3, "City:"},
    {17, 29, "State:"},
    {17, 41, "Country:"},
    {18,  3, "Name:"},
    {18, 29, "Airport Abbreviation:"},
    {19,  3, "Information:"},
};
// An airport keeps its abbreviation where other records keep a rating.
constexpr BrowseColumn kAirportColumns[] = {
    {0,  7, 19, CIT::CITY},
    {0, 27,  2, CIT::STATE},
    {0, 31,  6, CIT::COUNTRY},
    {0, 38, 19, CIT::BASE_DESC},
    {0, 58,  3, CIT::RATING},
};
constexpr auto kAirportPanel = concat<ShownField>({
    {17,  9, CIT::CITY},      {17, 36, CIT::STATE},  {17, 51, CIT::COUNTRY},
    {18,  9, CIT::BASE_DESC}, {18, 51, CIT::RATING},
}, kInformation);

}  // namespace

constexpr BrowseSpec kCityHotelList = list_of({
    .category = CIT::kHotel, .rows = 23, .cols = 67, .row = 2, .col = 5,
    .texts = kHotelTexts, .locator_col = 20, .help = "HOTEL", .lines = 9,
    .columns = kHotelColumns, .bar_width = 60, .panel = kHotelPanel, .rules = kPanelRules});

constexpr BrowseSpec kCityRestList = list_of({
    .category = CIT::kRestaurant, .rows = 23, .cols = 67, .row = 2, .col = 5,
    .texts = kRestaurantTexts, .locator_col = 19, .help = "REST", .lines = 9,
    .columns = kRestaurantColumns, .bar_width = 61, .panel = kRestaurantPanel,
    .rules = kPanelRules});

constexpr BrowseSpec kCityAirportList = list_of({
    .category = CIT::kAirport, .rows = 23, .cols = 66, .row = 2, .col = 5,
    .texts = kAirportTexts, .locator_col = 20, .help = "AIRPORT", .lines = 9,
    .columns = kAirportColumns, .bar_width = 56, .panel = kAirportPanel, .rules = kPanelRules});
// clang-format on

void CITY_HOTEL() {
  run_browse(kCityHotelList);
}
void CITY_REST() {
  run_browse(kCityRestList);
}
void CITY_AIRPORT() {
  run_browse(kCityAirportList);
}

}  // namespace zt
