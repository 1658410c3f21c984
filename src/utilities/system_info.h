// SYSTEM_INFO: the version of the program, the date and time, and what it runs on: the
// operating system and kernel, the working directory and the space left there.
#pragma once

namespace zt {

struct ViewSpec;

// Shows the screen until Enter or Esc; other keys beep and show the date and time afresh.
void SYSTEM_INFO();

// Its screen.
extern const ViewSpec kSystemInfo;

}  // namespace zt
