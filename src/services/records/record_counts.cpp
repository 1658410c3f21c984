// The counts of an open data file and its memo, through the connection that holds them.
#include "services/records/record_counts.h"

#include "services/records/record_file_sqlite.h"

namespace zt {

using namespace sqlite_store;

RecordCounts count_records(RecordFile& file) {
  RecordCounts counts;
  RecordFile::Impl& impl = inside(file);
  if (!impl.open) {
    counts.code = err::kFileNotOpen;
    return counts;
  }
  int rc = SQLITE_OK;
  counts.records = impl.connection.value("SELECT count(*) FROM main.records", &rc);
  if (rc == SQLITE_OK && file.layout().has_memo())
    counts.notes = impl.connection.value("SELECT count(*) FROM memo.memos", &rc);
  counts.code = code_for_sqlite(impl.db(), rc);
  return counts;
}

}  // namespace zt
