// How much an open data file holds: its records, and the notes of its memo.
#pragma once

#include <cstdint>

#include "services/records/record_file.h"

namespace zt {

struct RecordCounts {
  int code = record_error::kNone;  // what kept a count from being read
  std::int64_t records = 0;
  std::int64_t notes = 0;  // for a file with a memo
};

RecordCounts count_records(RecordFile& file);

}  // namespace zt
