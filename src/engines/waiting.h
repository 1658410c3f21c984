// WAITING, the printer-not-ready prompt of the reports: a small brown window over the screen
// that asks the user to switch the printer on or give up.
#pragma once

#include "engines/report_engine.h"
#include "services/screen/screen.h"

namespace zt {

inline constexpr std::string_view kPrinterNotReady = "Printer is not ready.  Press ESC to exit";

// Called with ACTION 2. Enter (or Ctrl-Enter) rewrites the settings record unchanged and
// returns ACTION 0, so the report tests the printer again; Esc or Ctrl-Esc returns with ACTION
// still 2 and the report gives up. Other keys beep. A failed rewrite shows "Error: " with the
// service's text and "Changing SPECFILE" in a stop message, cut to a form's 32 characters.
void WAITING(Screen& screen, ReportData& data);

}  // namespace zt
