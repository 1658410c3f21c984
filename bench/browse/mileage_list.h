// The Mileage File of the Factory Menu (MILEAGE_TAB) on the MILEAGE.DAT that ships and on one of
// 2,000,000 pairs: what opening the list with its count of pairs, PgDn and Ctrl-PgDn cost,
// headless, beside their goals.
#pragma once

#include <filesystem>

namespace zt::bench {

// Builds the two files once in `base` (zt-mileage-bench-shipped with zorvante-master from the
// seeds, as a first run does; zt-mileage-bench-2000000) and reuses them; prints the figures.
// Non-zero when a file cannot be built.
int time_mileage_list(const std::filesystem::path& base, int runs);

}  // namespace zt::bench
