/*
 * Wraps SQLite's default VFS so that one chosen disk-changing call fails. Register finds the real
 * VFS and puts the wrapper beside it; from then on Open pairs each SQLite file with a real one,
 * and the file methods forward to it. Writes, truncations, flushes and deletions first ask Fails,
 * which counts them against the number given to Arm. The counter and the armed fault are one state
 * for the whole process, so calls on the database and on its journal are numbered in one sequence.
 */
#include "testing/failing_vfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vitogram::test {
namespace {

// `armed` is compared with `calls`, which starts at 0 and only grows until the next Arm, so -1
// never matches.
struct State {
  sqlite3_vfs* real = nullptr;
  std::int64_t armed = -1;
  Fault fault = Fault::kIoError;
  std::int64_t calls = 0;
  bool failed = false;
};

State& TheState() {
  static State state;
  return state;
}

// Counts a call of `kind`; true when it is the one to fail.
bool Fails(bool isWrite) {
  State& state = TheState();
  // With kDiskFull only writes are numbered. Armed with 1, the sequence write, flush, write fails
  // at the second write, since the flush does not count.
  if (state.fault == Fault::kDiskFull && !isWrite) return false;
  // The comparison uses the count before this call, so 0 means the next one. Counting goes on past
  // the armed number, so later calls succeed and a retry or rollback can run.
  if (state.calls++ != state.armed) return false;
  state.failed = true;
  // As the system would say it, for SQLite to report.
  errno = state.fault == Fault::kDiskFull ? ENOSPC : EIO;
  return true;
}

// A file of the real VFS behind ours.
struct File {
  // Must stay the first member: SQLite holds a pointer to it, and the casts in Real and Open turn
  // that pointer into the whole File.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<File*>(file)->real;
}

// Frees the real file's memory, which Open allocated; the wrapper's own memory belongs to SQLite.
int Close(sqlite3_file* file) {
  sqlite3_file* real = Real(file);
  const int code = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
  sqlite3_free(real);
  return code;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (Fails(true)) {
    return TheState().fault == Fault::kDiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  }
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // Never fails under kDiskFull, because Fails turns away calls that are not writes; the same
  // holds for Sync and Delete.
  if (Fails(false)) return SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (Fails(false)) return SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
// From here to Unfetch the calls go straight through uncounted, so the numbering covers only steps
// that change the disk.
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* argument) {
  return Real(f)->pMethods->xFileControl(Real(f), op, argument);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// Version 3 tells SQLite that the shared-memory and fetch entries are there, so the real file's
// methods must have them as well.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* real = TheState().real;
  auto* wrapped = reinterpret_cast<File*>(file);
  // SQLite calls xClose after a failed open if the methods are set. They stay null until the real
  // file is open, so that Close never meets a half-made pair.
  wrapped->base.pMethods = nullptr;
  // The real VFS states how much room its own file object needs, so it gets a separate block of
  // that size.
  wrapped->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
  if (wrapped->real == nullptr) return SQLITE_NOMEM;
  std::memset(wrapped->real, 0, static_cast<std::size_t>(real->szOsFile));
  const int code = real->xOpen(real, name, wrapped->real, flags, outFlags);
  if (code != SQLITE_OK) {
    // The real file needs no close when opening failed; ours has no methods.
    sqlite3_free(wrapped->real);
    return code;
  }
  wrapped->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
  // In SQLite's default journal mode, deleting the journal is what commits a transaction, so a
  // failure here strikes at the commit itself.
  if (Fails(false)) return SQLITE_IOERR_DELETE;
  // The real VFS is passed in place of the wrapper, since its methods expect their own object.
  return TheState().real->xDelete(TheState().real, name, syncDirectory);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return TheState().real->xAccess(TheState().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return TheState().real->xFullPathname(TheState().real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return TheState().real->xDlOpen(TheState().real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
  TheState().real->xDlError(TheState().real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return TheState().real->xDlSym(TheState().real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
  TheState().real->xDlClose(TheState().real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return TheState().real->xRandomness(TheState().real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
  return TheState().real->xSleep(TheState().real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return TheState().real->xCurrentTime(TheState().real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return TheState().real->xGetLastError(TheState().real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return TheState().real->xCurrentTimeInt64(TheState().real, out);
}

}  // namespace

void FailingVfs::Register() {
  // Static because SQLite keeps the pointer after registration. If the lambda throws, the next
  // call to Register builds it again.
  static sqlite3_vfs vfs = [] {
    State& state = TheState();
    state.real = sqlite3_vfs_find(nullptr);
    if (state.real == nullptr) throw std::runtime_error("no SQLite VFS");
    sqlite3_vfs made{};
    // Version 2 includes xCurrentTimeInt64 and leaves out the system-call entries that version 3
    // adds.
    made.iVersion = 2;
    // SQLite allocates this much for each file, enough for the wrapper only.
    made.szOsFile = static_cast<int>(sizeof(File));
    made.mxPathname = state.real->mxPathname;
    made.zName = kFailingVfs;
    made.xOpen = Open;
    made.xDelete = Delete;
    made.xAccess = Access;
    made.xFullPathname = FullPathname;
    made.xDlOpen = DlOpen;
    made.xDlError = DlError;
    made.xDlSym = DlSym;
    made.xDlClose = DlClose;
    made.xRandomness = Randomness;
    made.xSleep = Sleep;
    made.xCurrentTime = CurrentTime;
    made.xGetLastError = GetLastError;
    made.xCurrentTimeInt64 = CurrentTimeInt64;
    return made;
  }();
  // The 0 keeps the present default VFS. The result is remembered, so after a refusal later calls
  // throw too.
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  if (!registered) throw std::runtime_error("VFS not registered");
}

// Restarts the count. A test can arm -1, run the change, read Calls, say 5, and then repeat the
// change armed with 0 to 4 to fail each step once.
void FailingVfs::Arm(std::int64_t call, Fault fault) {
  State& state = TheState();
  state.armed = call;
  state.fault = fault;
  state.calls = 0;
  state.failed = false;
}

// Includes the call that failed.
std::int64_t FailingVfs::Calls() {
  return TheState().calls;
}

bool FailingVfs::Failed() {
  return TheState().failed;
}

}  // namespace vitogram::test
