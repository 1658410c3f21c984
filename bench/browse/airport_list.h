// The travel guide's airport list (CITY_AIRPORT) on the CITY.DAT that ships and on one of
// 1,000,000 records in which airports are one category among ten: what opening the list, a
// locator search, PgDn and Ctrl-PgDn cost, headless, beside their goals.
#pragma once

#include <filesystem>

namespace zt::bench {

// Builds the two files once in `base` (the shipped one with zorvante-master from the seeds,
// as a first run does) and reuses them; prints the figures. Non-zero when a file cannot be
// built.
int time_airport_list(const std::filesystem::path& base, int runs);

}  // namespace zt::bench
