// Opens the settings form before the main menu when there is no settings record yet.
#include "app/settings_check.h"

#include "app/procedures.h"
#include "services/records/record_file.h"

namespace zt {

void ensure_settings_record() {
  RecordFile& settings = data_file(FileId::SPECFILE);
  if (settings.get(1) == record_error::kNone) return;
  if (Procedure form = find_procedure("UPD_SPECFILE")) form();
}

}  // namespace zt
