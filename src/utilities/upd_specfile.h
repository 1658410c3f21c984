// UPD_SPECFILE, the settings form: the printer port of the reports, the history date of the
// task reports and the time-zone offset of the world clock, kept in record 1 of SPECFILE.DAT.
#pragma once

namespace zt {

struct FormSpec;

// Reads record 1 (ACTION 1 to add it when it cannot be read, 2 to rewrite it), runs the form
// and writes at its last stop. Esc at the first stop or Ctrl-Esc anywhere writes nothing.
void UPD_SPECFILE();

// Its screen.
extern const FormSpec kSettingsForm;

}  // namespace zt
