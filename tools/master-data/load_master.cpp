// zorvante-master SEED_DIR WORK_DIR: turns the shipped seed files into the travel guide's
// CITY.DAT and the distance table MILEAGE.DAT, through the record-file service. Miles are the
// WGS84 geodesic distance between two large airports, rounded to the nearest mile.
#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "services/text/cp437.h"

namespace fs = std::filesystem;
using namespace zt;

namespace {

constexpr double kMetresPerMile = 1609.344;

// N tabs give N + 1 fields, and empty ones are kept: "a\t\tb" yields "a", "", "b", and a trailing
// tab yields a last empty field. The column count checked in read_seed depends on this.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Returns rows of exactly `columns` fields, so the loaders index them without checking. Blank
// lines are skipped; any other line with a different count stops the load.
std::vector<std::vector<std::string>> read_seed(const fs::path& path, std::size_t columns) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    auto fields = split_tabs(line);
    if (fields.size() != columns) {
      throw std::runtime_error(path.string() + ": a line without " + std::to_string(columns) +
                               " fields: " + line);
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

// Turns a record-service code into an exception that names the file, so that the loaders need no
// error paths of their own and main reports every failure in one place.
void check(RecordFile& file, int code, const std::string& what) {
  if (code != record_error::kNone) {
    throw std::runtime_error(std::string(file.name()) + ": " + what + ": " +
                             std::string(file.error_text()));
  }
}

// Opens the file, creating it only when it is not found; any other code is an error. A file that
// already holds records is refused, so a second run cannot add the same rows again.
RecordFile& open_empty(FileId id, const fs::path& dir) {
  RecordFile& file = data_file(id);
  int code = file.open(dir);
  if (code == record_error::kFileNotFound) code = file.create(dir);
  check(file, code, "open");
  if (file.count() != 0) throw std::runtime_error(std::string(file.name()) + " is not empty");
  return file;
}

std::size_t load_city_records(const fs::path& seeds, const fs::path& dir) {
  // All four seeds are read before CITY.DAT is opened, so a missing seed or a wrong field count
  // fails without touching it.
  std::vector<std::vector<std::string>> rows;
  for (const char* seed : {"airports.tsv", "cities.tsv", "states.tsv", "countries.tsv"}) {
    auto seed_rows = read_seed(seeds / seed, 11);
    rows.insert(rows.end(), std::make_move_iterator(seed_rows.begin()),
                std::make_move_iterator(seed_rows.end()));
  }
  const FieldRef text_fields[] = {CIT::TYPE,    CIT::CITY,      CIT::STATE,
                                  CIT::COUNTRY, CIT::BASE_DESC, CIT::RATING};
  const FieldRef desc_fields[] = {CIT::DESC1, CIT::DESC2, CIT::DESC3};
  RecordFile& city = open_empty(FileId::CITY, dir);
  std::size_t next = 0;
  // add_all pulls records from this callback until it returns false; `next` carries the position
  // from call to call.
  check(city, city.add_all([&](RecordBuffer& record) {
    if (next == rows.size()) return false;
    const auto& row = rows[next++];
    record.clear();
    // Columns 0 to 5 go to text_fields by position, so the array must keep the seed's order. Then
    // come the price (6), the rating date (7) and the descriptions (8 to 10).
    for (std::size_t i = 0; i < std::size(text_fields); ++i) {
      record.set_text(text_fields[i], cp437::from_utf8(row[i]));
    }
    // std::stod and std::stoi throw on text that does not start with a number, an empty column
    // included, which ends the load through main's handler.
    record.set_number(CIT::PRICE, std::stod(row[6]));
    record.set_long(CIT::RATING_DATE, std::stoi(row[7]));
    for (std::size_t i = 0; i < std::size(desc_fields); ++i) {
      record.set_text(desc_fields[i], cp437::from_utf8(row[8 + i]));
    }
    return true;
  }),
        "add");
  return rows.size();
}

struct Airport {
  std::string code, city, state, country;
  double latitude, longitude;
};

std::size_t load_mileage(const fs::path& seeds, const fs::path& dir) {
  std::vector<Airport> large;
  for (const auto& row : read_seed(seeds / "airports-geo.tsv", 7)) {
    if (row[3] != "L") continue;
    // Seed columns are code, latitude, longitude, size, city, state, country; the struct takes
    // them in another order.
    large.push_back(
        {row[0], cp437::from_utf8(row[4]), row[5], row[6], std::stod(row[1]), std::stod(row[2])});
  }
  RecordFile& mileage = open_empty(FileId::MILEAGE, dir);
  const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
  // Every ordered pair of two different airports: pair k runs from airport k / (n - 1) to the
  // (k % (n - 1))-th of the others.
  const std::size_t n = large.size();
  const std::size_t pairs = n < 2 ? 0 : n * (n - 1);
  std::size_t added = 0;
  check(mileage, mileage.add_all([&](RecordBuffer& record) {
    // With fewer than two airports this returns on the first call, before n - 1 can be a divisor
    // of zero.
    if (added == pairs) return false;
    const std::size_t from = added / (n - 1);
    const std::size_t other = added % (n - 1);
    const Airport& a = large[from];
    // Steps over the airport itself. With n = 4, pair 7 has from 2 and other 1, giving airport 1;
    // pair 8 has other 2, which becomes airport 3.
    const Airport& b = large[other < from ? other : other + 1];
    double metres = 0;
    // Takes degrees and sets `metres`. Each pair is computed and stored in both directions.
    earth.Inverse(a.latitude, a.longitude, b.latitude, b.longitude, metres);
    record.clear();
    record.set_text(MIL::FROM_CITY, a.city);
    record.set_text(MIL::FROM_STATE, a.state);
    record.set_text(MIL::FROM_COUNTRY, a.country);
    record.set_text(MIL::FROM_ABBR, a.code);
    record.set_text(MIL::TO_CITY, b.city);
    record.set_text(MIL::TO_STATE, b.state);
    record.set_text(MIL::TO_COUNTRY, b.country);
    record.set_text(MIL::TO_ABBR, b.code);
    record.set_number(MIL::MILES, std::round(metres / kMetresPerMile));
    ++added;
    return true;
  }),
        "add");
  return added;
}

}  // namespace

// Exits with 2 for wrong usage, 1 for a failed load and 0 for success. Cities are loaded first, so
// a mileage failure comes after CITY.DAT has been filled.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorvante-master SEED_DIR WORK_DIR\n");
    return 2;
  }
  try {
    const fs::path seeds = argv[1];
    const fs::path dir = argv[2];
    const std::size_t cities = load_city_records(seeds, dir);
    const std::size_t pairs = load_mileage(seeds, dir);
    // Closed before the counts are printed, and in the handler too, so both outcomes leave no data
    // file open.
    close_all_data_files();
    std::printf("CITY.DAT: %zu records, MILEAGE.DAT: %zu city pairs\n", cities, pairs);
    return 0;
  } catch (const std::exception& error) {
    close_all_data_files();
    std::fprintf(stderr, "zorvante-master: %s\n", error.what());
    return 1;
  }
}
