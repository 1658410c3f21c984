// CITY_RPT and its prompt CHOOSE_CITY: the city is asked for in a small window with no file
// behind it (nothing is written there), and the listing prints only when one was chosen.
#include <string>

#include "engines/report_records.h"
#include "engines/screen_layout.h"
#include "engines/work_variables.h"
#include "guide/guide.h"
#include "services/screen/fields.h"
#include "services/terminal/keys.h"

namespace zt {
namespace {

constexpr std::size_t kCityWidth = 19;
constexpr std::uint8_t kPromptColours = 0x07;

constexpr ScreenText kPromptTexts[] = {{2, 7, "CHOOSE CITY TO PRINT"}};

}  // namespace

constexpr ScreenLayout kChooseCityPrompt = {
    .window = {.rows = 6,
               .cols = 33,
               .attr = kPromptColours,
               .frame = Frame::kDouble,
               .frame_attr = kPromptColours},
    .texts = kPromptTexts,
};
constexpr EntryField kChooseCityEntries[] = {{.row = 4,
                                              .col = 8,
                                              .picture = text_picture(static_cast<int>(kCityWidth)),
                                              .attributes = TRIM_LEFT | REQUIRED,
                                              .help = "CTY_LOOK"}};

// The city typed is kept for the next listing; a blank one is refused with a beep. Leaving
// with Esc or Ctrl-Esc keeps the city as it was.
void CHOOSE_CITY() {
  Screen& screen = zt::screen();
  const OpenLayout window(screen, kChooseCityPrompt);
  std::string typed = CHOSEN_CITY;
  typed.resize(kCityWidth, ' ');
  FieldSet fields(screen);
  fields.add_entry(kChooseCityEntries[0], bind_text(typed));
  fields.alert(key::kCtrlEsc);
  fields.alert(key::kCtrlEnter);
  fields.display();
  for (;;) {
    const int completed = fields.accept();
    const int key = fields.last_key();
    if (completed == 0) {
      if (key == key::kCtrlEsc) return;
      // Ctrl-Enter accepts the prompt as Enter does, a blank city refused the same way.
      fields.take();
      fields.complete_from_current();
      continue;
    }
    if (key == key::kEsc) return;
    assign_fixed(CHOSEN_CITY, typed, kCityWidth);
    ACTION = 0;
    return;
  }
}

void CITY_RPT() {
  // The prompt answers 0 when a city was chosen; anything else leaves without printing.
  ACTION = 2;
  CHOOSE_CITY();
  if (ACTION != 0) return;
  run_report_on_file(kCityListingReport);
}

}  // namespace zt
