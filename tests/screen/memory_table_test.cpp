// Memory tables: positions count from 1, inserts shift the rest down, bad positions throw.
#include "services/screen/memory_table.h"

#include <gtest/gtest.h>

#include <string>

namespace zt {
namespace {

std::string contents(const MemoryTable<std::string>& table) {
  std::string out;
  for (std::size_t i = 1; i <= table.size(); ++i) out += table.at(i);
  return out;
}

TEST(MemoryTable, AppendInsertEraseKeepOrder) {
  MemoryTable<std::string> table;
  EXPECT_TRUE(table.empty());
  table.append("b");
  table.append("d");
  table.insert(1, "a");  // before the first
  table.insert(3, "c");  // in the middle
  table.insert(5, "e");  // one past the last appends
  EXPECT_EQ(contents(table), "abcde");
  table.erase(1);
  table.erase(4);
  EXPECT_EQ(contents(table), "bcd");
  table.at(2) = "C";
  EXPECT_EQ(contents(table), "bCd");
  table.clear();
  EXPECT_EQ(table.size(), 0u);
}

TEST(MemoryTable, PositionsOutsideTheTableThrow) {
  MemoryTable<std::string> table;
  EXPECT_THROW(table.at(1), std::out_of_range);
  EXPECT_THROW(table.erase(1), std::out_of_range);
  EXPECT_THROW(table.insert(0, "x"), std::out_of_range);
  EXPECT_THROW(table.insert(2, "x"), std::out_of_range);
  table.append("seven");
  EXPECT_THROW(table.at(0), std::out_of_range);
  EXPECT_THROW(table.at(2), std::out_of_range);
  EXPECT_EQ(table.at(1), "seven");
}

}  // namespace
}  // namespace zt
