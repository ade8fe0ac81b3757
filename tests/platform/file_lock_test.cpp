#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "universe/database_lock.h"

namespace nvq {
namespace {

using test::TempDir;

// A lock is held per open file, so one process can stand for two programs.
TEST(FileLock, ASecondLockOfTheSameFileIsBusyUntilTheFirstEnds) {
  TempDir dir;
  const std::string path = dir.File("u.dtb");
  test::WriteFileBytes(path, "db");
  FileSystem& fs = RealFileSystem();
  LockAttempt first = fs.TryLock(path);
  ASSERT_EQ(first.status, LockStatus::kLocked) << first.error;
  EXPECT_EQ(fs.TryLock(path).status, LockStatus::kBusy);
  EXPECT_EQ(fs.TryLock(dir.File("other.dtb")).status, LockStatus::kLocked);
  first.lock.reset();
  EXPECT_EQ(fs.TryLock(path).status, LockStatus::kLocked);
}

TEST(FileLock, HoldsAcrossASaveThatReplacesTheFile) {
  TempDir dir;
  const std::string path = dir.File("u.dtb");
  test::WriteFileBytes(path, "old");
  FileSystem& fs = RealFileSystem();
  LockAttempt held = fs.TryLock(path);
  ASSERT_EQ(held.status, LockStatus::kLocked);
  // The new file is not locked, but a program that locks it does so after the save is done.
  std::string error;
  ASSERT_TRUE(fs.WriteWholeAtomic(path, "new", error)) << error;
  LockAttempt after = fs.TryLock(path);
  EXPECT_EQ(after.status, LockStatus::kLocked);
}

TEST(FileLock, ANameWithoutAFileLocksItsDirectoryUntilTheFileExists) {
  TempDir dir;
  const std::string path = dir.File("new.dtb");
  FileSystem& fs = RealFileSystem();
  LockAttempt creating = fs.TryLock(path);
  ASSERT_EQ(creating.status, LockStatus::kLocked) << creating.error;
  EXPECT_EQ(fs.TryLock(path).status, LockStatus::kBusy);
  test::WriteFileBytes(path, "made");
  EXPECT_EQ(fs.TryLock(path).status, LockStatus::kLocked);
  // With no directory, nothing can be written there; the save will say why.
  EXPECT_EQ(fs.TryLock(dir.File("no/such/x.dtb")).status, LockStatus::kLocked);
}

TEST(DatabaseLock, WaitsAMomentThenSaysAnotherProgramIsChangingTheFile) {
  TempDir dir;
  const std::string path = dir.File("u.dtb");
  test::WriteFileBytes(path, "db");
  test::ManualClock clock;
  DatabaseLock first = LockDatabase(RealFileSystem(), clock, path);
  ASSERT_TRUE(first.ok()) << first.reason;
  EXPECT_TRUE(clock.sleeps.empty());

  const DatabaseLock second = LockDatabase(RealFileSystem(), clock, path);
  EXPECT_FALSE(second.ok());
  EXPECT_EQ(second.reason, "is being changed by another program");
  std::chrono::milliseconds waited{0};
  for (auto pause : clock.sleeps) waited += pause;
  EXPECT_EQ(waited, kDatabaseLockWait);
}

}  // namespace
}  // namespace nvq
