// A check of one data file whole that changes nothing: SQLite's integrity check of the data
// file and of its memo, which reads every page and every key (opening a large file looks only
// at the ends of its key orders), and how many records and notes each holds.
#pragma once

#include <cstdint>
#include <string>

#include "services/records/record_file.h"

namespace zt {

struct FileCheck {
  int code = record_error::kNone;  // what kept the check from reading the file to its end
  std::string fault;               // the integrity check's first finding in the data file
  std::string memo_fault;          // and in its memo
  std::int64_t records = 0;
  std::int64_t notes = 0;  // in the memo, for a file that has one
  bool sound() const { return code == record_error::kNone && fault.empty() && memo_fault.empty(); }
};

// Checks the open `file` (and its memo) from end to end.
FileCheck check_data_file(RecordFile& file);

}  // namespace zt
