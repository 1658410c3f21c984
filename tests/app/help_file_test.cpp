// The help file that ships with the program, read as the help window reads it: every line of
// every topic fits the window, so no help text is cut off at its right edge.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/screen/help.h"

namespace zt {
namespace {

std::vector<std::string> topic_names(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> names;
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with("@TOPIC ")) continue;
    std::istringstream words(line.substr(7));
    std::string name;
    words >> name;
    names.push_back(name);
  }
  return names;
}

TEST(ShippedHelpFile, EveryLineOfEveryTopicFitsTheHelpWindow) {
  const std::vector<std::string> names = topic_names(ZT_HELP_FILE);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const HelpTopic topic = read_help_topic(ZT_HELP_FILE, name);
    ASSERT_EQ(topic.status, HelpStatus::kFound) << name;
    for (const std::string& line : topic.lines)
      EXPECT_LE(line.size(), static_cast<std::size_t>(kHelpTextWidth)) << name << ": " << line;
  }
}

}  // namespace
}  // namespace zt
