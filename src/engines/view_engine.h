// The view engine: a display-only screen in a window (a record shown whole, a clock, a card of
// figures) that waits on a pause and writes nothing. An instance is a ViewSpec of data;
// run_view() holds all the behaviour.
//
// How to use:
//   constexpr ShownField kValues[] = {
//       // row col  field
//       {5, 10, CIT::CITY},
//       {6, 41, CIT::PRICE, number_picture("ZZ0")},
//       {2,  4, {}, {}, shown_time, 7},   // a text worked out each time it is shown
//   };
//   constexpr ViewSpec kView = {.layout = {...window, help, texts...}, .values = kValues};
//   void CTY_GENERAL() { run_view(kView); }
//   A list names it as its view (BrowseSpec::view = CTY_GENERAL), not as its form.
// Keys at the pause: Enter and Ctrl-Enter close with ACTION 0; Esc closes with ACTION as it
// was; Ctrl-Esc closes at once, ACTION as it was; F1 and Shift-F1 show the help topic; a key of
// `keys` runs its handler; any other key beeps. After every key that does not close the view,
// `refresh` runs and the values are shown again.
// Called with ACTION 1 or 3 (Ins or Del in the list behind it) a view beeps three times and
// returns at once, ACTION unchanged, unless `refuses_add_and_delete` is false (screens that
// menus call, which take no ACTION).
// A screen that changes by itself (a clock) sets `refresh_every`: while the view waits for a
// key, `refresh` runs and the values are shown again each time that many hundredths pass
// without one; a key is still read the moment it comes.
#pragma once

#include <cstdint>
#include <span>

#include "engines/screen_layout.h"
#include "services/screen/screen.h"

namespace zt {

class ViewRun;

// A view's own step: at open and after each key (refresh), or for one of its keys (handler).
using ViewHook = void (*)(ViewRun& view);

struct ViewKey {
  int key = 0;
  ViewHook handler = nullptr;
};

struct ViewSpec {
  ScreenLayout layout;
  std::span<const ShownField> values = {};
  std::span<const ViewKey> keys = {};
  ViewHook refresh = nullptr;
  int refresh_every = 0;  // hundredths; 0: refresh only after keys
  // The cursor waits at the pause here; row 0: the cursor is off.
  int pause_row = 0;
  int pause_col = 0;
  bool refuses_add_and_delete = true;
};

inline constexpr int kRefusalBeeps = 3;

// Shows the view until the user closes it; see the file comment. `state` is what the view's
// procedure keeps for its refresh, its keys and its computed values while it runs.
void run_view(const ViewSpec& spec, ScreenState state = {});

// What a view's refresh and key handlers see while it runs.
class ViewRun : public ScreenContext {
 public:
  ViewRun(const ViewSpec& spec, Screen& screen, ScreenState state = {})
      : ScreenContext(state), spec_(spec), screen_(screen) {}

  const ViewSpec& spec() const { return spec_; }
  Screen& screen() { return screen_; }
  // The key being handled; key::kNone at open and when refresh_every ran out.
  int key() const { return key_; }
  void set_key(int key) { key_ = key; }

 private:
  const ViewSpec& spec_;
  Screen& screen_;
  int key_ = 0;
};

}  // namespace zt
