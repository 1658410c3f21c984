// Checks the shipped master-data seed files: every value fits its field, is code page 437 text,
// lines are sorted, codes are unique, airports point at shipped cities, and the coordinates give
// the known geodesic distances.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "services/text/cp437.h"

namespace {

using Row = std::vector<std::string>;

const std::string kMasterDir = ZT_MASTER_DIR;

// Splits each line at its tabs without checking the number of fields, which is left to the
// callers. A file that cannot be opened records a failure and gives an empty table; ASSERT_TRUE is
// no choice here, because it needs a function returning void.
std::vector<Row> read_table(const std::string& name) {
  std::ifstream in(kMasterDir + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << name;
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    Row row;
    std::stringstream fields(line);
    std::string value;
    while (std::getline(fields, value, '\t')) row.push_back(value);
    // getline yields no field after a final tab, so "a\tb\t" would come out as two fields instead
    // of three. The empty last one is added by hand to keep the column count true.
    if (!line.empty() && line.back() == '\t') row.push_back("");
    rows.push_back(row);
  }
  return rows;
}

// The number of code page 437 characters of a UTF-8 value, or -1 when it holds a character the
// code page lacks, a control character or malformed UTF-8.
int cp437_length(const std::string& utf8) {
  // The second argument, '\x01', lies below 0x20, so wherever it turns up in the result the loop
  // below answers -1.
  const std::string bytes = zt::cp437::from_utf8(utf8, '\x01');
  // The bytes must be unsigned: as signed chars, the accented letters from 0x80 up would be
  // negative and be taken for control characters.
  for (unsigned char b : bytes) {
    if (b < 0x20) return -1;
  }
  return static_cast<int>(bytes.size());
}

// Accepts plain digits only, with no sign, point or blank. An empty value fails, so a zero has to
// be written out, and leading zeros use up width: "0042" does not fit 3 digits.
bool is_number_fitting(const std::string& value, int digits) {
  if (value.empty() || static_cast<int>(value.size()) > digits) return false;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Widths of the city file's fields in seed order; PRICE (3 digits) and RATING_DATE are numbers.
struct CityFieldWidths {
  static constexpr int kType = 2, kCity = 19, kState = 2, kCountry = 6, kBaseDesc = 19, kRating = 3,
                       kDesc = 60;
};

struct SeedFile {
  const char* name;
  const char* type;
  // A floor, not an exact count: the file may grow, but a truncated one stops the test.
  int min_rows;
};

constexpr SeedFile kSeedFiles[] = {
    {"airports.tsv", "A", 3000},
    {"cities.tsv", "C", 8000},
    {"states.tsv", "SR", 64},
    {"countries.tsv", "NR", 240},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SeedFile. Without it a failure would print the struct as raw bytes.
void PrintTo(const SeedFile& file, std::ostream* out) {
  *out << file.name;
}

class SeedFileTest : public ::testing::TestWithParam<SeedFile> {};

TEST_P(SeedFileTest, EveryRecordFitsTheCityLayoutAndLinesAreSorted) {
  const SeedFile file = GetParam();
  const std::vector<Row> rows = read_table(file.name);
  ASSERT_GE(static_cast<int>(rows.size()), file.min_rows);
  // Indexed by seed column. The two zeros hold the places of the numeric columns 6 and 7, which
  // the loop skips, so that the widths after them stay lined up.
  const int text_widths[] = {CityFieldWidths::kType,
                             CityFieldWidths::kCity,
                             CityFieldWidths::kState,
                             CityFieldWidths::kCountry,
                             CityFieldWidths::kBaseDesc,
                             CityFieldWidths::kRating,
                             0,
                             0,
                             CityFieldWidths::kDesc,
                             CityFieldWidths::kDesc,
                             CityFieldWidths::kDesc};
  std::string previous;
  // The file is read again as raw lines because the order applies to the whole line, tabs
  // included.
  std::ifstream in(kMasterDir + "/" + file.name, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // The comparison goes byte by byte, and a tab sorts before any letter, so "Bath" followed by a
    // tab comes before "Bathurst". Equal neighbours pass, and the first line is compared with an
    // empty string, which never sorts after it.
    EXPECT_LE(previous, line) << file.name << " is not sorted at: " << line;
    previous = line;
  }
  for (const Row& row : rows) {
    ASSERT_EQ(row.size(), 11u) << file.name << ": " << (row.empty() ? "" : row[1]);
    EXPECT_EQ(row[0], file.type);
    EXPECT_FALSE(row[1].empty()) << file.name << " record without a name";
    for (size_t i = 0; i < row.size(); ++i) {
      if (i == 6 || i == 7) continue;
      // Width is measured in code page characters, not UTF-8 bytes: "Zürich" counts 6 although it
      // takes 7 bytes in the file.
      const int length = cp437_length(row[i]);
      EXPECT_GE(length, 0) << file.name << " field " << i + 1
                           << " is not code page 437 text: " << row[i];
      EXPECT_LE(length, text_widths[i])
          << file.name << " field " << i + 1 << " too wide: " << row[i];
      // Compares the value with itself cut after its last non-blank. For a value of blanks only,
      // find_last_not_of gives npos, npos + 1 wraps to 0 and the cut value is empty, so that case
      // fails too.
      EXPECT_EQ(row[i],
                row[i].empty() ? row[i] : row[i].substr(0, row[i].find_last_not_of(' ') + 1))
          << "trailing blank in " << row[i];
    }
    EXPECT_TRUE(is_number_fitting(row[6], 3)) << "PRICE " << row[6];
    EXPECT_TRUE(is_number_fitting(row[7], 10)) << "RATING_DATE " << row[7];
  }
}

INSTANTIATE_TEST_SUITE_P(MasterData, SeedFileTest, ::testing::ValuesIn(kSeedFiles),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the extension goes: "airports.tsv" becomes "airports".
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.'));
                         });

// read_table splits at tabs, so no field contains one, and two different places cannot join into
// the same key.
std::string place_key(const std::string& city, const std::string& state,
                      const std::string& country) {
  return city + '\t' + state + '\t' + country;
}

TEST(MasterData, AirportCodesAreUniqueAndEachAirportServesAShippedCity) {
  std::set<std::string> cities;
  for (const Row& c : read_table("cities.tsv")) cities.insert(place_key(c[1], c[2], c[3]));
  std::map<std::string, std::string> airport_place;
  for (const Row& a : read_table("airports.tsv")) {
    ASSERT_EQ(a.size(), 11u);
    EXPECT_EQ(a[5].size(), 3u) << "IATA code " << a[5];
    // emplace leaves an existing entry alone and reports false, so a repeated code fails here
    // while its first place is kept for the comparison with the coordinates file.
    EXPECT_TRUE(airport_place.emplace(a[5], place_key(a[1], a[2], a[3])).second)
        << "duplicate " << a[5];
    EXPECT_TRUE(cities.count(place_key(a[1], a[2], a[3])))
        << a[5] << " serves " << a[1] << " which has no city record";
    // The city file's country field takes 6 characters, so the width test alone would let a longer
    // code through.
    EXPECT_LE(a[3].size(), 3u) << "country code too long for the mileage file: " << a[3];
  }
  // The coordinates file names the same airports with the same places, for the mileage step.
  std::set<std::string> seen;
  for (const Row& g : read_table("airports-geo.tsv")) {
    ASSERT_EQ(g.size(), 7u);
    EXPECT_TRUE(seen.insert(g[0]).second) << "duplicate " << g[0];
    // This has to stop the test: the operator[] below would otherwise insert an empty place for
    // the unknown code and so upset the size comparison at the end.
    ASSERT_TRUE(airport_place.count(g[0])) << g[0] << " has no airport record";
    EXPECT_EQ(airport_place[g[0]], place_key(g[4], g[5], g[6]));
    EXPECT_TRUE(g[3] == "L" || g[3] == "M") << g[0];
  }
  // Every code in the coordinates file is by now known to be unique and to have an airport record,
  // so equal sizes mean that no airport lacks coordinates.
  EXPECT_EQ(seen.size(), airport_place.size());
}

TEST(MasterData, StatesAndCountriesCarryTheirCodes) {
  std::set<std::string> states;
  for (const Row& s : read_table("states.tsv")) {
    EXPECT_EQ(s[2].size(), 2u) << s[1];
    EXPECT_TRUE(s[3] == "USA" || s[3] == "CAN") << s[1];
    EXPECT_FALSE(s[4].empty()) << s[1] << " has no capital";
    EXPECT_EQ(s[5].size(), 3u) << s[1] << " zone " << s[5];
    // The country goes into the key so that a state and a province sharing two letters would still
    // count as two.
    states.insert(s[3] + s[2]);
  }
  EXPECT_EQ(states.size(), 64u);  // 50 states, DC, 13 provinces and territories
  std::set<std::string> codes;
  for (const Row& c : read_table("countries.tsv")) {
    EXPECT_EQ(c[3].size(), 3u) << c[1];
    EXPECT_TRUE(codes.insert(c[3]).second) << "duplicate country code " << c[3];
  }
}

// Miles between two airports of the coordinates file, rounded, on the WGS84 ellipsoid.
class AirportDistances {
 public:
  // Columns 1 and 2 are latitude and longitude in decimal degrees, the order in which Inverse
  // takes them. std::stod throws on text that is no number, which fails the test.
  AirportDistances() {
    for (const Row& g : read_table("airports-geo.tsv")) {
      position_[g[0]] = {std::stod(g[1]), std::stod(g[2])};
    }
  }
  // An unknown code throws std::out_of_range from at() rather than being measured from a made-up
  // position.
  long miles(const std::string& from, const std::string& to) const {
    const auto& a = position_.at(from);
    const auto& b = position_.at(to);
    double meters = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.first, a.second, b.first, b.second, meters);
    // Inverse leaves the length of the shortest path in metres, and a statute mile is 1609.344 of
    // them: 3,983,126.4 m gives 2475. Rounding to the nearest mile lets the tests compare whole
    // numbers exactly.
    return std::lround(meters / 1609.344);
  }

 private:
  std::map<std::string, std::pair<double, double>> position_;
};

TEST(MasterData, KnownDistancesComeOutOfTheSeedCoordinates) {
  const AirportDistances distances;
  struct Case {
    const char* from;
    const char* to;
    long miles;
  };
  const Case cases[] = {
      {"JFK", "LAX", 2475}, {"LHR", "JFK", 3451},  {"ORD", "LAX", 1745},
      {"SFO", "NRT", 5124}, {"LHR", "SYD", 10573}, {"CDG", "JFK", 3635},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(distances.miles(c.from, c.to), c.miles) << c.from << "-" << c.to;
    EXPECT_EQ(distances.miles(c.to, c.from), c.miles) << c.to << "-" << c.from;
  }
}

}  // namespace
