// CITY_DIS and ABBREV_DIS: one window, two orders. A pair takes two lines, its cities with the
// computed figures and its abbreviations; the order decides which line comes first.
#include <cmath>

#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "utilities/distances.h"
#include "utilities/distances_figures.h"

namespace zt {
namespace {

// Field numbers of the lists: the first stop, the (empty) locator stop, "From:", "To:", the list.
constexpr int kFromEntry = 3;
constexpr int kToEntry = 4;
constexpr int kList = 5;

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text                        attr
    { 2, 36, "ZORVAN-TELI",                 kLightGreenOnBlack},
    { 3, 29, "DISTANCES BETWEEN CITIES"},
    { 4, 73, "Approx."},
    { 5, 60, "Air"},    { 5, 67, "Air"},    { 5, 73, "Flight"},
    { 6, 59, "Miles"},  { 6, 66, "Kilos"},  { 6, 74, "Time"},
    { 7, 59, "====="},  { 7, 66, "====="},  { 7, 74, "====="},
    { 5,  3, "From: ",                      kLightGreyOnBlack},
    { 5, 31, "To: ",                        kLightGreyOnBlack},
};
// clang-format on

constexpr ScreenLayout kLayout = {
    .window = list_window(16, 80), .help = "DISTANCE", .texts = kTexts};

constexpr PageArea kPage = {.row = 8, .col = 2, .entries = 4, .rows_per_entry = 2, .bar_width = 78};

std::int64_t miles() {
  return std::llround(rec::number(MIL::MILES));
}
std::string kilometres_column(const ScreenState&) {
  return air_kilometres_text(miles());
}
std::string flight_time_column(const ScreenState&) {
  return flight_time_for_miles(miles());
}

// "From:" left: a changed value repositions the list at (typed from-value, the to-value in the
// buffer) and shows the highlighted pair's from-value; an unchanged one goes straight to the list.
void from_left(BrowseRun& list, bool changed) {
  if (!changed) {
    list.fields().select(kList);
    return;
  }
  list.search_from_buffer();
  list.fetch_selected();
  list.fields().display(kFromEntry, kFromEntry);
}

// "To:" left after a change: repositioned at (from-value, typed to-value); both entries then
// show the highlighted pair.
void to_left(BrowseRun& list, bool changed) {
  if (!changed) return;
  list.search_from_buffer();
  list.fetch_selected();
  list.fields().display(kFromEntry, kToEntry);
}

// --- CITY_DIS ---

constexpr unsigned kCityEntry = UPPER | TRIM_LEFT | OVERWRITE;
// clang-format off
constexpr BrowseEntry kCityEntries[] = {
    {{.row = 5, .col =  9, .field = MIL::FROM_CITY, .picture = text_picture(19), .attributes = kCityEntry}, from_left},
    {{.row = 5, .col = 35, .field = MIL::TO_CITY,   .picture = text_picture(19), .attributes = kCityEntry}, to_left},
};

constexpr BrowseColumn kCityColumns[] = {
    // entry row  col  width  field              picture  computed
    {0,  3, 19, MIL::FROM_CITY},
    {0, 23,  2, MIL::FROM_STATE},
    {0, 26,  3, MIL::FROM_COUNTRY},
    {0, 31, 19, MIL::TO_CITY},
    {0, 51,  2, MIL::TO_STATE},
    {0, 54,  3, MIL::TO_COUNTRY},
    {0, 58,  6, MIL::MILES},
    {0, 66,  6, {},                  {},      kilometres_column},
    {0, 74,  5, {},                  {},      flight_time_column},
    {1,  3,  3, MIL::FROM_ABBR},
    {1, 31,  3, MIL::TO_ABBR},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kCityDistances = {
    .file = FileId::MILEAGE,
    .key = MIL::CITY_KEY,
    .layout = kLayout,
    .page = kPage,
    .columns = kCityColumns,
    .entries_before_list = kCityEntries,
};

namespace {

// --- ABBREV_DIS ---

constexpr unsigned kAbbrEntry = UPPER | TRIM_LEFT | AUTO_COMPLETE;
// clang-format off
constexpr BrowseEntry kAbbrEntries[] = {
    {{.row = 5, .col =  9, .field = MIL::FROM_ABBR, .picture = text_picture(3), .attributes = kAbbrEntry}, from_left},
    {{.row = 5, .col = 35, .field = MIL::TO_ABBR,   .picture = text_picture(3), .attributes = kAbbrEntry}, to_left},
};

constexpr BrowseColumn kAbbrColumns[] = {
    // entry row  col  width  field              picture  computed
    {0,  3,  3, MIL::FROM_ABBR},
    {0, 31,  3, MIL::TO_ABBR},
    {1,  3, 19, MIL::FROM_CITY},
    {1, 23,  2, MIL::FROM_STATE},
    {1, 26,  3, MIL::FROM_COUNTRY},
    {1, 31, 19, MIL::TO_CITY},
    {1, 51,  2, MIL::TO_STATE},
    {1, 54,  3, MIL::TO_COUNTRY},
    {1, 59,  6, MIL::MILES},
    {1, 66,  6, {},                  {},      kilometres_column},
    {1, 74,  5, {},                  {},      flight_time_column},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kAbbrDistances = {
    .file = FileId::MILEAGE,
    .key = MIL::ABBR_KEY,
    .layout = kLayout,
    .page = kPage,
    .columns = kAbbrColumns,
    .entries_before_list = kAbbrEntries,
};

void CITY_DIS() {
  run_browse(kCityDistances);
}
void ABBREV_DIS() {
  run_browse(kAbbrDistances);
}

}  // namespace zt
