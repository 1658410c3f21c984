// Runs the real week form headless on a reopened week and passes every screen it shows through
// the ANSI writer, as the terminal console does, counting the bytes each key brings about.
// Completing an amount should redraw the field, the next field, and the three total cells that
// changed; nothing else.
#include "expense_sheet_bytes.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/expense_layout.h"
#include "expenses/expenses.h"
#include "engines/record_access.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/ansi_writer.h"
#include "services/terminal/headless_console.h"
#include "services/terminal/keys.h"
#include "services/time/clock.h"

namespace zt::bench {
namespace {

// The headless console's script and image, with the bytes a terminal would have been sent for
// each frame; `sent_before_read` holds, at each read of a key, what was sent since the one
// before: the answer to the key read then.
class MeasuringConsole : public Console {
 public:
  explicit MeasuringConsole(FakeClock& clock) : script_(clock, KeyDelivery::kOneAtATime) {}
  HeadlessConsole& script() { return script_; }
  const std::vector<std::size_t>& sent_before_read() const { return sent_before_read_; }

  void present(const ScreenImage& image) override {
    script_.present(image);
    sent_ += writer_.frame(image).size();
  }
  int read_key(int timeout_hundredths) override {
    sent_before_read_.push_back(sent_);
    sent_ = 0;
    return script_.read_key(timeout_hundredths);
  }
  int peek_key() override { return script_.peek_key(); }
  void beep() override { script_.beep(); }

 private:
  HeadlessConsole script_;
  AnsiWriter writer_;
  std::size_t sent_ = 0;
  std::vector<std::size_t> sent_before_read_;
};

// A week with a figure in most cells, so that every total shows a value.
void add_busy_week() {
  rec::clear(FileId::EXPENSE, rec::Fill::kBlanks);
  rec::set_text(EXP::WEEK_OF, "12/28/1992");
  rec::set_text(EXP::DESC, "Boston sales calls");
  for (int row = 0; row < EXP::kRows; ++row)
    for (int day = 0; day < EXP::kDays; ++day)
      rec::set_exact(EXP::kAmounts[row][day], {1'000 + 137 * row + 71 * day, 2});
  data_file(FileId::EXPENSE).add();
}

// Bytes sent in answer to the Enter that completes "12.50" typed over the amount reached after
// `enters` Enters from the first field.
std::size_t bytes_to_complete_an_amount(int enters) {
  FakeClock clock{1, 3'600'001};
  MeasuringConsole console{clock};
  Screen screen{console, clock};
  install_screen(&screen);
  for (int i = 0; i < enters; ++i) console.script().keys({key::kEnter});
  console.script().type("12.50");
  console.script().keys({key::kEnter});
  ACTION = 2;
  try {
    EXPENSE();
  } catch (const ScriptExhausted&) {
  }
  install_screen(nullptr);
  // The last read is the one after the Enter.
  return console.sent_before_read().back();
}

struct Figure {
  const char* what;
  std::size_t bytes;
  std::size_t goal;
};

}  // namespace

bool print_expense_sheet_bytes() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zt-expense-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  RecordFile& file = data_file(FileId::EXPENSE);
  if (file.create(dir) != 0) {
    std::printf("expense sheet: cannot create EXPENSE.DAT in %s\n", dir.c_str());
    return false;
  }
  add_busy_week();

  constexpr int kHeader = 15;
  const Figure figures[] = {
      {"amount completed, on to the row below", bytes_to_complete_an_amount(kHeader), 300},
      {"last row of day 1 completed, on to day 2", bytes_to_complete_an_amount(kHeader + 15), 300},
      {"amount completed on day 6", bytes_to_complete_an_amount(kHeader + 16 + 4 * 12 + 5), 300},
  };
  file.close();
  std::filesystem::remove_all(dir);

  std::printf("Expense sheet (16 colours, UTF-8): bytes sent when one amount is completed\n");
  bool all_met = true;
  for (const Figure& f : figures) {
    std::printf("  %-44s %7zu bytes   goal < %zu   %5.1f%% of goal  %s\n", f.what, f.bytes, f.goal,
                100.0 * f.bytes / f.goal, f.bytes < f.goal ? "ok" : "OVER");
    all_met = all_met && f.bytes < f.goal;
  }
  std::printf("\n");
  return all_met;
}

}  // namespace zt::bench
