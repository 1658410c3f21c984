// Partnership links for the scenarios, written to X_REF.DAT through the shared record buffer,
// and the places of the 22 x 45 lists on the 80 x 25 screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engines/record_access.h"
#include "tests/members/member_records.h"

namespace zt::test {

struct Link {
  std::string airline;
  std::string partner;
  std::string type;
  std::string notes1 = "";
  std::string notes2 = "";
};

inline void put_link_in_buffer(const Link& link) {
  rec::clear(FileId::X_REF, rec::Fill::kBlanks);
  rec::set_text(X_R::AIRLINE, link.airline);
  rec::set_text(X_R::PARTNER, link.partner);
  rec::set_text(X_R::TYPE, link.type);
  rec::set_text(X_R::NOTES1, link.notes1);
  rec::set_text(X_R::NOTES2, link.notes2);
}

// Adds the link; returns its record number.
inline std::uint32_t add_link(const Link& link) {
  put_link_in_buffer(link);
  EXPECT_EQ(rec::add(FileId::X_REF), 0);
  return rec::pointer(FileId::X_REF);
}

// Adds many links in one change.
inline void add_links(const std::vector<Link>& links) {
  std::size_t next = 0;
  EXPECT_EQ(rec::file(FileId::X_REF).add_all([&](RecordBuffer&) {
    if (next == links.size()) return false;
    put_link_in_buffer(links[next++]);
    return true;
  }),
            0);
}

// Every list of the partnerships is 22 x 45: its lines 1-16 from window row 5, the first
// column at window column 3, the second at 24, the bar from column 2.
inline constexpr int kListRows = 22, kListCols = 45;
inline Place on_list(int row, int col) {
  return in_window(kListRows, kListCols, row, col);
}

}  // namespace zt::test
