// ABBREV: the airports of CITY.DAT in the order of CIT:RATING_KEY, one a page. The key also
// holds hotels and restaurants, whose rating sits where an airport keeps its abbreviation;
// the list reads past them in both directions.
#include "utilities/abbrev.h"

#include "data/city_record_types.h"
#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"

namespace zt {
namespace {

constexpr std::string_view kRule =
    "------------------------------------------------------------";  // 60

// clang-format off
constexpr PaintedArea kPainted[] = {
    // row col rows cols attr
    { 2, 27, 1, 28, kLightGreenOnBlack},
};
constexpr ScreenText kTexts[] = {
    // row col  text                       attr
    { 2, 29, "ZORVAN-TELI"},
    { 3, 28, "AIRPORT  DATA"},
    { 5,  4, "Look up Abbreviation: ",     kLightGreyOnBlack},
    { 6,  4, kRule},
    {11,  4, kRule},
};

// Drawn in this order: the abbreviation covers the sixth character of the country.
constexpr BrowseColumn kColumns[] = {
    // entry row  col  width  field
    {0,  4, 19, CIT::CITY},
    {0, 24, 19, CIT::BASE_DESC},
    {0, 44,  2, CIT::STATE},
    {0, 48,  6, CIT::COUNTRY},
    {0, 53,  3, CIT::RATING},
    {1,  4, 60, CIT::DESC1},
    {2,  4, 60, CIT::DESC2},
    {3,  4, 60, CIT::DESC3},
};
// clang-format on
constexpr FieldRef kHiddenKeys[] = {CIT::PRICE};

bool is_airport() {
  return rec::text(CIT::TYPE) == CIT::kAirport;
}

}  // namespace

constexpr BrowseSpec kAirportAbbreviations = {
    .file = FileId::CITY,
    .key = CIT::RATING_KEY,
    .layout = {.window = list_window(12, 66),
               .help = "AIR_ABR",
               .painted = kPainted,
               .texts = kTexts},
    .locator = {.row = 5, .col = 26, .width = 3, .fills = CIT::RATING, .attr = kLightGreyOnBlack},
    .page = {.row = 7, .col = 3, .entries = 1, .rows_per_entry = 4, .bar_width = 62},
    .columns = kColumns,
    .hidden_keys = kHiddenKeys,
    .shows = is_airport,
};

void ABBREV() {
  run_browse(kAirportAbbreviations);
}

}  // namespace zt
