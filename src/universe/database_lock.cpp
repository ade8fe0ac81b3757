/*
 * Polls the file system for a database's lock, pausing between tries, until it is held, fails
 * outright or is still busy at the deadline.
 */
#include "universe/database_lock.h"

namespace nvq {
namespace {
constexpr std::chrono::milliseconds kRetryPause{100};
}

DatabaseLock LockDatabase(FileSystem& fs, Clock& clock, const std::string& path) {
  const auto deadline = clock.Now() + kDatabaseLockWait;
  for (;;) {
    LockAttempt attempt = fs.TryLock(path);
    switch (attempt.status) {
      case LockStatus::kLocked:
        return DatabaseLock{std::move(attempt.lock), {}};
      case LockStatus::kFailed:
        return DatabaseLock{nullptr, "cannot be locked: " + attempt.error};
      case LockStatus::kBusy:
        break;
    }
    // Checked after an attempt, so the last pause is still followed by one more try.
    if (clock.Now() >= deadline)
      return DatabaseLock{nullptr, "is being changed by another program"};
    clock.Sleep(kRetryPause);
  }
}

}  // namespace nvq
