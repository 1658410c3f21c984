// Tasks for the task-list scenarios, written through the shared record buffer, read back in
// the order of a key, and the screen places of the task windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tskfile_layout.h"
#include "engines/record_access.h"

namespace zt::test {

struct Task {
  std::string_view desc;
  std::string_view priority = "A";
  std::string_view completed = "";  // as stored: " 1/15/1993", blank while open
  double estimate = 0;
  double spent = 0;
  std::string_view done = "";
  std::string_view waiting_on = "";
  std::string_view waiting_on2 = "";
  std::string_view comment1 = "";
  std::string_view assigned_to = "";
  std::string_view tech_note1 = "";
};

// Adds the task; returns its record number.
inline std::uint32_t add_task(const Task& t) {
  rec::clear(FileId::TSKFILE, rec::Fill::kBlanks);
  rec::set_text(TSK::DESC, t.desc);
  rec::set_text(TSK::PRIORITY, t.priority);
  rec::set_text(TSK::COMPLETED, t.completed);
  rec::buffer(FileId::TSKFILE).set_number(TSK::EST_TIME, t.estimate);
  rec::buffer(FileId::TSKFILE).set_number(TSK::TIME_SPENT, t.spent);
  rec::set_text(TSK::DONE, t.done);
  rec::set_text(TSK::WAITING_ON, t.waiting_on);
  rec::set_text(TSK::WAITING_ON2, t.waiting_on2);
  rec::set_text(TSK::COMMENT1, t.comment1);
  rec::set_text(TSK::ASSIGNED_TO, t.assigned_to);
  rec::set_text(TSK::TECH_NOTE1, t.tech_note1);
  EXPECT_EQ(rec::add(FileId::TSKFILE), 0);
  return rec::pointer(FileId::TSKFILE);
}

inline std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The descriptions of the file in the order of `key`.
inline std::vector<std::string> descriptions_in(const KeyRef& key) {
  std::vector<std::string> result;
  rec::clear(FileId::TSKFILE, rec::Fill::kLowest);
  rec::set_start(key);
  while (rec::next(FileId::TSKFILE)) result.push_back(trimmed(rec::text(TSK::DESC)));
  return result;
}

// Screen place of a position inside a window of rows x cols centred on the 80 x 25 screen.
struct TaskPlace {
  int row, col;
};
inline TaskPlace in_task_window(int rows, int cols, int row, int col) {
  return {(25 - rows) / 2 + row, (80 - cols) / 2 + col};
}
inline TaskPlace in_tm00(int row, int col) {
  return in_task_window(22, 49, row, col);
}
inline TaskPlace in_tl03(int row, int col) {
  return in_task_window(22, 38, row, col);
}
inline TaskPlace in_tm01(int row, int col) {
  return in_task_window(23, 77, row, col);
}
inline TaskPlace in_tl04(int row, int col) {
  return in_task_window(10, 32, row, col);
}

}  // namespace zt::test
