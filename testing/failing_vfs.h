#pragma once

// A SQLite VFS over the system's own that fails one chosen call on command,
// for tests that fail each step of a change in turn: the n-th call counted
// from Arm fails, and every other call goes through. The diary opens its
// files with it when DiaryOptions::vfs names kFailingVfs.

#include <cstdint>

namespace vitogram::test {

inline constexpr const char* kFailingVfs = "vitogram-failing";

// What fails, and which calls are counted.
enum class Fault {
  kDiskFull,  // writes, failing as a full disk does (SQLITE_FULL)
  kIoError,   // writes, truncations, flushes and deletions, each with its I/O error
};

class FailingVfs {
 public:
  // Registers the VFS (once per process; not the default one).
  static void Register();
  // From now on, the counted call numbered `call` (0 for the next one)
  // fails as `fault` says; -1 fails none.
  static void Arm(std::int64_t call, Fault fault);
  // The counted calls since the last Arm.
  static std::int64_t Calls();
  // Whether the armed call has come and failed.
  static bool Failed();
};

}  // namespace vitogram::test
