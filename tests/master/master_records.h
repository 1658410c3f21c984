// MILEAGE.DAT files for the master-data scenarios, built once in one transaction and copied into
// a scenario's folder, and the places of the four master windows on the screen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/record_buffer.h"
#include "engines/record_access.h"
#include "services/records/record_file.h"
#include "tests/guide/guide_records.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_directory.h"

namespace zt::test {

struct Pair {
  std::string from_city, from_state, from_country, from_abbr;
  std::string to_city, to_state, to_country, to_abbr;
  int miles = 0;
};

inline void write_pair(RecordBuffer& b, const Pair& p) {
  b.clear(Fill::kBlanks);
  const std::pair<FieldRef, const std::string&> texts[] = {
      {MIL::FROM_CITY, p.from_city},       {MIL::FROM_STATE, p.from_state},
      {MIL::FROM_COUNTRY, p.from_country}, {MIL::FROM_ABBR, p.from_abbr},
      {MIL::TO_CITY, p.to_city},           {MIL::TO_STATE, p.to_state},
      {MIL::TO_COUNTRY, p.to_country},     {MIL::TO_ABBR, p.to_abbr},
  };
  for (const auto& [field, text] : texts) b.set_text(field, text);
  b.set_scaled(MIL::MILES, p.miles);
}

// A MILEAGE.DAT of `count` pairs, pair(i) for i from 0, which scenarios find in their folder.
class MileageFile {
 public:
  MileageFile(int count, const std::function<Pair(int)>& pair) : count_(count) {
    RecordFile& file = data_file(FileId::MILEAGE);
    EXPECT_EQ(file.create(dir_), 0);
    int next = 0;
    EXPECT_EQ(file.add_all([&](RecordBuffer& b) {
      if (next == count_) return false;
      write_pair(b, pair(next++));
      return true;
    }),
              0);
    file.close();
  }
  MileageFile(const MileageFile&) = delete;
  MileageFile& operator=(const MileageFile&) = delete;

  int count() const { return count_; }
  // Copies this MILEAGE.DAT (and a CITY.DAT from `city`, when given) into a scenario's folder.
  Scenario::Options in_folder(const CityFile* city = nullptr) const {
    const std::filesystem::path from = dir_ / "MILEAGE.DAT";
    Scenario::Options options = city ? city->in_folder() : Scenario::Options{};
    auto also = options.prepare;
    options.prepare = [from, also](const std::filesystem::path& to) {
      if (also) also(to);
      std::filesystem::copy_file(from, to / "MILEAGE.DAT");
    };
    return options;
  }

 private:
  int count_;
  TempDirectory temp_;
  std::filesystem::path dir_ = temp_.path();
};

// The four windows, all centred.
inline constexpr Corner kCityList = centred(25, 64);
inline constexpr Corner kCityForm = centred(14, 76);
inline constexpr Corner kMileageList = centred(20, 64);
inline constexpr Corner kMileageForm = centred(11, 35);

}  // namespace zt::test
