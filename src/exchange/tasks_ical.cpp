// Tasks to VTODO components and back, through libical's components and parser.
#include "exchange/tasks_ical.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/layouts.h"
#include "exchange/ascii_case.h"
#include "exchange/record_cells.h"
#include "services/time/day_number.h"

#ifndef ZT_VERSION
// Stands in when the build sets no version. It has to be a string literal, because
// append_ical_start joins it to the literals around it.
#define ZT_VERSION "3.3"
#endif

namespace zt::exchange {
namespace {

// The properties of this program's own, and the item each carries.
struct OwnProperty {
  std::string_view name;
  // Must be the name of a kTasks item: cell() looks it up on writing, and read_vtodos uses it as
  // the key of the cell on reading.
  std::string_view item;
};
// Both directions go through this table, so a row added here is written and read back without
// further code. A name changed here makes properties exported under the former name count as
// ignored.
constexpr OwnProperty kOwnProperties[] = {
    {"X-ZORVANTE-ESTIMATED-HOURS", "Estimated hours"},
    {"X-ZORVANTE-HOURS-SPENT", "Hours spent"},
    {"X-ZORVANTE-WAITING-ON", "Waiting on"},
    {"X-ZORVANTE-ASSIGNED-TO", "Assigned to"},
    {"X-ZORVANTE-CLOSED", "Closed"},
};
// Not a row of the table: it is written only for a priority that is no single digit 1-9, and on
// reading it overrules PRIORITY.
constexpr std::string_view kPriorityProperty = "X-ZORVANTE-PRIORITY";

// Freeing a component frees the properties and inner components it holds, so only the outermost
// one is owned this way.
struct ComponentDeleter {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// An item of the task list by name, found once for every task.
struct TaskItems {
  const Item* description = item_named(kTasks, "Description");
  const Item* priority = item_named(kTasks, "Priority");
  const Item* completed = item_named(kTasks, "Completed");
  const Item* comments = item_named(kTasks, "Comments");
  const Item* notes = item_named(kTasks, "Technical notes");
  std::array<const Item*, std::size(kOwnProperties)> own = [] {
    std::array<const Item*, std::size(kOwnProperties)> found{};
    for (std::size_t i = 0; i < found.size(); ++i)
      found[i] = item_named(kTasks, kOwnProperties[i].item);
    return found;
  }();
};
const TaskItems& task_items() {
  static const TaskItems items;
  return items;
}
std::size_t index_of(const Item* item) {
  return static_cast<std::size_t>(item - kTasks.items.data());
}

// The standard priority of a priority character: 0 (undefined) when it has none.
int standard_priority(std::string_view priority) {
  if (priority.size() != 1) return 0;
  const char c = priority[0];
  if (c >= '1' && c <= '9') return c - '0';
  // Small letters count as capitals: "b" gives 5. The letter itself is not lost, since
  // append_vtodo sends it along in kPriorityProperty.
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A':
      return 1;
    case 'B':
      return 5;
    case 'C':
      return 9;
  }
  return 0;
}

// The component owns the property once it is added, so it must not be freed here. The name is
// copied because a string_view need not end in a NUL.
void add_x(icalcomponent* todo, std::string_view name, const std::string& value) {
  icalproperty* property = icalproperty_new_x(value.c_str());
  icalproperty_set_x_name(property, std::string(name).c_str());
  icalcomponent_add_property(todo, property);
}

// Building a std::string from a null pointer is undefined, so a null text becomes the empty one
// here.
std::string text_of(const char* text) {
  return text ? std::string(text) : std::string();
}

}  // namespace

// Goes into `out` once before the append_vtodo calls, with append_ical_end after them; nothing
// checks that order.
void append_ical_start(std::string& out) {
  out +=
      "BEGIN:VCALENDAR\r\n"
      "VERSION:2.0\r\n"
      "PRODID:-//ZORVAN-TELI//zorvante " ZT_VERSION "//EN\r\n";
}

void append_ical_end(std::string& out) {
  out += "END:VCALENDAR\r\n";
}

void append_vtodo(const RecordBuffer& task, std::int32_t record_number, std::string_view uid_base,
                  Instant stamp, std::string& out) {
  const TaskItems& items = task_items();
  Component todo(icalcomponent_new_vtodo());
  const std::string uid = "task-" + std::to_string(record_number) + "-" + std::string(uid_base);
  icalcomponent_add_property(todo.get(), icalproperty_new_uid(uid.c_str()));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(stamp.time_since_epoch());
  icalcomponent_add_property(
      todo.get(), icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                      static_cast<time_t>(seconds.count()), 0, icaltimezone_get_utc_timezone())));
  icalcomponent_add_property(todo.get(),
                             icalproperty_new_summary(cell_of(*items.description, task).c_str()));
  const std::string priority = cell_of(*items.priority, task);
  if (const int standard = standard_priority(priority); standard > 0)
    icalcomponent_add_property(todo.get(), icalproperty_new_priority(standard));
  // A character that PRIORITY cannot give back goes along as it is.
  if (!priority.empty() && !(priority.size() == 1 && priority[0] >= '1' && priority[0] <= '9'))
    add_x(todo.get(), kPriorityProperty, priority);
  const std::string completed = cell_of(*items.completed, task);
  const std::optional<std::int32_t> day = day_of_iso(completed);
  if (day && *day > 0) {
    const CivilDate date = civil_date(*day);
    // Noon in UTC: the same date wherever the reader's clock is within twelve hours of it.
    icaltimetype at = icaltime_null_time();
    at.year = date.year;
    at.month = date.month;
    at.day = date.day;
    at.hour = 12;
    at = icaltime_set_timezone(&at, icaltimezone_get_utc_timezone());
    icalcomponent_add_property(todo.get(), icalproperty_new_status(ICAL_STATUS_COMPLETED));
    // libical writes no year past 9998: such a date goes as it is.
    if (icaltime_is_valid_time(at) && at.year == date.year)
      icalcomponent_add_property(todo.get(), icalproperty_new_completed(at));
    else
      add_x(todo.get(), "X-ZORVANTE-COMPLETED", completed);
  } else {
    icalcomponent_add_property(todo.get(), icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    // A date text that is no date cannot be COMPLETED; it goes as it is.
    if (!completed.empty()) add_x(todo.get(), "X-ZORVANTE-COMPLETED", completed);
  }
  if (const std::string comments = cell_of(*items.comments, task); !comments.empty())
    icalcomponent_add_property(todo.get(), icalproperty_new_description(comments.c_str()));
  if (const std::string notes = cell_of(*items.notes, task); !notes.empty())
    icalcomponent_add_property(todo.get(), icalproperty_new_comment(notes.c_str()));
  for (std::size_t i = 0; i < std::size(kOwnProperties); ++i) {
    const std::string value = cell_of(*items.own[i], task);
    if (!value.empty() && value != "0.00") add_x(todo.get(), kOwnProperties[i].name, value);
  }
  char* text = icalcomponent_as_ical_string_r(todo.get());
  out += text;
  std::free(text);
}

namespace {

// "BEGIN" or "END" and the component's name in capitals, of a line that begins or ends one.
bool component_line(std::string_view line, std::string* what, std::string* name) {
  std::string head;
  for (std::size_t i = 0; i < line.size() && i < 6; ++i) head += ascii_upper(line[i]);
  std::size_t at = 0;
  if (head.rfind("BEGIN:", 0) == 0)
    at = 6, *what = "BEGIN";
  else if (head.rfind("END:", 0) == 0)
    at = 4, *what = "END";
  else
    return false;
  name->clear();
  for (std::size_t i = at; i < line.size() && i < at + 64; ++i) *name += ascii_upper(line[i]);
  name->erase(name->find_last_not_of(" \t") + 1);
  return true;
}

// The name of a content line's property, in capitals.
std::string property_name(std::string_view line) {
  std::string name;
  for (const char c : line) {
    if (c == ';' || c == ':' || name.size() >= 64) break;
    name += ascii_upper(c);
  }
  return name;
}

class VtodoReader : public RecordReader {
 public:
  VtodoReader(InputText& input, const ImportOptions& options)
      : RecordReader(kTasks, options, "properties the task list does not keep"),
        input_(input),
        texts_(kTasks.items.size()) {
    if (input_.peek(3) == "\xEF\xBB\xBF") input_.skip(3);
  }
  ~VtodoReader() override {
    if (parser_) icalparser_free(parser_);
  }

  bool next(Candidate& candidate) override {
    if (!fault().empty()) return false;
    reasons_.clear();
    int line = 0;
    Component todo = next_todo(&line);
    if (!todo)
      return read_any_ || !fault().empty() ? false : fail("the file holds no to-do (VTODO)");
    read_any_ = true;
    candidate.where = "line " + std::to_string(line);
    clear_cells();
    for (std::string& text : texts_) text.clear();
    read_todo(todo.get());
    finish(candidate, std::move(reasons_));
    return true;
  }

 private:
  // The next content line, unfolded; false at the end.
  bool logical_line(std::string& line, int* first_line, bool* cut) {
    std::size_t length = 0;
    if (!input_.line(line, kLongestLine, &length)) return false;
    bool nul = input_.line_had_nul();
    *first_line = ++line_number_;
    *cut = length > line.size();
    while (input_.peek_byte() == ' ' || input_.peek_byte() == '\t') {
      input_.line(physical_, kLongestLine, &length);
      nul = nul || input_.line_had_nul();
      ++line_number_;
      const std::size_t room = kLongestLine > line.size() ? kLongestLine - line.size() : 0;
      const std::string_view more = std::string_view(physical_).substr(1);
      line.append(more.substr(0, room));
      *cut = *cut || more.size() > room || length > physical_.size();
    }
    // The parser reads C strings: what follows a NUL byte it would never see.
    if (nul) {
      fail("line " + std::to_string(*first_line) + " has a NUL byte: the file is no text");
      return false;
    }
    return true;
  }

  void feed(std::string& line) {
    if (icalcomponent* done = icalparser_add_line(parser_, line.data())) finished_.reset(done);
  }

  // The next to-do, parsed; nothing at the end (or at a fault).
  Component next_todo(int* todo_line) {
    std::string line, what, name;
    int first_line = 0;
    bool cut = false;
    int depth = 0;  // of components open inside the to-do, the to-do itself counted
    std::size_t size = 0;
    bool oversize = false;
    while (logical_line(line, &first_line, &cut)) {
      const bool marks = !cut && component_line(line, &what, &name);
      if (depth == 0) {
        if (!(marks && what == "BEGIN" && name == "VTODO")) continue;  // the calendar around
        *todo_line = first_line;
        own_values_.clear();
        depth = 1;
        size = 0;
        oversize = false;
        finished_.reset();
        // A parser of its own for each to-do: nothing of one spills into the next.
        if (parser_) icalparser_free(parser_);
        parser_ = icalparser_new();
        feed(line);
        continue;
      }
      if (marks) depth += what == "BEGIN" ? 1 : -1;
      if (cut) {
        // Too long to hand over: what it says is lost to the to-do, or to nothing.
        const std::string property = property_name(line);
        if (is_read(property))
          reasons_.push_back("line " + std::to_string(first_line) + ": " + property +
                             " is longer than " + std::to_string(kLongestLine) + " bytes");
        else
          ignore(property);
        continue;
      }
      size += line.size();
      if (size > kLargestTodo && !oversize) {
        oversize = true;
        reasons_.push_back("the to-do is larger than " + std::to_string(kLargestTodo) + " bytes");
      }
      if (depth == 1 && !oversize && (own_value(line) || unread(line))) continue;
      if (!oversize || depth == 0) feed(line);
      if (depth == 0) return parsed();
    }
    if (depth == 0 || !fault().empty()) return nullptr;
    reasons_.push_back("no END:VTODO at the end of the file");
    return parsed();
  }

  // The to-do the parser gave back, or a copy of what it holds of one (the parser keeps and
  // frees what icalparser_clean() gives).
  Component parsed() {
    Component todo;
    if (finished_) {
      todo = std::move(finished_);
    } else if (icalcomponent* partial = icalparser_clean(parser_)) {
      todo.reset(icalcomponent_new_clone(partial));
    }
    if (!todo) todo.reset(icalcomponent_new_vtodo());
    return todo;
  }

  // A property of this program's own without parameters, its value read by libical as the
  // parser reads any X- value, kept for read_todo(): the parser's look-up of a property by
  // name goes through every name it knows before it calls a name X-, for every line.
  bool own_value(const std::string& line) {
    for (std::size_t i = 0; i <= std::size(kOwnProperties); ++i) {
      const std::string_view name =
          i < std::size(kOwnProperties) ? kOwnProperties[i].name : kPriorityProperty;
      if (line.size() <= name.size() || line[name.size()] != ':' ||
          line.compare(0, name.size(), name) != 0)
        continue;
      icalvalue* value = icalvalue_new_from_string(ICAL_X_VALUE, line.c_str() + name.size() + 1);
      if (!value) return false;
      own_values_.emplace_back(i, text_of(icalvalue_get_x(value)));
      icalvalue_free(value);
      return true;
    }
    return false;
  }

  // A property the task list keeps nothing of, that no value of can make the parser refuse
  // (a text, a status), so that handing it over would change nothing.
  static bool unread(std::string_view line) {
    for (const std::string_view name : {std::string_view("UID:"), std::string_view("STATUS:")})
      if (line.size() > name.size() && line.compare(0, name.size(), name) == 0) return true;
    return false;
  }

  // Whether a property is one the task list takes a value from.
  static bool is_read(std::string_view name) {
    constexpr std::string_view kRead[] = {
        "SUMMARY", "PRIORITY",        "COMPLETED",           "DESCRIPTION",
        "COMMENT", kPriorityProperty, "X-ZORVANTE-COMPLETED"};
    for (std::string_view read : kRead)
      if (name == read) return true;
    for (const OwnProperty& own : kOwnProperties)
      if (name == own.name) return true;
    return false;
  }

  void set(const Item* item, std::string text) {
    const std::size_t index = index_of(item);
    texts_[index] = std::move(text);
    cells_[index] = texts_[index];
  }

  void read_todo(icalcomponent* todo) {
    const TaskItems& items = task_items();
    std::string priority_character;
    bool has_priority_character = false;
    int priority = 0;
    std::string notes;
    bool has_notes = false;
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(todo, ICAL_ANY_PROPERTY)) {
      switch (icalproperty_isa(p)) {
        case ICAL_SUMMARY_PROPERTY:
          set(items.description, text_of(icalproperty_get_summary(p)));
          break;
        case ICAL_PRIORITY_PROPERTY:
          priority = icalproperty_get_priority(p);
          break;
        case ICAL_COMPLETED_PROPERTY: {
          const icaltimetype at = icalproperty_get_completed(p);
          if (icaltime_is_null_time(at) || !icaltime_is_valid_time(at)) {
            reasons_.push_back("COMPLETED is not a date");
          } else {
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", at.year, at.month, at.day);
            set(items.completed, date);
          }
          break;
        }
        case ICAL_DESCRIPTION_PROPERTY:
          set(items.comments, text_of(icalproperty_get_description(p)));
          break;
        case ICAL_COMMENT_PROPERTY:
          notes += (has_notes ? "\n" : "") + text_of(icalproperty_get_comment(p));
          has_notes = true;
          break;
        case ICAL_X_PROPERTY: {
          const std::string name = text_of(icalproperty_get_x_name(p));
          const std::string value = text_of(icalproperty_get_x(p));
          bool known = false;
          for (std::size_t i = 0; i < std::size(kOwnProperties); ++i)
            if (name == kOwnProperties[i].name) {
              own_values_.emplace_back(i, value);
              known = true;
            }
          if (name == kPriorityProperty) {
            own_values_.emplace_back(std::size(kOwnProperties), value);
            known = true;
          }
          if (name == "X-ZORVANTE-COMPLETED") {
            set(items.completed, value);
            known = true;
          }
          if (!known) ignore(name);
          break;
        }
        case ICAL_XLICERROR_PROPERTY: {
          // What libical could not read it drops, and says so here.
          std::string error = text_of(icalproperty_get_xlicerror(p));
          error.erase(error.find_last_not_of(" \r\n") + 1);
          reasons_.push_back("the to-do has a property that cannot be read: " + error);
          break;
        }
        case ICAL_UID_PROPERTY:
        case ICAL_DTSTAMP_PROPERTY:
        case ICAL_STATUS_PROPERTY:
          break;
        default:
          ignore(text_of(icalproperty_get_property_name(p)));
      }
    }
    for (auto& [own, value] : own_values_)
      if (own < std::size(kOwnProperties)) {
        set(items.own[own], std::move(value));
      } else {
        priority_character = std::move(value);
        has_priority_character = true;
      }
    if (has_notes) set(items.notes, std::move(notes));
    // PRIORITY 0 is RFC 5545's "undefined": a to-do without one, as one with none at all.
    if (has_priority_character)
      set(items.priority, priority_character);
    else if (priority >= 1 && priority <= 9)
      set(items.priority, std::string(1, static_cast<char>('0' + priority)));
  }

  static constexpr std::size_t kLargestTodo = std::size_t{4} << 20;

  InputText& input_;
  std::string physical_;
  int line_number_ = 0;
  icalparser* parser_ = nullptr;
  Component finished_;
  // The values of this program's own properties in the to-do, by their place in
  // kOwnProperties (its end for the priority character), in the order they come.
  std::vector<std::pair<std::size_t, std::string>> own_values_;
  std::vector<std::string> texts_;
  std::vector<std::string> reasons_;
  bool read_any_ = false;
};

}  // namespace

std::unique_ptr<RecordReader> vtodo_reader(InputText& input, const ImportOptions& options) {
  return std::make_unique<VtodoReader>(input, options);
}

}  // namespace zt::exchange
