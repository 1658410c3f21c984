// An in-memory table of entries addressed by position, counting from 1 as procedures do.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace zt {

template <class Entry>
class MemoryTable {
 public:
  void clear() { entries_.clear(); }
  void append(const Entry& entry) { entries_.push_back(entry); }
  // Puts `entry` at position `pos1`, moving that one and those after it down; size()+1 appends.
  void insert(std::size_t pos1, const Entry& entry) {
    if (pos1 < 1 || pos1 > entries_.size() + 1) throw std::out_of_range("MemoryTable::insert");
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(pos1 - 1), entry);
  }
  const Entry& at(std::size_t pos1) const { return entries_.at(checked(pos1)); }
  Entry& at(std::size_t pos1) { return entries_.at(checked(pos1)); }
  void erase(std::size_t pos1) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(checked(pos1)));
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::size_t checked(std::size_t pos1) const {
    if (pos1 < 1 || pos1 > entries_.size()) throw std::out_of_range("MemoryTable position");
    return pos1 - 1;
  }
  std::vector<Entry> entries_;
};

}  // namespace zt
