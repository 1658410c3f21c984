// Looks inside a closed data or memo file for tests that damage it on purpose: which pages hold
// a key's index or a table's rows, and how big a page is.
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

struct TablePages {
  int page_size = 0;
  std::int64_t root = 0;             // 0 when the table cannot be read
  std::vector<std::int64_t> leaves;  // the pages that hold its rows, in key order
  std::vector<int> rows;             // how many rows each of them holds
};

// The pages of a table ("records" of a data file, "memos" of a memo file) at `path`.
TablePages table_pages(const std::filesystem::path& path, std::string_view table);

}  // namespace zt
