// V_XREF: one partnership link shown whole for the look-ups. It writes nothing, refuses the
// adding and deleting of the list behind it with three beeps, and waits at an invisible pause
// for Enter (back to the list, which then starts its page with the link) or Esc.
#include "data/layouts.h"
#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "engines/view_engine.h"
#include "partners/partners.h"

namespace zt {
namespace {

// The pause's prompt is drawn cyan on cyan, so that only the cursor shows where it waits.
constexpr std::uint8_t kHiddenPrompt = pc_attr(PcColour::kCyan, PcColour::kCyan);

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text                                      attr
    { 2, 35, "ZORVAN-TELI"},
    { 3, 28, "TRAVEL VENDOR PARTNERSHIPS"},
    { 3, 12, "_",                                         kHiddenPrompt},
    { 5,  4, "Airline Name:"},
    { 6,  4, "Partner Name:"},
    { 7,  4, "Partner Type:"},
    { 7, 21, "C)ar H)otel B)ankcard A)irline O)ther"},
    { 9,  4, "Notes:"},
};
constexpr PaintedArea kPainted[] = {
    // row col rows cols attr
    { 3, 34, 1, 20, kBlueOnCyan},
};
constexpr ShownField kValues[] = {
    // row col  field
    { 5, 18, X_R::AIRLINE},
    { 6, 18, X_R::PARTNER},
    { 7, 18, X_R::TYPE},
    { 9, 18, X_R::NOTES1},
    {10, 18, X_R::NOTES2},
};
// clang-format on

}  // namespace

constexpr ViewSpec kLinkView = {
    .layout = {.window = form_window(11, 79), .help = "XREF", .painted = kPainted, .texts = kTexts},
    .values = kValues,
    .pause_row = 3,
    .pause_col = 12,
};

void V_XREF() {
  run_view(kLinkView);
}

}  // namespace zt
