// The painted part of a screen as data: its window, coloured areas, fixed texts, rules and
// grids, drawn once when a form, browse or view opens, and the values such a screen shows
// without editing them. Forms, browses and views describe their windows with it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/field_ref.h"
#include "services/screen/picture.h"
#include "services/screen/screen.h"

namespace zt {

// A fixed text at a window position; attr -1 draws it in the window's colours.
struct ScreenText {
  int row = 1;
  int col = 1;
  std::string_view text;
  int attr = -1;
};

// A rectangle of the window's inside given its own colours (the characters stay); what of it
// lies on the frame is not painted.
struct PaintedArea {
  int row = 1;
  int col = 1;
  int rows = 1;
  int cols = 1;
  std::uint8_t attr = 0x07;
};

// A single-line rule across the whole window at `row`, joined to the frame at both ends.
struct RuleLine {
  int row = 1;
  int attr = -1;  // -1: the frame's colours
};

// A frame inside the window: the outline of a grid or a box around a group of values.
struct BoxFrame {
  int row = 1;
  int col = 1;
  int rows = 2;
  int cols = 2;
  Frame kind = Frame::kSingle;
  int attr = -1;  // -1: the window's frame colours
};

// A line across or down inside the window, joined to the frames and lines it meets: the cell
// walls of a grid, or a line that runs on from one.
struct BoxLine {
  int row = 1;
  int col = 1;
  int length = 1;
  LineDirection direction = LineDirection::kAcross;
  Frame kind = Frame::kSingle;
  int attr = -1;  // -1: the window's frame colours
};

struct ScreenLayout {
  WindowSpec window;
  std::string_view help = {};  // the topic of the screen
  std::span<const PaintedArea> painted = {};
  std::span<const ScreenText> texts = {};
  std::span<const RuleLine> rules = {};
  // Drawn first, frames before lines, so that the texts stand in the cells they make.
  std::span<const BoxFrame> boxes = {};
  std::span<const BoxLine> lines = {};
};

// What a screen keeps of its own while it runs (the moment its clock shows, the credit its form
// works out): made by the screen's procedure, which hands it to the engine it runs; the engine
// hands it on to the screen's hooks and computed values. Most screens keep nothing.
class ScreenState {
 public:
  ScreenState() = default;
  template <class T>
  requires(!std::is_same_v<std::remove_cv_t<T>, ScreenState>) explicit ScreenState(T& state)
      : state_(&state), type_(&kTypeTag<T>) {}

  // The state the procedure handed over; T is the type it was made with.
  template <class T>
  T& get() const {
    // A hook that asks for another type than its procedure made is a fault in that screen.
    if (type_ != &kTypeTag<T>) std::abort();
    return *static_cast<T*>(state_);
  }

 private:
  template <class T>
  static constexpr char kTypeTag = 0;
  void* state_ = nullptr;
  const void* type_ = nullptr;
};

// What a running form, list or view offers every hook of its screen besides its own
// operations: the state the screen's procedure handed to the engine.
class ScreenContext {
 public:
  explicit ScreenContext(ScreenState state) : state_(state) {}
  // T is the type the procedure made it with.
  template <class T>
  T& state() const {
    return state_.get<T>();
  }
  const ScreenState& screen_state() const { return state_; }

 private:
  ScreenState state_;
};

// A value shown but not edited: a record field through its picture, or a text worked out when
// it is shown (totals, the time of day). Screens show their values again at every pass of
// their loop, so a computed text always tells the present state.
struct ShownField {
  int row = 1;
  int col = 1;
  FieldRef field = {};
  Picture picture = {};  // width 0: the field's own display
  // Set: this text is shown instead of a field, worked out from the record buffers, the work
  // variables or the screen's own state.
  std::string (*compute)(const ScreenState& state) = nullptr;
  int width = 0;  // a computed text is cut or blank-padded to it; 0: as it is
  int attr = -1;  // -1: the window's colours
};

// What a shown field shows now.
std::string shown_text(const ShownField& value, const ScreenState& state = {});
// Shows each value at its place in the window on top.
void show_values(Screen& screen, std::span<const ShownField> values, const ScreenState& state = {});

// Opens the layout's window and draws its areas, rules and texts. The window stays open until
// the returned guard goes; the cursor is off.
class OpenLayout {
 public:
  OpenLayout(Screen& screen, const ScreenLayout& layout);
  ~OpenLayout();
  OpenLayout(const OpenLayout&) = delete;
  OpenLayout& operator=(const OpenLayout&) = delete;

 private:
  Screen& screen_;
};

}  // namespace zt
