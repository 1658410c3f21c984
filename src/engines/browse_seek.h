// How a list that shows only some records of its key order finds the next one it shows by
// seeking, instead of reading every record it leaves out: past the whole run of records that
// share the failing record's key up to the deciding part, or, through a second key that holds
// each run of the wanted value together, straight to the next record that holds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/field_ref.h"

namespace zt {

// The records a list shows, told by one part of its key: those whose `part` holds `value`
// exactly as stored (empty `value`: those whose part is not blank). When `through` names a key
// of the same file that starts with the list key's last part, then `part`, then the list key's
// parts before `part` (X_R:AIR_KEY airline-type-partner for X_R:PART_KEY partner-type-airline),
// the list merges the runs of `value` that `through` holds for each value of its first part
// (each airline's car partners, in partner order), which costs a seek per shown record and
// one per value of that first part, however few records show.
struct ShownByPart {
  FieldRef part = {};
  std::string_view value = {};
  KeyRef through = {};

  constexpr bool is_set() const { return part.is_set(); }
};

// Whether the record in the buffer is one the list shows.
bool shown_by_part(const ShownByPart& by);

class ShownSeeker {
 public:
  ShownSeeker(const KeyRef& key, const ShownByPart& by);

  // A read of the list for the next record it shows starts.
  void start_read() { passed_ = 0; }
  // The buffer holds a record of the list's key that fails, just read going forward (or back),
  // the file positioned past it. Leaves the file to read on, or, when reading on has not soon
  // found one that shows, positions it so that the next read that way gives the next record
  // that may; false when no record further on can (the buffer then holds the failing record
  // again).
  bool pass_over(bool forward);
  // The file may have changed (a form was called): what was learnt of it is dropped.
  void forget();

  // Reading on costs a read a record, a seek past a run of the list's key about two, and the
  // merge a seek for every run of `through` whose next record it must find again. So the list
  // reads on past this many records before seeking past a run (and as many again after each
  // such seek, so that where runs are one record long it costs what reading on does) ...
  static constexpr int kReadsBeforeSeeking = 8;
  // ... past this many before it first looks for the runs of `through`, and past as many as
  // there are runs before it finds every run's next record (past two when what it found last
  // still holds: only the run it took from needs looking at again).
  static constexpr int kReadsBeforeFindingRuns = 64;
  static constexpr int kReadsBeforeMergingAgain = 2;
  // The most runs of `through` the merge takes on; with more, the list seeks run by run of its
  // own key instead.
  static constexpr std::size_t kMostRuns = 4096;

 private:
  // The next (or previous) record of `through`'s run `run` that holds the value and comes
  // after (before) `from` in the list's order.
  struct Head {
    bool none = true;
    std::string order;  // the record's key in the list's order, with its record number
    std::uint32_t pointer = 0;
    std::vector<std::string> parts;  // the list key's parts, as stored, to position there
  };

  void seek_past_run(bool forward);
  bool merge_or_read_on(bool forward);
  bool heads_hold(bool forward, const std::string& from) const;
  bool merge(bool forward, const std::string& from, const std::vector<std::string>& from_parts);
  void find_runs();
  Head head_of(std::size_t run, bool forward, const std::string& from,
               const std::vector<std::string>& from_parts);
  std::vector<std::string> list_parts() const;
  void position_list_at(const std::vector<std::string>& parts);

  KeyRef key_;
  ShownByPart by_;
  std::size_t part_index_ = 0;
  bool can_merge_ = false;
  int passed_ = 0;

  bool runs_known_ = false;
  bool too_many_runs_ = false;
  std::vector<std::string> runs_;  // the first part of `through`, as stored, one per value
  std::vector<Head> heads_;        // one per run, found from `basis_` going `heads_forward_`
  bool heads_known_ = false;
  bool heads_forward_ = true;
  std::string basis_;
};

}  // namespace zt
