// A fault-injecting SQLite VFS over the default one, for tests of the record files: it counts
// the operations that change the disk (write, sync, truncate, delete) and fails the Nth one,
// once or from then on, or cuts the power there: everything after fails, and a random subset
// of the writes that no sync had made durable is undone on disk.
#pragma once

#include <cstdint>

namespace zt::fault_vfs {

inline constexpr const char* kName = "zt-fault";

enum class Mode {
  kOff,
  kFailOnce,      // operation N fails, later ones succeed
  kFailFromThen,  // operation N and every later one fail
  kPowerLoss,     // as kFailFromThen; then drop_unsynced_writes() undoes unsynced writes
};

struct Plan {
  Mode mode = Mode::kOff;
  int at_operation = 1;    // counted from 1 after arm()
  bool disk_full = false;  // failures read as a full disk instead of an I/O error
  std::uint32_t seed = 1;  // picks which unsynced writes a power loss undoes
};

// Registers the VFS under kName (not as the default); safe to call more than once.
void install();
void arm(const Plan& plan);
void disarm();
// Disk-changing operations seen since arm().
int operations();
bool triggered();
// After a power loss and once the connection is closed: undoes a random half of the writes
// that were not followed by a sync of their file. Returns how many it undid.
int drop_unsynced_writes();

}  // namespace zt::fault_vfs
