// The system's facts against other accounts of them: the kernel's files under /proc and the
// standard library's view of the working directory and its file system.
#include "services/system/system_facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zt {
namespace {

namespace fs = std::filesystem;

std::string first_line_of(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST(SystemFacts, TheOperatingSystemIsTheKernelsOwnAccount) {
  const std::optional<OperatingSystem> os = operating_system();
  ASSERT_TRUE(os.has_value());
  EXPECT_EQ(os->name, first_line_of("/proc/sys/kernel/ostype"));
  EXPECT_EQ(os->release, first_line_of("/proc/sys/kernel/osrelease"));
  EXPECT_FALSE(os->machine.empty());
}

TEST(SystemFacts, TheWorkingDirectoryAndItsSpace) {
  EXPECT_EQ(working_directory(), fs::current_path().string());
  const std::optional<DiskSpace> space = disk_space(working_directory());
  ASSERT_TRUE(space.has_value());
  const fs::space_info expected = fs::space(fs::current_path());
  EXPECT_EQ(space->total_bytes, expected.capacity);
  // Other programs write meanwhile: within a hundredth of the disk.
  EXPECT_NEAR(static_cast<double>(space->free_bytes), static_cast<double>(expected.available),
              static_cast<double>(expected.capacity) / 100);
  EXPECT_LE(space->free_bytes, space->total_bytes);
}

TEST(SystemFacts, NoSpaceIsToldOfAPathThatIsNotThere) {
  EXPECT_FALSE(disk_space("/no/such/directory/anywhere").has_value());
}

}  // namespace
}  // namespace zt
