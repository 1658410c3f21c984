// Every screen of the program, read from the data its procedure is registered with: each menu
// item names a registered procedure and no name is registered twice, each help topic a screen
// or field names is in the shipped help file, every field, column, text and painted area lies
// inside its window's frame, no two entry fields share a cell, and opening a screen leaves its
// frame in the frame's colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menus.h"
#include "app/procedures.h"
#include "engines/browse_engine.h"
#include "engines/form_engine.h"
#include "engines/record_access.h"
#include "engines/view_engine.h"
#include "screen/screen_fixture.h"
#include "services/screen/help.h"

namespace zt::test {
namespace {

// A rectangle of a screen in window positions, and what it is, for the messages.
struct Part {
  std::string what;
  int row = 1;
  int col = 1;
  int rows = 1;
  int cols = 1;
};

// One screen as the checks see it.
struct Described {
  std::string name;
  WindowSpec window;
  const ScreenLayout* layout = nullptr;  // none: a menu, which draws itself
  std::vector<std::string_view> topics = {};
  std::vector<Part> inside = {};   // fixed texts, shown values, columns, the message line
  std::vector<Part> entries = {};  // where the user types or chooses: inside, and on no other
  std::vector<Part> painted = {};  // inside the window; the frame keeps its colours (drawn below)
};

std::string at(int row, int col) {
  return std::to_string(row) + "," + std::to_string(col);
}

int width_of(Picture picture, FieldRef field) {
  return picture.width > 0 ? picture.width : rec::default_picture(field).width;
}

void add_layout(Described& d, const ScreenLayout& layout) {
  d.window = layout.window;
  d.layout = &layout;
  d.topics.push_back(layout.help);
  for (const ScreenText& t : layout.texts)
    d.inside.push_back({"text \"" + std::string(t.text) + "\" at " + at(t.row, t.col), t.row, t.col,
                        1, static_cast<int>(t.text.size())});
  for (const PaintedArea& p : layout.painted)
    d.painted.push_back({"painted area at " + at(p.row, p.col), p.row, p.col, p.rows, p.cols});
  for (const RuleLine& r : layout.rules)
    d.inside.push_back({"rule on row " + std::to_string(r.row), r.row, 2, 1, d.window.cols - 2});
  for (const BoxFrame& b : layout.boxes)
    d.inside.push_back({"box at " + at(b.row, b.col), b.row, b.col, b.rows, b.cols});
  for (const BoxLine& l : layout.lines) {
    const bool across = l.direction == LineDirection::kAcross;
    d.inside.push_back({"line at " + at(l.row, l.col), l.row, l.col, across ? 1 : l.length,
                        across ? l.length : 1});
  }
}

void add_shown(Described& d, std::span<const ShownField> values) {
  for (const ShownField& v : values) {
    const int cols = v.compute ? std::max(v.width, 1) : width_of(v.picture, v.field);
    d.inside.push_back({"value at " + at(v.row, v.col), v.row, v.col, 1, cols});
  }
}

void add_form_field(Described& d, const FormField& f) {
  d.topics.push_back(f.help);
  switch (f.kind) {
    case FormFieldKind::kEntry:
      d.entries.push_back(
          {"entry field at " + at(f.row, f.col), f.row, f.col, 1, width_of(f.picture, f.field)});
      break;
    case FormFieldKind::kChoice:
      for (const ChoiceOption& o : f.options)
        d.entries.push_back({"choice \"" + std::string(o.text) + "\" at " + at(o.row, o.col), o.row,
                             o.col, 1, static_cast<int>(o.text.size())});
      break;
    case FormFieldKind::kText:
      d.entries.push_back({"text field at " + at(f.row, f.col), f.row, f.col, f.rows,
                           f.cols > 0 ? f.cols : rec::width(f.field)});
      break;
  }
}

Described describe(const FormSpec& form) {
  Described d;
  add_layout(d, form.layout);
  if (form.message_row > 0)
    d.inside.push_back({"message line", form.message_row, form.message_col, 1, kMessageWidth});
  for (const FormField& f : form.fields) add_form_field(d, f);
  add_shown(d, form.shown);
  return d;
}

Described describe(const BrowseSpec& list) {
  Described d;
  add_layout(d, list.layout);
  const Locator& locator = list.locator;
  if (locator.width > 0)
    d.entries.push_back({"locator", locator.row, locator.col, 1, locator.width});
  for (const BrowseEntry& e : list.entries_before_list) add_form_field(d, e.field);
  const PageArea& page = list.page;
  const int rows_per_entry = std::max(page.rows_per_entry, 1);
  d.entries.push_back(
      {"page area", page.row, page.col, page.entries * rows_per_entry, page.bar_width});
  const int last_entry_row = page.row + (page.entries - 1) * rows_per_entry;
  for (const BrowseColumn& c : list.columns) {
    const int cols = c.width > 0 ? c.width : rec::width(c.field);
    if (c.row >= rows_per_entry)
      d.inside.push_back({"column at entry row " + std::to_string(c.row), page.row + c.row, c.col,
                          page.entries * rows_per_entry, cols});
    d.inside.push_back({"column at " + at(last_entry_row + c.row, c.col) + " of the last entry",
                        last_entry_row + c.row, c.col, 1, cols});
  }
  add_shown(d, list.detail);
  return d;
}

Described describe(const ViewSpec& view) {
  Described d;
  add_layout(d, view.layout);
  add_shown(d, view.values);
  if (view.pause_row > 0) d.inside.push_back({"pause", view.pause_row, view.pause_col, 1, 1});
  return d;
}

Described describe(const ProcedureEntry& procedure) {
  const ScreenUse& use = procedure.screen;
  Described d;
  if (use.form) d = describe(*use.form);
  if (use.browse) d = describe(*use.browse);
  if (use.view) d = describe(*use.view);
  if (use.layout) {
    add_layout(d, *use.layout);
    for (const EntryField& e : use.entries) {
      d.topics.push_back(e.help);
      d.entries.push_back({"entry field at " + at(e.row, e.col), e.row, e.col, 1, e.picture.width});
    }
  }
  d.name = procedure.name;
  return d;
}

Described describe(const Menu& menu) {
  Described d{.name = std::string(menu.name),
              .window = {.rows = menu.rows, .cols = menu.cols, .frame = Frame::kDouble}};
  d.topics.push_back(menu.help);
  for (const MenuText& t : menu.titles)
    d.inside.push_back({"title \"" + std::string(t.text) + "\"", t.row, t.col, 1,
                        static_cast<int>(t.text.size())});
  for (const MenuItem& item : menu.items)
    d.entries.push_back({"item \"" + std::string(item.text) + "\"", item.row, item.col, 1,
                         static_cast<int>(item.text.size())});
  return d;
}

// Every screen that a registered procedure opens, and every menu.
std::vector<Described> every_screen() {
  std::vector<Described> screens;
  for (const ProcedureEntry& procedure : all_procedures()) {
    const ScreenUse& use = procedure.screen;
    if (use.form || use.browse || use.view || use.layout) screens.push_back(describe(procedure));
  }
  for (const Menu& menu : all_menus()) screens.push_back(describe(menu));
  return screens;
}

// The window's inside: its frame's rows and columns left out when it has one.
bool inside(const WindowSpec& w, const Part& p) {
  const int edge = w.frame == Frame::kNone ? 0 : 1;
  return p.rows > 0 && p.cols > 0 && p.row > edge && p.col > edge &&
         p.row + p.rows - 1 <= w.rows - edge && p.col + p.cols - 1 <= w.cols - edge;
}

bool within(const WindowSpec& w, const Part& p) {
  return p.row >= 1 && p.col >= 1 && p.row + p.rows - 1 <= w.rows && p.col + p.cols - 1 <= w.cols;
}

bool overlap(const Part& a, const Part& b) {
  return a.row < b.row + b.rows && b.row < a.row + a.rows && a.col < b.col + b.cols &&
         b.col < a.col + a.cols;
}

TEST(EveryScreen, EachMenuItemNamesARegisteredProcedure) {
  for (const Menu& menu : all_menus()) {
    for (const MenuItem& item : menu.items) {
      if (item.procedure.empty()) continue;  // Exit
      EXPECT_NE(find_procedure(item.procedure), nullptr)
          << menu.name << ": \"" << item.text << "\" names " << item.procedure;
    }
  }
}

// The areas register their procedures apart: a name taken twice would hide one of them.
TEST(EveryScreen, EachSystemNameIsRegisteredOnce) {
  const std::span<const ProcedureEntry> procedures = all_procedures();
  for (std::size_t i = 0; i < procedures.size(); ++i)
    for (std::size_t j = i + 1; j < procedures.size(); ++j)
      EXPECT_NE(procedures[i].name, procedures[j].name);
}

TEST(EveryScreen, EachHelpTopicIsInTheHelpFile) {
  for (const Described& screen : every_screen()) {
    for (std::string_view topic : screen.topics) {
      if (topic.find_first_not_of(' ') == std::string_view::npos) continue;  // no topic
      EXPECT_TRUE(read_help_topic(ZT_HELP_FILE, topic).status == HelpStatus::kFound)
          << screen.name << " names the topic \"" << topic << "\"";
    }
  }
}

TEST(EveryScreen, FieldsColumnsAndTextsStandInsideTheFrame) {
  for (const Described& screen : every_screen()) {
    const WindowSpec& w = screen.window;
    const int top = w.row > 0 ? w.row : (25 - w.rows) / 2 + 1;
    const int left = w.col > 0 ? w.col : (80 - w.cols) / 2 + 1;
    EXPECT_TRUE(top >= 1 && left >= 1 && top + w.rows - 1 <= 25 && left + w.cols - 1 <= 80)
        << screen.name << ": the window leaves the 80 x 25 screen";
    for (const std::vector<Part>* parts : {&screen.inside, &screen.entries})
      for (const Part& part : *parts)
        EXPECT_TRUE(inside(w, part))
            << screen.name << ": the " << part.what << " (" << part.rows << " x " << part.cols
            << ") leaves the inside of its " << w.rows << " x " << w.cols << " window";
    for (const Part& part : screen.painted)
      EXPECT_TRUE(within(w, part)) << screen.name << ": the " << part.what << " leaves its window";
  }
}

TEST(EveryScreen, NoTwoEntryFieldsShareACell) {
  for (const Described& screen : every_screen())
    for (std::size_t i = 0; i < screen.entries.size(); ++i)
      for (std::size_t j = i + 1; j < screen.entries.size(); ++j)
        EXPECT_FALSE(overlap(screen.entries[i], screen.entries[j]))
            << screen.name << ": the " << screen.entries[i].what << " and the "
            << screen.entries[j].what << " share cells";
}

using EveryScreenDrawn = ScreenTest;

// The frame as the window alone draws it (with the rules and grids that join it) against the
// frame once the texts and painted areas are drawn too.
TEST_F(EveryScreenDrawn, TextsAndPaintedAreasLeaveTheFrameInItsColours) {
  for (const Described& d : every_screen()) {
    if (!d.layout || d.window.frame == Frame::kNone) continue;
    ScreenLayout bare = *d.layout;
    bare.painted = {};
    bare.texts = {};
    const WindowSpec& w = d.window;
    std::vector<Cell> frame;
    {
      const OpenLayout open(screen, bare);
      for (int row = 1; row <= w.rows; ++row)
        for (int col = 1; col <= w.cols; ++col)
          if (row == 1 || row == w.rows || col == 1 || col == w.cols)
            frame.push_back(screen.cell(row, col));
    }
    const OpenLayout open(screen, *d.layout);
    std::size_t n = 0;
    for (int row = 1; row <= w.rows; ++row)
      for (int col = 1; col <= w.cols; ++col)
        if (row == 1 || row == w.rows || col == 1 || col == w.cols) {
          const Cell drawn = screen.cell(row, col);
          EXPECT_TRUE(drawn == frame[n])
              << d.name << ": the frame cell at " << at(row, col) << " is drawn over";
          ++n;
        }
  }
}

}  // namespace
}  // namespace zt::test
