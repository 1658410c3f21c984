// Editing inside entry fields and multi-line text: the cursor keys, typing in insert or
// overwrite mode, and what each attribute does to the typing.
#include <algorithm>

#include "services/screen/fields.h"
#include "services/terminal/keys.h"
#include "services/text/cp437.h"

namespace zt {
namespace {

// The typing mode of the run: Ins in a field without its own mode toggles it.
bool insert_mode_of_run = true;

// Judges one character at a time, so "99/99/99" gets past it.
bool is_date_entry_char(int key) {
  return (key >= '0' && key <= '9') || key == '/' || key == '-' || key == ' ';
}

int end_of_text(std::string_view line) {
  const std::size_t last = line.find_last_not_of(' ');
  const int end = last == std::string_view::npos ? 0 : static_cast<int>(last) + 1;
  return std::min(end, static_cast<int>(line.size()) - 1);
}

// Remembers the cursor while a field moves it, and puts it back when the field is left.
class CursorKeeper {
 public:
  // Works by scope: the destructor restores the cursor on every way out of the editing loops,
  // after leave() has drawn the field.
  explicit CursorKeeper(ScreenImage& image)
      : image_(image),
        row_(image.cursor_row),
        col_(image.cursor_col),
        visible_(image.cursor_visible) {}
  ~CursorKeeper() {
    image_.cursor_row = row_;
    image_.cursor_col = col_;
    image_.cursor_visible = visible_;
  }

 private:
  ScreenImage& image_;
  int row_, col_;
  bool visible_;
};

}  // namespace

// Types one character into a line of fixed width, for both editing loops. The line must not be
// empty and pos must lie inside it. On false nothing has changed, and the caller beeps. Inserting
// x at 1 in "AB   " gives "AxB  " and moves pos to 2.
bool FieldSet::type_char(Field& f, std::string& line, int& pos, int key, bool insert) {
  // The range is checked first because the cast to a byte would turn a larger key code into some
  // other character.
  const bool capitalise = (f.attributes & UPPER) && key >= 0 && key < 256;
  const char ch =
      static_cast<char>(capitalise ? cp437::capital(static_cast<std::uint8_t>(key)) : key);
  const int width = static_cast<int>(line.size());
  if (insert) {
    // Inserting would push a character out of the field: refuse rather than lose it.
    if (line.back() != ' ') return false;
    line.insert(static_cast<std::size_t>(pos), 1, ch);
    // Drops the blank tested above, so the line keeps its width.
    line.pop_back();
  } else {
    line[static_cast<std::size_t>(pos)] = ch;
  }
  pos = std::min(pos + 1, width - 1);
  f.changed = true;
  return true;
}

// Edits f.buffer in place, always f.cols characters long, until a key completes or leaves the
// field. In the switch, break means the value has been touched and ends the fresh state below;
// continue leaves that state alone.
FieldSet::Outcome FieldSet::run_entry(Field& f) {
  if (pass_) {
    // During a pass the field is stored without reading a key, as if Enter had been pressed.
    if (store(f, true)) {
      last_key_ = key::kEnter;
      draw(f, false);
      return Outcome::kCompleted;
    }
    pass_ = false;  // the pass stops here; the field is edited
    screen_.beep();
  }
  const bool own_mode = (f.attributes & (OVERWRITE | INSERT)) != 0;
  // OVERWRITE wins when both attributes are set; with neither, the mode last left by another such
  // field applies.
  bool insert = (f.attributes & OVERWRITE) ? false
                : (f.attributes & INSERT)  ? true
                                           : insert_mode_of_run;
  const PictureKind kind = f.picture.kind;
  // A number is edited left-aligned; in a number or a date the first character typed starts
  // a new value, as a user expects of a figure.
  if (kind == PictureKind::kNumber) {
    // With five columns "   42" cut to its width, such as "  42 ", becomes "42   "; an all-blank
    // buffer stays blank.
    const std::size_t first = f.buffer.find_first_not_of(' ');
    std::string left = first == std::string::npos ? "" : f.buffer.substr(first);
    left.resize(static_cast<std::size_t>(f.cols), ' ');
    f.buffer = left;
  }
  bool fresh = kind != PictureKind::kText;
  int pos = 0;
  CursorKeeper cursor(screen_.image());

  // Ins pressed in a field with its own mode is forgotten here, so it cannot change how other
  // fields type.
  auto leave = [&](Outcome outcome) {
    if (!own_mode) insert_mode_of_run = insert;
    draw(f, false);
    return outcome;
  };

  for (;;) {
    draw(f, true);
    screen_.cursor_on(rel_row(f.row), rel_col(f.col) + pos);
    const int key = read_key(f);
    if (alerted(key)) return leave(Outcome::kAlerted);
    if (is_help_key(key)) {
      show_help(f);
      continue;
    }
    switch (key) {
      case key::kEnter:
      case key::kTab:
      case key::kDown:
        if (store(f, true)) return leave(Outcome::kCompleted);
        screen_.beep();
        continue;
      case key::kEsc:
      case key::kUp:
      case key::kShiftTab:
        if (!store(f, false)) load(f);  // a value that cannot be kept is dropped
        return leave(Outcome::kBack);
      case key::kLeft:
        pos = std::max(pos - 1, 0);
        break;
      case key::kRight:
        pos = std::min(pos + 1, f.cols - 1);
        break;
      case key::kHome:
        pos = 0;
        break;
      case key::kEnd:
        pos = end_of_text(f.buffer);
        break;
      case key::kBackspace:
        if (pos > 0) {
          // Erasing shortens the buffer, so a blank is added at the end to keep it f.cols long.
          f.buffer.erase(static_cast<std::size_t>(pos - 1), 1);
          f.buffer.push_back(' ');
          --pos;
          f.changed = true;
        }
        break;
      case key::kDel:
        f.buffer.erase(static_cast<std::size_t>(pos), 1);
        f.buffer.push_back(' ');
        f.changed = true;
        break;
      case key::kIns:
        insert = !insert;
        break;
      default: {
        const bool accepted = key::is_displayable(key) &&
                              (kind != PictureKind::kNumber || is_numeric_entry_char(key)) &&
                              (kind != PictureKind::kDate || is_date_entry_char(key));
        if (!accepted) {
          screen_.beep();
          continue;
        }
        // Cleared only once the character is accepted, so a refused key does not wipe the value.
        // Typing 7 over a fresh "42   " gives "7    "; after Home, in insert mode, it gives "742
        // ".
        if (fresh) {
          f.buffer.assign(static_cast<std::size_t>(f.cols), ' ');
          pos = 0;
        }
        fresh = false;
        // Read before type_char() moves pos, which stops at the last column. In a field of three,
        // typing at 1 also ends at 2 but must not complete the field; typing at 2 does.
        const bool at_last_position = pos == f.cols - 1;
        if (!type_char(f, f.buffer, pos, key, insert)) {
          screen_.beep();
          continue;
        }
        if (at_last_position && (f.attributes & AUTO_COMPLETE)) {
          if (store(f, true)) return leave(Outcome::kCompleted);
          screen_.beep();
        }
        continue;
      }
    }
    // Ins, Backspace and Del end up here too, so after any of them the next digit edits the number
    // instead of replacing it.
    fresh = false;  // a cursor key keeps the value for editing
  }
}

// The text is one string of rows times cols characters with no line breaks. Each key works on a
// copy of the current row, which put_line() writes back, so typing and deleting never move text
// between rows.
FieldSet::Outcome FieldSet::run_text(Field& f) {
  if (pass_) {
    if (store(f, true)) {
      last_key_ = key::kEnter;
      return Outcome::kCompleted;
    }
    pass_ = false;
    screen_.beep();
  }
  const bool own_mode = (f.attributes & (OVERWRITE | INSERT)) != 0;
  bool insert = (f.attributes & OVERWRITE) ? false
                : (f.attributes & INSERT)  ? true
                                           : insert_mode_of_run;
  int row = 0, col = 0;
  CursorKeeper cursor(screen_.image());
  const auto width = static_cast<std::size_t>(f.cols);
  // Row 2 of a field 10 wide is characters 20 to 29. put_line() needs a line of exactly that
  // width, or the rows below would shift.
  auto line_at = [&](int r) { return f.buffer.substr(static_cast<std::size_t>(r) * width, width); };
  auto put_line = [&](int r, const std::string& line) {
    f.buffer.replace(static_cast<std::size_t>(r) * width, width, line);
  };
  auto leave = [&](Outcome outcome) {
    if (!own_mode) insert_mode_of_run = insert;
    draw(f, false);
    return outcome;
  };
  auto complete = [&]() -> bool {
    if (store(f, true)) return true;
    screen_.beep();
    return false;
  };

  for (;;) {
    draw(f, true);
    screen_.cursor_on(rel_row(f.row) + row, rel_col(f.col) + col);
    const int key = read_key(f);
    if (alerted(key)) return leave(Outcome::kAlerted);
    if (is_help_key(key)) {
      show_help(f);
      continue;
    }
    std::string line = line_at(row);
    switch (key) {
      case key::kEnter:
      case key::kDown:
        // Enter only moves down, without splitting the line; on the last row both keys try to
        // complete the field.
        if (row < f.rows - 1) {
          ++row;
          if (key == key::kEnter) col = 0;
        } else if (complete()) {
          return leave(Outcome::kCompleted);
        }
        continue;
      case key::kTab:
        if (complete()) return leave(Outcome::kCompleted);
        continue;
      case key::kUp:
        // Moves within the text first, and goes back to the previous field only from the top row.
        if (row > 0) {
          --row;
          continue;
        }
        store(f, false);
        return leave(Outcome::kBack);
      case key::kEsc:
      case key::kShiftTab:
        store(f, false);
        return leave(Outcome::kBack);
      case key::kLeft:
        col = std::max(col - 1, 0);
        continue;
      case key::kRight:
        col = std::min(col + 1, f.cols - 1);
        continue;
      case key::kHome:
        col = 0;
        continue;
      case key::kEnd:
        col = end_of_text(line);
        continue;
      case key::kPgUp:
      case key::kCtrlHome:
        row = col = 0;
        continue;
      case key::kPgDn:
      case key::kCtrlEnd:
        row = f.rows - 1;
        col = 0;
        continue;
      case key::kIns:
        insert = !insert;
        continue;
      case key::kBackspace:
        // At the left edge nothing is joined to the row above. Elsewhere Backspace is a step left
        // followed by Del.
        if (col == 0) continue;
        --col;
        [[fallthrough]];
      case key::kDel:
        line.erase(static_cast<std::size_t>(col), 1);
        line.push_back(' ');
        put_line(row, line);
        f.changed = true;
        continue;
      default:
        break;
    }
    if (!key::is_displayable(key)) {
      screen_.beep();
      continue;
    }
    // Taken before typing for the same reason as in run_entry(): col stops at the last column.
    const bool at_line_end = col == f.cols - 1;
    if (!type_char(f, line, col, key, insert)) {
      screen_.beep();
      continue;
    }
    put_line(row, line);
    // Typing runs on at the start of the next row, by character and not by word. On the last row
    // the cursor stays in the last column.
    if (at_line_end && row < f.rows - 1) {
      ++row;
      col = 0;
    }
  }
}

}  // namespace zt
