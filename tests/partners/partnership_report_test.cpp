// FF_X_RPT from the real X_REF.DAT, byte for byte against listings laid out from its tables
// (tests/golden/listings): every link by airline (any case together), type letter and
// partner, the blank airline first, the second notes line left out; an empty file prints the
// header and the two closing carriage returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engines/work_variables.h"
#include "partners/partners.h"
#include "support/file_contents.h"
#include "tests/partners/partner_links.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using test::add_link;
using test::Scenario;

// Reports print to the working directory's ports: the scenario's directory while it runs.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(PartnershipReport, ListsEveryLinkByAirlineTypeAndPartner) {
  const struct {
    const char* name;
    std::vector<test::Link> links;
    const char* expected;
  } cases[] = {
      {"empty", {}, "partnerships_empty.txt"},
      {"six links",
       {{"United", "Hilton", "H", "", "never printed"},
        {"Delta", "Zed Club", "O", "Other partner", "never printed"},
        {"delta", "Air France", "A"},
        {"Delta", "Hertz", "C", "Double miles on weekly rentals", "never printed"},
        {"", "Avis", "C", "A blank airline prints first"},
        {"Delta", "Amex", "B", "Points on every purchase", "never printed"}},
       "partnerships_six.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    InDirectory here(s.dir());
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
    for (const test::Link& link : c.links) add_link(link);
    // The report puts the caller's current record back.
    const std::uint32_t current = c.links.empty() ? 0 : rec::pointer(FileId::X_REF);
    ASSERT_TRUE(s.run(FF_X_RPT));
    EXPECT_EQ(read_all("LPT1.PRN"), read_all(std::filesystem::path(ZT_LISTINGS_DIR) / c.expected));
    EXPECT_EQ(rec::pointer(FileId::X_REF), current);
    EXPECT_EQ(RPT_DEVICE, "");
  }
}

}  // namespace
}  // namespace zt
