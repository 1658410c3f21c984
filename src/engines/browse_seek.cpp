// Seeking to the next record a filtered list shows: past a run of the list's own key, or by
// merging the runs of a second key that holds the shown value together for each of its leads.
#include "engines/browse_seek.h"

#include <algorithm>

#include "engines/record_access.h"

namespace zt {
namespace {

// A key part's bytes as its key compares them.
std::string as_compared(std::string raw, const KeyRef& key) {
  if (!key.case_sensitive) {
    for (char& c : raw) c = static_cast<char>(fold_case(static_cast<std::uint8_t>(c)));
  }
  return raw;
}

bool read(FileId file, bool forward) {
  return forward ? rec::next(file) : rec::previous(file);
}

}  // namespace

bool shown_by_part(const ShownByPart& by) {
  const std::string held = rec::raw(by.part);
  if (by.value.empty()) return held.find_first_not_of(' ') != std::string::npos;
  return held == rec::padded(by.part, by.value);
}

ShownSeeker::ShownSeeker(const KeyRef& key, const ShownByPart& by) : key_(key), by_(by) {
  const auto parts = key.parts;
  part_index_ =
      static_cast<std::size_t>(std::find(parts.begin(), parts.end(), by.part) - parts.begin());
  const auto through = by.through.parts;
  const std::size_t n = parts.size();
  // `through` leads with the list key's last part, then the deciding part, then the parts
  // before it: within one value of its lead, its runs of the shown value are in list order.
  can_merge_ = by.through.is_set() && !by.value.empty() && by.through.file == key.file &&
               by.through.case_sensitive == key.case_sensitive && n >= 2 && part_index_ == n - 2 &&
               through.size() == n && through[0] == parts[n - 1] && through[1] == by.part &&
               std::equal(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(n - 2),
                          through.begin() + 2);
}

void ShownSeeker::forget() {
  runs_known_ = false;
  too_many_runs_ = false;
  runs_.clear();
  heads_.clear();
  heads_known_ = false;
}

std::vector<std::string> ShownSeeker::list_parts() const {
  std::vector<std::string> parts;
  for (const FieldRef& part : key_.parts) parts.push_back(rec::raw(part));
  return parts;
}

void ShownSeeker::position_list_at(const std::vector<std::string>& parts) {
  for (std::size_t i = 0; i < parts.size(); ++i) rec::set_raw(key_.parts[i], parts[i]);
}

bool ShownSeeker::pass_over(bool forward) {
  if (part_index_ >= key_.parts.size()) return true;  // nothing to seek by
  ++passed_;
  if (can_merge_ && !too_many_runs_) return merge_or_read_on(forward);
  if (passed_ <= kReadsBeforeSeeking) return true;
  seek_past_run(forward);
  passed_ = 0;
  return true;
}

bool ShownSeeker::merge_or_read_on(bool forward) {
  RecordBuffer& buffer = rec::buffer(key_.file);
  const std::string from =
      stored_key(key_, buffer, static_cast<std::int32_t>(rec::pointer(key_.file)));
  const bool hold = heads_hold(forward, from);
  const std::size_t reads_first = hold ? kReadsBeforeMergingAgain
                                  : runs_known_
                                      ? std::max<std::size_t>(runs_.size(), kReadsBeforeSeeking)
                                      : kReadsBeforeFindingRuns;
  if (static_cast<std::size_t>(passed_) <= reads_first) return true;
  const RecordBuffer::Image failing = buffer.snapshot();
  const std::uint32_t pointer = rec::pointer(key_.file);
  const std::vector<std::string> from_parts = list_parts();
  if (!runs_known_) {
    find_runs();
    // Back where the list stood: the failing record read again, the file past it.
    buffer.restore(failing);
    rec::set_position(key_, pointer);
    read(key_.file, forward);
    // With too many runs the list seeks run by run of its own key from the next record on.
    if (too_many_runs_ || static_cast<std::size_t>(passed_) <= runs_.size()) return true;
  }
  const bool found = merge(forward, from, from_parts);
  if (!found) buffer.restore(failing);
  return found;
}

bool ShownSeeker::heads_hold(bool forward, const std::string& from) const {
  return heads_known_ && heads_forward_ == forward && (forward ? from >= basis_ : from <= basis_);
}

// From a failing record, the next run of the list's key up to the deciding part that may
// hold records that show: the wanted value's run among these leading values when it is still
// to come, else past them all; with no value, past the failing record's run.
void ShownSeeker::seek_past_run(bool forward) {
  const std::vector<std::string> held = list_parts();
  const std::string part = as_compared(held[part_index_], key_);
  const std::string wanted = as_compared(rec::padded(by_.part, by_.value), key_);
  const bool has_value = !by_.value.empty();
  // A record whose part the key takes for the value (another case of it) may have neighbours
  // that hold the value itself: read on.
  if (has_value && part == wanted) return;
  const bool value_to_come = has_value && (forward ? part < wanted : part > wanted);
  rec::clear(key_.file, forward == value_to_come ? rec::Fill::kLowest : rec::Fill::kHighest);
  // Each of `kept` leading parts stays as the failing record holds it.
  const std::size_t kept = has_value ? part_index_ : part_index_ + 1;
  for (std::size_t i = 0; i < kept; ++i) rec::set_raw(key_.parts[i], held[i]);
  if (value_to_come) rec::set_text(by_.part, by_.value);
  rec::set_position(key_);
}

// The runs of `through`: one value of its first part each, as one record of it stores it.
void ShownSeeker::find_runs() {
  runs_known_ = true;
  runs_.clear();
  const FieldRef lead = by_.through.parts.front();
  rec::clear(key_.file, rec::Fill::kLowest);
  rec::set_start(by_.through);
  while (rec::next(key_.file)) {
    if (runs_.size() == kMostRuns) {
      too_many_runs_ = true;
      runs_.clear();
      return;
    }
    runs_.push_back(rec::raw(lead));
    rec::clear(key_.file, rec::Fill::kHighest);
    rec::set_raw(lead, runs_.back());
    rec::set_position(by_.through);
  }
}

ShownSeeker::Head ShownSeeker::head_of(std::size_t run, bool forward, const std::string& from,
                                       const std::vector<std::string>& from_parts) {
  const FieldRef lead = by_.through.parts.front();
  const std::string wanted_run = as_compared(runs_[run], by_.through);
  const std::string wanted = as_compared(rec::padded(by_.part, by_.value), by_.through);
  // The run's records at the failing record's values of the list key's leading parts; the
  // few with those very values that come before it in the list's order are read past.
  position_list_at(from_parts);
  rec::set_raw(lead, runs_[run]);
  rec::set_text(by_.part, by_.value);
  rec::set_position(by_.through);
  Head head;
  while (read(key_.file, forward)) {
    if (as_compared(rec::raw(lead), by_.through) != wanted_run ||
        as_compared(rec::raw(by_.part), by_.through) != wanted)
      break;
    const std::uint32_t pointer = rec::pointer(key_.file);
    std::string order =
        stored_key(key_, rec::buffer(key_.file), static_cast<std::int32_t>(pointer));
    if (forward ? order > from : order < from) {
      head.none = false;
      head.order = std::move(order);
      head.pointer = pointer;
      head.parts = list_parts();
      break;
    }
  }
  return head;
}

bool ShownSeeker::merge(bool forward, const std::string& from,
                        const std::vector<std::string>& from_parts) {
  // What the heads say still holds for a point further on the same way: a run's next record
  // after the basis is its next after `from` too, if it lies beyond `from`.
  const bool still_right = heads_hold(forward, from);
  if (!still_right) heads_.assign(runs_.size(), Head{});
  for (std::size_t run = 0; run < runs_.size(); ++run) {
    Head& head = heads_[run];
    const bool passed = !head.none && (forward ? head.order <= from : head.order >= from);
    if (!still_right || passed) head = head_of(run, forward, from, from_parts);
  }
  heads_known_ = true;
  heads_forward_ = forward;
  basis_ = from;

  const Head* best = nullptr;
  for (const Head& head : heads_) {
    if (head.none) continue;
    if (!best || (forward ? head.order < best->order : head.order > best->order)) best = &head;
  }
  if (!best) return false;
  position_list_at(best->parts);
  rec::set_position(key_, best->pointer);
  return true;
}

}  // namespace zt
