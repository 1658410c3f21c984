// The scratch store: values kept by key and given back, replaced, and missing ones told; bytes
// of any kind, NULs among them.
#include "services/records/scratch_store.h"

#include <gtest/gtest.h>

#include <string>

#include "services/records/record_file.h"

namespace zt {
namespace {

TEST(ScratchStore, KeepsValuesByKey) {
  using namespace std::string_literals;
  ScratchStore store;
  ASSERT_EQ(store.open(), 0);
  const struct {
    std::string key, value;
  } puts[] = {{"a", "one"}, {"b\0c"s, "two\0bytes"s}, {"a", "replaced"}, {"", "empty key"}};
  for (const auto& p : puts) EXPECT_EQ(store.put(p.key, p.value), 0);
  const struct {
    std::string key;
    int code;
    std::string value;
  } gets[] = {{"a", 0, "replaced"},
              {"b\0c"s, 0, "two\0bytes"s},
              {"", 0, "empty key"},
              {"b", record_error::kRecordNotFound, ""}};
  for (const auto& g : gets) {
    std::string value;
    EXPECT_EQ(store.get(g.key, &value), g.code) << g.key;
    EXPECT_EQ(value, g.value) << g.key;
  }
}

TEST(ScratchStore, UnopenedItTellsSo) {
  ScratchStore store;
  std::string value;
  EXPECT_EQ(store.put("a", "b"), record_error::kFileNotOpen);
  EXPECT_EQ(store.get("a", &value), record_error::kFileNotOpen);
}

}  // namespace
}  // namespace zt
