#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace nvq {

// How long a program waits for another one to finish changing a database.
inline constexpr std::chrono::milliseconds kDatabaseLockWait{3000};

// The lock that a program holds on a database file while it changes it, so that two programs
// never both load, change and save the same file and one of them loses its update.
struct DatabaseLock {
  std::unique_ptr<FileLock> lock;
  std::string reason;  // without the lock: why, in words a user can read
  bool ok() const { return lock != nullptr; }
};

// Locks the database at path; while another program holds it, tries again for kDatabaseLockWait.
DatabaseLock LockDatabase(FileSystem& fs, Clock& clock, const std::string& path);

}  // namespace nvq
