// The world clock left open for an hour: what its once-a-second redraw costs on the wire and in
// time, when the minute stays and when it turns.
#pragma once

namespace zt::bench {

void print_clock_redraw_figures();

}  // namespace zt::bench
