// The layout of the city listing: every CITY.DAT record of the chosen city but the state and
// country records, in the order of CIT:CITY_KEY, five lines each with its category's label.
// Printed lines end LF CR; a band's last line ends CR LF and then LF CR, which leaves a blank
// line after it.
#include <string>
#include <string_view>

#include "data/city_record_types.h"
#include "data/layouts.h"
#include "engines/work_variables.h"
#include "guide/guide.h"

namespace zt {
namespace {

constexpr int kCityWidth = 19;

// clang-format off
struct CategoryLabel {
  std::string_view type;
  std::string_view label;
};
// The categories the listing names; things to do, radio stations and schools print no label.
constexpr CategoryLabel kLabels[] = {
    {CIT::kCityGeneral,  "CITY INFO"},
    {CIT::kHotel,        "HOTEL"},
    {CIT::kRestaurant,   "RESTAURANT"},
    {CIT::kCorporation,  "CORPORATIONS"},
    {CIT::kAirport,      "AIRPORT"},
};

constexpr BandLine kHeaderLines[] = {{0, "\n\r"}, {0, "\r\n\n\r"}};
constexpr BandField kHeader[] = {
    // line col  content
    text(1, 35, "ZORVAN-TELI"),
    text(2, 29, "CITY INFORMATION LISTING"),
};

std::string category_label(BandSource& record);
constexpr BandLine kDetailLines[] = {
    {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\n\r"}, {0, "\r\n\n\r"}};
constexpr BandField kDetail[] = {
    // line col  source                          width
    field   (1,  8, CIT::CITY,                   19),
    field   (1, 28, CIT::STATE,                   2),
    field   (1, 32, CIT::COUNTRY,                 6),
    computed(1, 39,                              19, category_label),
    field   (2,  8, CIT::BASE_DESC,              19),
    field   (2, 29, CIT::RATING,                  3),
    field   (2, 34, CIT::PRICE,                   3, "ZZ0"),
    field   (3,  8, CIT::DESC1,                  60),
    field   (4,  8, CIT::DESC2,                  60),
    field   (5,  8, CIT::DESC3,                  60),
};

// The footer's first line is blank; the form feed ejects the paper at the end of the listing.
constexpr BandLine kFooterLines[] = {{0, "\n\r"}, {0, "\r\n\r\f\r"}};
constexpr BandField kFooter[] = {
    text       (2, 103, "PAGE"),
    page_number(2, 108, "ZZ0"),
};
// clang-format on

// The label of the record being printed, by its category.
std::string category_label(BandSource& record) {
  const std::string_view type = record.text(CIT::TYPE);
  for (const CategoryLabel& c : kLabels)
    if (c.type == type) return std::string(c.label);
  return {};
}

// Any record of the chosen city, its name compared exactly as typed (case included), but the
// state and country records that may share a city's name.
bool of_chosen_city(ReportData& data) {
  const std::string_view type = data.text(CIT::TYPE);
  if (type == CIT::kStateRecord || type == CIT::kNationRecord) return false;
  std::string chosen = CHOSEN_CITY;
  chosen.resize(kCityWidth, ' ');
  return data.text(CIT::CITY) == chosen;
}

std::string nothing_of_chosen_city() {
  std::string city = CHOSEN_CITY;
  city.erase(city.find_last_not_of(' ') + 1);
  return "No records of " + city + " to print";
}

}  // namespace

const ReportSpec kCityListingReport{
    .key = CIT::CITY_KEY,
    .header = {kHeaderLines, kHeader},
    .detail = {kDetailLines, kDetail},
    .footer = {kFooterLines, kFooter},
    .selected = of_chosen_city,
    .nothing_selected = nothing_of_chosen_city,
};

}  // namespace zt
