// TIME_ZONE and DS_TIME_ZONE as views: the window, the grid of twelve cities and their zones as
// data; each drawing takes one reading of the clock for every time it shows.
#include "utilities/world_clock.h"

#include <array>
#include <utility>

#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "engines/view_engine.h"
#include "engines/work_variables.h"
#include "services/terminal/keys.h"
#include "services/time/day_number.h"
#include "services/time/time_zones.h"

namespace zt {
namespace {

struct ClockCity {
  std::string_view label;
  int row;
  int label_col;
  int time_col;
  std::string_view zone;
};

// clang-format off
constexpr ClockCity kCities[] = {
    // label          row  label  time  zone
    {"New York",        6,   7,    20,  "America/New_York"},
    {"Tokyo",           6,  30,    42,  "Asia/Tokyo"},
    {"Chicago",         8,   7,    20,  "America/Chicago"},
    {"Bangkok",         8,  30,    42,  "Asia/Bangkok"},
    {"Denver",         10,   7,    20,  "America/Denver"},
    {"Delhi",          10,  30,    42,  "Asia/Kolkata"},
    {"Los Angeles",    12,   7,    20,  "America/Los_Angeles"},
    {"Moscow",         12,  30,    42,  "Europe/Moscow"},
    {"Honolulu",       14,   7,    20,  "Pacific/Honolulu"},
    {"Paris",          14,  30,    42,  "Europe/Paris"},
    {"Sidney",         16,   7,    20,  "Australia/Sydney"},
    {"London(GMT)",    16,  30,    42,  "Europe/London"},
};
constexpr std::size_t kCityCount = std::size(kCities);

// A single-line grid 46 wide: two columns of cells, six cell rows.
constexpr BoxFrame kGridOutline[] = {
    // row col rows cols  kind            colours
    {  5,   5,  13,  46,  Frame::kSingle, kWhiteOnBlue},
};
constexpr BoxLine kGridWalls[] = {
    // row col length direction              kind            colours
    {  7,   5,  46,   LineDirection::kAcross, Frame::kSingle, kWhiteOnBlue},
    {  9,   5,  46,   LineDirection::kAcross, Frame::kSingle, kWhiteOnBlue},
    { 11,   5,  46,   LineDirection::kAcross, Frame::kSingle, kWhiteOnBlue},
    { 13,   5,  46,   LineDirection::kAcross, Frame::kSingle, kWhiteOnBlue},
    { 15,   5,  46,   LineDirection::kAcross, Frame::kSingle, kWhiteOnBlue},
    {  5,  28,  13,   LineDirection::kDown,   Frame::kSingle, kWhiteOnBlue},
};

constexpr ScreenText kClockTitles[] = {
    // row col  text                               colours
    { 2, 23, "ZORVAN-TELI"},
    { 3, 21, "TIME ZONE CLOCK"},
    {18,  4, "Press ENTER to Exit",                kYellowOnBlue},
    {18, 23, ", F2 for Daylight Savings Time",     kYellowOnBlue},
};
constexpr ScreenText kDaylightTitles[] = {
    { 2, 23, "ZORVAN-TELI"},
    { 3, 21, "TIME ZONE CLOCK"},
    { 4, 18, "Daylight Savings Time",              kYellowOnBlue},
    {18, 19, "Press ENTER to Exit",                kYellowOnBlue},
};
// clang-format on

// The clock's own state is the moment the times on the screen are of (a ClockReading): read
// once for each drawing.
void read_clock(ViewRun& view) {
  view.state<ClockReading>() = view.screen().clock().now();
}

std::string machine_time(const ScreenState& state) {
  return format_time_ampm(state.get<ClockReading>().time_of_day);
}
std::string machine_date(const ScreenState& state) {
  return format_date(state.get<ClockReading>().today, DateForm::kLongYear);
}
template <std::size_t City>
std::string city_time(const ScreenState& state) {
  return zone_time_text(state.get<ClockReading>().instant, kCities[City].zone);
}

constexpr std::array<ScreenText, kCityCount> city_labels() {
  std::array<ScreenText, kCityCount> labels{};
  std::size_t n = 0;
  for (const ClockCity& c : kCities) labels[n++] = {c.row, c.label_col, c.label};
  return labels;
}

template <std::size_t... City>
constexpr std::array<ShownField, 2 + kCityCount> clock_values(std::index_sequence<City...>) {
  return {{
      {.row = 2, .col = 4, .compute = machine_time, .width = 7},
      {.row = 2, .col = 42, .compute = machine_date, .width = 10},
      {.row = kCities[City].row,
       .col = kCities[City].time_col,
       .compute = city_time<City>,
       .width = 7}...,
  }};
}

constexpr auto kClockTexts = concat(kClockTitles, city_labels());
constexpr auto kDaylightTexts = concat(kDaylightTitles, city_labels());
constexpr auto kValues = clock_values(std::make_index_sequence<kCityCount>());

constexpr WindowSpec kWindow = {.rows = 19,
                                .cols = 54,
                                .row = 6,
                                .col = 13,
                                .attr = kWhiteOnBlue,
                                .frame = Frame::kDouble,
                                .frame_attr = kLightCyanOnBlue};

// The daylight-saving clock over this one; ACTION is as it was when it returns.
void open_daylight_clock(ViewRun&) {
  const std::int16_t saved = ACTION;
  DS_TIME_ZONE();
  ACTION = saved;
}
constexpr ViewKey kClockKeys[] = {{key::f(2), open_daylight_clock}};

// Redrawn about once a second while no key comes, so that a new minute shows within a second.
constexpr int kRedrawEvery = 100;

}  // namespace

constexpr ViewSpec kClock = {
    .layout = {.window = kWindow,
               .help = "CLOCK",
               .texts = kClockTexts,
               .boxes = kGridOutline,
               .lines = kGridWalls},
    .values = kValues,
    .keys = kClockKeys,
    .refresh = read_clock,
    .refresh_every = kRedrawEvery,
    .pause_row = 18,
    .pause_col = 53,
    .refuses_add_and_delete = false,
};

constexpr ViewSpec kDaylightClock = {
    .layout = {.window = kWindow,
               .help = "CLOCK",
               .texts = kDaylightTexts,
               .boxes = kGridOutline,
               .lines = kGridWalls},
    .values = kValues,
    .refresh = read_clock,
    .refresh_every = kRedrawEvery,
    .pause_row = 18,
    .pause_col = 38,
    .refuses_add_and_delete = false,
};

std::string zone_time_text(Instant instant, std::string_view zone) {
  const std::optional<ZoneTime> time = time_in_zone(instant, zone);
  return time ? format_time_ampm(time->time_of_day) : std::string(kUnknownZoneTime);
}

void TIME_ZONE() {
  ClockReading shown_moment;
  run_view(kClock, ScreenState(shown_moment));
}

void DS_TIME_ZONE() {
  ClockReading shown_moment;
  run_view(kDaylightClock, ScreenState(shown_moment));
}

}  // namespace zt
