// The data files built from the shipped seeds: every seed record is in CITY.DAT, MILEAGE.DAT
// holds both directions of every pair of large airports with the right air miles, and each
// abbreviation pair stands once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/layouts.h"
#include "services/records/record_file.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// Counts non-empty lines, so a blank line at the end of a seed file adds no expected record. Each
// comparison adds 0 or 1, and a file that cannot be opened counts as 0.
std::size_t lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) count += !line.empty();
  return count;
}

// The loader runs once for the whole suite, while each test opens CITY and MILEAGE afresh and
// closes them afterwards. The tests share the built files, so a record that one of them managed to
// add would change the counts another one checks.
class MasterFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = std::make_unique<TempDirectory>();
    dir_ = temp_->path();
    const std::string command =
        std::string(ZT_LOADER) + " " + ZT_MASTER_DIR + " " + dir_.string() + " > /dev/null";
    // The loader's standard output is thrown away, so its exit status alone tells whether the
    // files were built.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() { temp_.reset(); }

  void SetUp() override {
    ASSERT_EQ(data_file(FileId::CITY).open(dir_), 0);
    ASSERT_EQ(data_file(FileId::MILEAGE).open(dir_), 0);
  }
  void TearDown() override { close_all_data_files(); }

  // Looks a pair up by its two abbreviations and gives -1 on any non-zero status, not just for a
  // missing pair. The buffer is cleared first so that nothing from an earlier look-up stays in it.
  static int miles_between(const char* from, const char* to) {
    RecordFile& mileage = data_file(FileId::MILEAGE);
    mileage.clear();
    mileage.buffer().set_text(MIL::FROM_ABBR, from);
    mileage.buffer().set_text(MIL::TO_ABBR, to);
    if (mileage.get(MIL::ABBR_KEY) != 0) return -1;
    return static_cast<int>(mileage.buffer().number(MIL::MILES));
  }

  inline static std::unique_ptr<TempDirectory> temp_;
  inline static fs::path dir_;
};

TEST_F(MasterFiles, EverySeedRecordIsInTheCityFile) {
  const fs::path seeds = ZT_MASTER_DIR;
  const std::size_t expected = lines_of(seeds / "airports.tsv") + lines_of(seeds / "cities.tsv") +
                               lines_of(seeds / "states.tsv") + lines_of(seeds / "countries.tsv");
  EXPECT_EQ(data_file(FileId::CITY).count(), static_cast<std::int64_t>(expected));
}

// KnownDistancesComeOutOfTheSeedCoordinates computes the same six distances from the coordinates.
// If this test fails alone, look at how the mileage file is built rather than at the seeds.
TEST_F(MasterFiles, KnownAirDistancesInBothDirections) {
  struct Pair {
    const char* from;
    const char* to;
    int miles;
  };
  for (const Pair& pair :
       {Pair{"JFK", "LAX", 2475}, Pair{"LHR", "JFK", 3451}, Pair{"ORD", "LAX", 1745},
        Pair{"SFO", "NRT", 5124}, Pair{"LHR", "SYD", 10573}, Pair{"CDG", "JFK", 3635}}) {
    EXPECT_EQ(miles_between(pair.from, pair.to), pair.miles) << pair.from << "-" << pair.to;
    EXPECT_EQ(miles_between(pair.to, pair.from), pair.miles) << pair.to << "-" << pair.from;
  }
  EXPECT_EQ(miles_between("JFK", "JFK"), -1) << "no pair of an airport with itself";
  EXPECT_EQ(miles_between("jfk", "lax"), 2475) << "the abbreviation key ignores case";
}

TEST_F(MasterFiles, EveryPairOfLargeAirportsOnceEachWay) {
  std::size_t large = 0;
  std::ifstream geo(fs::path(ZT_MASTER_DIR) / "airports-geo.tsv");
  // The tabs on both sides make L match as a whole field, not as a letter within a name.
  for (std::string line; std::getline(geo, line);) large += line.find("\tL\t") != std::string::npos;
  RecordFile& mileage = data_file(FileId::MILEAGE);
  // Each large airport pairs with every other one but not with itself: 3 airports would give 3 * 2
  // = 6 records.
  EXPECT_EQ(mileage.count(), static_cast<std::int64_t>(large * (large - 1)));
  // The unique key refuses a second record of an existing pair.
  mileage.clear();
  // Lower case is deliberate: the key ignores case, so this must collide with the stored BOS-JFK
  // record.
  mileage.buffer().set_text(MIL::FROM_ABBR, "bos");
  mileage.buffer().set_text(MIL::TO_ABBR, "jfk");
  EXPECT_EQ(mileage.add(), record_error::kDuplicateKey);
}

}  // namespace
}  // namespace zt
