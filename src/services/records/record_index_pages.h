// Looks inside a closed data file for tests that damage it on purpose: which pages hold a
// key's index, and how big a page is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "data/field_ref.h"

namespace zt {

struct IndexPages {
  int page_size = 0;
  std::vector<std::int64_t> pages;  // page numbers from 1, root first
};

// The pages of the index of `key` in the data file at `path`; none when it cannot be read.
IndexPages index_pages(const std::filesystem::path& path, const KeyRef& key);

}  // namespace zt
