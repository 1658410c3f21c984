// The view loop: the refusal of adding and deleting, the window with its values, and the wait
// at the pause that closes on Enter or Esc, runs the view's own keys and beeps at the others.
#include "engines/view_engine.h"

#include "engines/work_variables.h"
#include "services/screen/help.h"
#include "services/terminal/keys.h"

namespace zt {
namespace {

void refresh(ViewRun& view) {
  if (view.spec().refresh) view.spec().refresh(view);
  show_values(view.screen(), view.spec().values, view.screen_state());
}

const ViewKey* own_key(const ViewSpec& spec, int key) {
  for (const ViewKey& k : spec.keys)
    if (k.key == key && k.handler) return &k;
  return nullptr;
}

}  // namespace

void run_view(const ViewSpec& spec, ScreenState state) {
  Screen& screen = zt::screen();
  if (spec.refuses_add_and_delete && (ACTION == 1 || ACTION == 3)) {
    for (int i = 0; i < kRefusalBeeps; ++i) screen.beep();
    return;
  }
  const OpenLayout window(screen, spec.layout);
  ViewRun view(spec, screen, state);
  refresh(view);
  for (;;) {
    if (spec.pause_row > 0) screen.cursor_on(spec.pause_row, spec.pause_col);
    // A view that changes by itself waits at most refresh_every hundredths at a time; the
    // wait ends the moment a key comes, so a key is never kept waiting for the interval.
    const int key =
        spec.refresh_every > 0 ? screen.wait_key(spec.refresh_every) : screen.wait_key();
    view.set_key(key);
    switch (key) {
      case key::kNone:
        refresh(view);
        continue;
      case key::kEnter:
      case key::kCtrlEnter:
        ACTION = 0;
        return;
      case key::kEsc:
      case key::kCtrlEsc:
        return;
      case key::kF1:
      case key::kShiftF1:
        // Help does not close the view: like any other such key, the view is shown afresh.
        show_help(screen, spec.layout.help);
        refresh(view);
        continue;
      default:
        break;
    }
    if (const ViewKey* k = own_key(spec, key))
      k->handler(view);
    else
      screen.beep();
    refresh(view);
  }
}

}  // namespace zt
