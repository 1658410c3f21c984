// The rent-a-car look-up on large cross-references: what its filter costs when 1 link in 5
// passes it and when 1 in 10,000 does, over few airlines and over many.
#pragma once

#include <filesystem>

namespace zt::bench {

// Builds (or reuses) X_REF.DAT files of `links` links under `base`, times CARX's opening, PgDn
// and a locator search headless, and prints the figures beside their goals. Returns 0, or 1
// when a file cannot be prepared.
int time_partner_lookups(const std::filesystem::path& base, long long links, int runs);

}  // namespace zt::bench
