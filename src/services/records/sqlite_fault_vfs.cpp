// The fault-injecting VFS: a thin wrapper that forwards every call to the default VFS and
// decides at each disk-changing operation whether it happens.
#include "services/records/sqlite_fault_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace zt::fault_vfs {
namespace {

// SQLite's calls come in through g_vfs and kMethods; write, truncate, sync and delete first ask
// should_fail, and the rest go uncounted. In power-loss mode x_write saves the bytes it is about
// to cover under the file's path, x_sync and v_delete discard such records, and
// drop_unsynced_writes puts some of the bytes back. Plan, counter and records live in g_state, so
// one plan spans all files opened through this VFS. Call install before opening, arm before each
// run, and the undo before the next arm, which wipes the records.
struct UnsyncedWrite {
  std::int64_t offset;
  std::string old_bytes;  // what was there, up to the old end of the file
  std::int64_t length;    // bytes written
};

// The records are keyed by path, not by open file, so they outlive x_close; within a path they
// stand in write order, which the undo walks backwards.
struct State {
  Plan plan;
  int operations = 0;
  bool triggered = false;
  std::map<std::string, std::vector<UnsyncedWrite>> unsynced;
};
State g_state;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// True when the operation must fail.
bool should_fail() {
  if (g_state.plan.mode == Mode::kOff) return false;
  // After the trigger, the lasting modes fail here without counting. With at_operation 3,
  // operations 1 and 2 pass and 3 fails; a fourth then fails with the counter still at 3, while
  // under kFailOnce it succeeds and the counter reaches 4.
  if (g_state.triggered && g_state.plan.mode != Mode::kFailOnce) return true;
  ++g_state.operations;
  // The counter is at least 1 here, so an at_operation of 0 never matches: operations are counted
  // and none fails.
  if (g_state.operations == g_state.plan.at_operation && !g_state.triggered) {
    g_state.triggered = true;
    return true;
  }
  return false;
}
// The failed call leaves errno as the disk would, so that the error reported is the real one.
int failure(int io_code) {
  errno = g_state.plan.disk_full ? ENOSPC : EIO;
  return g_state.plan.disk_full ? SQLITE_FULL : io_code;
}

// SQLite allocates this as raw memory and sees only the sqlite3_file at its start, so base must
// stay the first member. No constructor or destructor runs, which is why path is a pointer that
// v_open allocates and x_close deletes.
struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
  std::string* path;
};

sqlite3_file* real_of(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file)->real;
}
const std::string& path_of(sqlite3_file* file) {
  return *reinterpret_cast<FaultFile*>(file)->path;
}

int x_close(sqlite3_file* file) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
  delete f->path;
  return rc;
}
int x_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return real_of(file)->pMethods->xRead(real_of(file), buffer, amount, offset);
}
int x_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (should_fail()) return failure(SQLITE_IOERR_WRITE);
  sqlite3_file* real = real_of(file);
  if (g_state.plan.mode == Mode::kPowerLoss) {
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    // The old bytes must be read before the real write covers them. Only the part inside the file
    // exists: for 4096 bytes at offset 6144 of an 8192-byte file, 2048 are saved while length
    // stays 4096.
    UnsyncedWrite write{offset, {}, amount};
    if (offset < size) {
      write.old_bytes.resize(
          static_cast<std::size_t>(std::min<sqlite3_int64>(amount, size - offset)));
      real->pMethods->xRead(real, write.old_bytes.data(), static_cast<int>(write.old_bytes.size()),
                            offset);
    }
    g_state.unsynced[path_of(file)].push_back(std::move(write));
  }
  return real->pMethods->xWrite(real, buffer, amount, offset);
}
int x_truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (should_fail()) return failure(SQLITE_IOERR_TRUNCATE);
  return real_of(file)->pMethods->xTruncate(real_of(file), size);
}
int x_sync(sqlite3_file* file, int flags) {
  if (should_fail()) return failure(SQLITE_IOERR_FSYNC);
  const int rc = real_of(file)->pMethods->xSync(real_of(file), flags);
  // Only a successful sync makes the writes durable; after a failed one they can still be undone.
  if (rc == SQLITE_OK) g_state.unsynced.erase(path_of(file));
  return rc;
}
int x_file_size(sqlite3_file* file, sqlite3_int64* size) {
  return real_of(file)->pMethods->xFileSize(real_of(file), size);
}
int x_lock(sqlite3_file* file, int level) {
  return real_of(file)->pMethods->xLock(real_of(file), level);
}
int x_unlock(sqlite3_file* file, int level) {
  return real_of(file)->pMethods->xUnlock(real_of(file), level);
}
int x_check_reserved_lock(sqlite3_file* file, int* out) {
  return real_of(file)->pMethods->xCheckReservedLock(real_of(file), out);
}
int x_file_control(sqlite3_file* file, int op, void* arg) {
  return real_of(file)->pMethods->xFileControl(real_of(file), op, arg);
}
int x_sector_size(sqlite3_file* file) {
  return real_of(file)->pMethods->xSectorSize(real_of(file));
}
int x_device_characteristics(sqlite3_file* file) {
  return real_of(file)->pMethods->xDeviceCharacteristics(real_of(file));
}
int x_shm_map(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  return real_of(file)->pMethods->xShmMap(real_of(file), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* file, int offset, int n, int flags) {
  return real_of(file)->pMethods->xShmLock(real_of(file), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* file) {
  real_of(file)->pMethods->xShmBarrier(real_of(file));
}
int x_shm_unmap(sqlite3_file* file, int delete_flag) {
  return real_of(file)->pMethods->xShmUnmap(real_of(file), delete_flag);
}

// Version 2 includes the shared-memory calls that write-ahead logging uses. The two null entries
// are the memory-mapping calls of version 3, which SQLite does not make at this version.
const sqlite3_io_methods kMethods = {
    2,
    x_close,
    x_read,
    x_write,
    x_truncate,
    x_sync,
    x_file_size,
    x_lock,
    x_unlock,
    x_check_reserved_lock,
    x_file_control,
    x_sector_size,
    x_device_characteristics,
    x_shm_map,
    x_shm_lock,
    x_shm_barrier,
    x_shm_unmap,
    nullptr,
    nullptr,
};

int v_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // The default VFS's own file object lies directly behind this one, in the extra room that
  // install asks for through szOsFile.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  // SQLite passes a null name for temporary files, and a std::string cannot be built from null;
  // the real xOpen still gets the null.
  f->path = new std::string(name ? name : "");
  const int rc = g_real->xOpen(g_real, name, f->real, flags, out_flags);
  // SQLite calls xClose only when pMethods is set, so a failed open cleans up here.
  if (rc != SQLITE_OK || f->real->pMethods == nullptr) {
    if (f->real->pMethods) f->real->pMethods->xClose(f->real);
    delete f->path;
    f->base.pMethods = nullptr;
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  f->base.pMethods = &kMethods;
  return SQLITE_OK;
}
int v_delete(sqlite3_vfs*, const char* name, int sync_dir) {
  if (should_fail()) return failure(SQLITE_IOERR_DELETE);
  // The undo reopens files by name, so records left here could be written into a new file created
  // under the same path.
  g_state.unsynced.erase(name);
  return g_real->xDelete(g_real, name, sync_dir);
}
int v_access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int v_full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}
void* v_dl_open(sqlite3_vfs*, const char* name) {
  return g_real->xDlOpen(g_real, name);
}
void v_dl_error(sqlite3_vfs*, int size, char* out) {
  g_real->xDlError(g_real, size, out);
}
void (*v_dl_sym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real->xDlSym(g_real, handle, symbol);
}
void v_dl_close(sqlite3_vfs*, void* handle) {
  g_real->xDlClose(g_real, handle);
}
int v_randomness(sqlite3_vfs*, int size, char* out) {
  return g_real->xRandomness(g_real, size, out);
}
int v_sleep(sqlite3_vfs*, int microseconds) {
  return g_real->xSleep(g_real, microseconds);
}
int v_current_time(sqlite3_vfs*, double* out) {
  return g_real->xCurrentTime(g_real, out);
}
int v_get_last_error(sqlite3_vfs*, int size, char* out) {
  return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int v_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_real->xCurrentTimeInt64(g_real, out);
}

}  // namespace

// The g_real test makes repeated calls do nothing. SQLite keeps the pointer it is given, so g_vfs
// has to be a static object.
void install() {
  if (g_real) return;
  g_real = sqlite3_vfs_find(nullptr);
  std::memset(&g_vfs, 0, sizeof g_vfs);
  // Version 2 adds xCurrentTimeInt64; the system-call hooks of version 3 stay null from the
  // memset.
  g_vfs.iVersion = 2;
  g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = kName;
  g_vfs.xOpen = v_open;
  g_vfs.xDelete = v_delete;
  g_vfs.xAccess = v_access;
  g_vfs.xFullPathname = v_full_pathname;
  g_vfs.xDlOpen = v_dl_open;
  g_vfs.xDlError = v_dl_error;
  g_vfs.xDlSym = v_dl_sym;
  g_vfs.xDlClose = v_dl_close;
  g_vfs.xRandomness = v_randomness;
  g_vfs.xSleep = v_sleep;
  g_vfs.xCurrentTime = v_current_time;
  g_vfs.xGetLastError = v_get_last_error;
  g_vfs.xCurrentTimeInt64 = v_current_time_int64;
  sqlite3_vfs_register(&g_vfs, 0);
}

// Resets the counter, the trigger and the records of unsynced writes, so an earlier run has no
// effect on this one.
void arm(const Plan& plan) {
  g_state = State{};
  g_state.plan = plan;
}
// Changes the mode alone: the counter, the trigger, the seed and the recorded writes remain, so
// results can be read and writes undone afterwards.
void disarm() {
  g_state.plan.mode = Mode::kOff;
}
int operations() {
  return g_state.operations;
}
bool triggered() {
  return g_state.triggered;
}

// Works on the files directly, without SQLite. The map yields paths in sorted order and the
// generator starts from the plan's seed, so the same records and seed pick the same writes.
int drop_unsynced_writes() {
  std::mt19937 random(g_state.plan.seed);
  int undone = 0;
  for (auto& [path, writes] : g_state.unsynced) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // Newest first, so that an older write's bytes come back where both touched.
    for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
      // One draw per write; an even number leaves the write on disk.
      if (random() % 2 == 0) continue;
      std::string restored = it->old_bytes;
      // The file is not shortened: a 4096-byte write with 2048 saved bytes is replaced by those
      // 2048 and 2048 zeros.
      restored.resize(static_cast<std::size_t>(it->length), '\0');  // never-written tail: zeros
      if (::pwrite(fd, restored.data(), restored.size(), it->offset) ==
          static_cast<ssize_t>(restored.size()))
        ++undone;
    }
    ::close(fd);
  }
  g_state.unsynced.clear();
  return undone;
}

}  // namespace zt::fault_vfs
