// The main menu's first step: the settings record must exist before the menu is used.
#pragma once

namespace zt {

// Reads record number 1 of SPECFILE.DAT; when it cannot be read (as on the first run), runs the
// settings form UPD_SPECFILE first. Returns whatever the form did.
void ensure_settings_record();

}  // namespace zt
