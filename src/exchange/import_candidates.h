// What a format's reader makes of an import file: one candidate record per record of the file,
// either ready to add or refused with its reasons, and what could not be read at all.
#pragma once

#include <string>
#include <vector>

#include "data/record_buffer.h"

namespace zt::exchange {

struct Candidate {
  std::string where;                 // "line 12", "lines 12-83"
  std::string label;                 // how the report names it: "\"Smith, John\""
  std::vector<std::string> reasons;  // refused when there are any
  RecordBuffer::Image image;         // the record to add
};

struct ReadFile {
  std::vector<Candidate> candidates;
  // Why the file cannot be read as a whole; nothing is added then.
  std::string fault;
  // Things said once for the whole file (a column that is ignored).
  std::vector<std::string> notes;
};

}  // namespace zt::exchange
