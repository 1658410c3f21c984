// The task list as iCalendar (RFC 5545) to-dos, written and read through libical: the
// description as SUMMARY, the priority as PRIORITY (digits 1-9 as they are, A, B and C as high,
// medium and low), STATUS COMPLETED with the COMPLETED date once a task has its date, else
// NEEDS-ACTION, the comment lines as DESCRIPTION and the technical notes as COMMENT. What the
// standard has no property for (the hours, waiting on, assigned to, the closed mark, and a
// priority character PRIORITY cannot hold) travels in X-ZORVANTE- properties, so that a task
// comes back as it went.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "exchange/record_reader.h"
#include "services/time/clock.h"

namespace zt::exchange {

// The calendar around the to-dos.
void append_ical_start(std::string& out);
void append_ical_end(std::string& out);
// One to-do; `uid_base` makes its UID with the record number, `stamp` is its DTSTAMP.
void append_vtodo(const RecordBuffer& task, std::int32_t record_number, std::string_view uid_base,
                  Instant stamp, std::string& out);

// The to-dos of a calendar, or of to-dos written without one around them; each is handed to
// libical's parser on its own, line by line, so that the time grows with the file, not its
// square. A content line longer than kLongestLine is never handed over: a to-do whose property
// it is, is refused with the line's number.
inline constexpr std::size_t kLongestLine = std::size_t{1} << 20;
std::unique_ptr<RecordReader> vtodo_reader(InputText& input, const ImportOptions& options);

}  // namespace zt::exchange
