// Work that may not fit in memory, kept on disk: a private temporary SQLite database of keys and
// values (bytes; keys ordered as bytes), with a small cache, removed when it is closed. An
// import keeps there what it can only finish at the end of its input, however long the input.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zt {

class ScratchStore {
 public:
  ScratchStore();
  ~ScratchStore();
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  // 0, or the record-file error code of what went wrong (also of every use after it).
  int open();
  // Sets the value of `key`, replacing what it had.
  int put(std::string_view key, std::string_view value);
  // 0 with the value of `key`; 35 when it has none.
  int get(std::string_view key, std::string* value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zt
