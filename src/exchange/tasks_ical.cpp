// Tasks to VTODO components and back, through libical's components and parser.
#include "exchange/tasks_ical.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/layouts.h"
#include "exchange/csv_records.h"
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

// The result of item_named is dereferenced unchecked, so the name must be one of the kTasks items.
std::string cell(const RecordBuffer& task, std::string_view name) {
  return cell_of(*item_named(kTasks, name), task);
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

// The line of every BEGIN:VTODO, in order: libical keeps no lines, and the components come out
// of its parser in the order of the text.
std::vector<int> todo_lines(std::string_view text) {
  std::vector<int> lines;
  int line = 1;
  std::size_t start = 0;
  // Runs one step past the last character, so that a last line without a line break is looked at
  // too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    std::string_view content = text.substr(start, i - start);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    // Eleven is the length of BEGIN:VTODO; other lines are passed over without making a copy.
    if (content.size() == 11) {
      std::string upper(content);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper == "BEGIN:VTODO") lines.push_back(line);
    }
    ++line;
    start = i + 1;
  }
  return lines;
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
  Component todo(icalcomponent_new_vtodo());
  // Record 12 with the base "b" gives "task-12-b". The same record and base give the same UID
  // again, by which a calendar program knows the to-do.
  const std::string uid = "task-" + std::to_string(record_number) + "-" + std::string(uid_base);
  icalcomponent_add_property(todo.get(), icalproperty_new_uid(uid.c_str()));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(stamp.time_since_epoch());
  icalcomponent_add_property(
      todo.get(), icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                      static_cast<time_t>(seconds.count()), 0, icaltimezone_get_utc_timezone())));
  // Written even when empty, unlike the comments and notes below.
  icalcomponent_add_property(todo.get(),
                             icalproperty_new_summary(cell(task, "Description").c_str()));
  // "3" goes as PRIORITY 3 alone, "A" as PRIORITY 1 and the own property "A", and "X" as the own
  // property only.
  const std::string priority = cell(task, "Priority");
  if (const int standard = standard_priority(priority); standard > 0)
    icalcomponent_add_property(todo.get(), icalproperty_new_priority(standard));
  // A character that PRIORITY cannot give back goes along as it is.
  if (!priority.empty() && !(priority.size() == 1 && priority[0] >= '1' && priority[0] <= '9'))
    add_x(todo.get(), kPriorityProperty, priority);
  const std::string completed = cell(task, "Completed");
  const std::optional<std::int32_t> day = day_of_iso(completed);
  // Blank text is day 0 and a text that is no date gives nothing; both take the other branch,
  // where the task counts as not completed.
  if (day && *day > 0) {
    const CivilDate date = civil_date(*day);
    // Noon in UTC: the same date wherever the reader's clock is within twelve hours of it.
    icaltimetype at = icaltime_null_time();
    at.year = date.year;
    at.month = date.month;
    at.day = date.day;
    at.hour = 12;
    // COMPLETED is a UTC time in iCalendar, so the zone must be set before the property is made:
    // 2024-03-05 goes out as 20240305T120000Z.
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
  if (const std::string comments = cell(task, "Comments"); !comments.empty())
    icalcomponent_add_property(todo.get(), icalproperty_new_description(comments.c_str()));
  if (const std::string notes = cell(task, "Technical notes"); !notes.empty())
    icalcomponent_add_property(todo.get(), icalproperty_new_comment(notes.c_str()));
  for (const OwnProperty& own : kOwnProperties) {
    const std::string value = cell(task, own.item);
    // "0.00" is a number item at zero. It is left out like an empty one, and on reading the lookup
    // then has nothing for that item.
    if (!value.empty() && value != "0.00") add_x(todo.get(), own.name, value);
  }
  // The _r form hands over a buffer that the caller has to free.
  char* text = icalcomponent_as_ical_string_r(todo.get());
  out += text;
  std::free(text);
}

// A fault refuses the whole file; the reasons of a candidate refuse just that to-do, and the
// others are still read.
ReadFile read_vtodos(std::string_view text) {
  ReadFile read;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The parser reads a C string: what follows a NUL byte it would never see.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
    read.fault = "line " + std::to_string(line + 1) + " has a NUL byte: the file is no text";
    return read;
  }
  const std::string copy(text);
  // The calendar, to-do and property pointers below point into this tree, so root has to outlive
  // the loops.
  Component root(icalparser_parse_string(copy.c_str()));
  if (!root) {
    read.fault = "the file is no iCalendar text";
    return read;
  }
  // A file of several calendars parses into one root that holds them.
  std::vector<icalcomponent*> calendars;
  // A root that is neither a calendar nor holds one leaves the list empty, and the file ends with
  // the fault that it holds no to-do.
  if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
    calendars.push_back(root.get());
  } else {
    for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
         c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
      calendars.push_back(c);
  }
  const std::vector<int> lines = todo_lines(text);
  std::map<std::string, int> ignored;
  // One buffer serves all the to-dos. fill_record clears it each time, so the snapshot must be
  // taken before the next round.
  RecordBuffer task(layout_of(FileId::TSKFILE));
  // Runs on across the calendars without starting again, because `lines` lists the to-dos of the
  // whole text.
  std::size_t index = 0;
  for (icalcomponent* calendar : calendars) {
    for (icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
         todo; todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT), ++index) {
      Candidate& candidate = read.candidates.emplace_back();
      // When `lines` has no entry left, the place is given by count: index 4 becomes "to-do 5".
      candidate.where = index < lines.size() ? "line " + std::to_string(lines[index])
                                             : "to-do " + std::to_string(index + 1);
      // The keys are views of literals and of the table's names, which outlast the map; a key
      // taken from a local string would dangle.
      std::map<std::string_view, std::string> cells;
      std::vector<std::string> reasons;
      std::string priority_character;
      // Kept apart from the text, so that an own property with an empty value still overrules
      // PRIORITY.
      bool has_priority_character = false;
      int priority = 0;
      for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_ANY_PROPERTY); p;
           p = icalcomponent_get_next_property(todo, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
          case ICAL_SUMMARY_PROPERTY:
            // A repeated SUMMARY replaces the one before, as a repeated DESCRIPTION does; only
            // COMMENT gathers.
            cells["Description"] = text_of(icalproperty_get_summary(p));
            break;
          case ICAL_PRIORITY_PROPERTY:
            priority = icalproperty_get_priority(p);
            break;
          case ICAL_COMPLETED_PROPERTY: {
            // The date is taken as written, with no change of zone. The noon that append_vtodo
            // writes therefore comes back as the same day.
            const icaltimetype at = icalproperty_get_completed(p);
            if (icaltime_is_null_time(at) || !icaltime_is_valid_time(at)) {
              reasons.push_back("COMPLETED is not a date");
            } else {
              char date[16];
              std::snprintf(date, sizeof date, "%04d-%02d-%02d", at.year, at.month, at.day);
              cells["Completed"] = date;
            }
            break;
          }
          case ICAL_DESCRIPTION_PROPERTY:
            cells["Comments"] = text_of(icalproperty_get_description(p));
            break;
          case ICAL_COMMENT_PROPERTY: {
            // The first use creates an empty text, so two COMMENTs "a" and "b" become "a", a line
            // break and "b".
            std::string& notes = cells["Technical notes"];
            notes += (notes.empty() ? "" : "\n") + text_of(icalproperty_get_comment(p));
            break;
          }
          case ICAL_X_PROPERTY: {
            const std::string name = text_of(icalproperty_get_x_name(p));
            const std::string value = text_of(icalproperty_get_x(p));
            bool known = false;
            for (const OwnProperty& own : kOwnProperties)
              if (name == own.name) {
                cells[own.item] = value;
                known = true;
              }
            if (name == kPriorityProperty) {
              priority_character = value;
              has_priority_character = known = true;
            }
            // Fills the same cell as COMPLETED, so the later of the two would stand; append_vtodo
            // writes only one of them.
            if (name == "X-ZORVANTE-COMPLETED") {
              cells["Completed"] = value;
              known = true;
            }
            if (!known) ++ignored[name];
            break;
          }
          case ICAL_XLICERROR_PROPERTY: {
            // What libical could not read it drops, and says so here.
            std::string error = text_of(icalproperty_get_xlicerror(p));
            // For an error of nothing but blanks the search gives npos, and npos + 1 is 0, so the
            // whole text is erased.
            error.erase(error.find_last_not_of(" \r\n") + 1);
            reasons.push_back("the to-do has a property that cannot be read: " + error);
            break;
          }
          // Known but not kept, and so not reported as ignored. STATUS has no say: a to-do marked
          // COMPLETED without a date comes in without one.
          case ICAL_UID_PROPERTY:
          case ICAL_DTSTAMP_PROPERTY:
          case ICAL_STATUS_PROPERTY:
            break;
          default:
            ++ignored[text_of(icalproperty_get_property_name(p))];
        }
      }
      // Decided after the loop, so the order of the properties does not matter: an exported "A"
      // has PRIORITY 1 beside it and must come back as "A". A PRIORITY outside 1-9 gives no cell.
      if (has_priority_character)
        cells["Priority"] = priority_character;
      else if (priority >= 1 && priority <= 9)
        cells["Priority"] = std::string(1, static_cast<char>('0' + priority));

      // Tells a missing cell (nothing) from an empty one (""). The views point into `cells`, which
      // must not change while fill_record and label_of use them.
      const Cells lookup = [&](const Item& item) -> std::optional<std::string_view> {
        const auto found = cells.find(item.name);
        if (found == cells.end()) return std::nullopt;
        return std::string_view(found->second);
      };
      std::vector<std::string> field_reasons = fill_record(kTasks, lookup, task);
      reasons.insert(reasons.end(), field_reasons.begin(), field_reasons.end());
      candidate.label = label_of(kTasks, lookup);
      candidate.reasons = std::move(reasons);
      // A single reason, from a property or from an item, leaves the candidate without an image.
      if (candidate.reasons.empty()) candidate.image = task.snapshot();
    }
  }
  if (!ignored.empty()) {
    std::string list;
    // The map is sorted by name and counts over all to-dos, giving for example "CATEGORIES (3),
    // DUE (1)".
    for (const auto& [name, count] : ignored)
      list += (list.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
    read.notes.push_back("properties the task list does not keep, ignored: " + list);
  }
  // To-dos that were all refused still count as candidates, so this fault means that none was
  // found.
  if (read.candidates.empty()) read.fault = "the file holds no to-do (VTODO)";
  return read;
}

}  // namespace zt::exchange
