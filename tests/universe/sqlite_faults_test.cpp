/*
 * Makes a save fail at each of its disk operations in turn and checks what is left in the file. A
 * wrapper around SQLite's default file layer counts writes, truncations and syncs against a budget
 * and fails them once it is spent. The test raises the budget by one per pass, from zero until a
 * save succeeds, restoring the old file each time and reading the result through the real layer.
 * The wrapper's state is static, so one budget covers the database and its journal together.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"
#include "universe/sqlite_database.h"

namespace nvq {
namespace {

using test::TempDir;
using test::Universe;

// SQLite's own file layer with a budget of writes, truncations and syncs, after which each one
// fails as a full or broken disk would make it fail.
class FaultyFiles {
 public:
  // Registers the wrapper as the default layer, so connections that name no layer pick it up. Each
  // call needs its Stop before the next one: otherwise the default found here would be the wrapper
  // itself, and it would forward to itself.
  static void Use(int budget) {
    budget_ = budget;
    real_ = sqlite3_vfs_find(nullptr);
    // Copying keeps the other entries, such as deleting a file, going straight to the real code
    // without being counted.
    vfs_ = *real_;
    vfs_.zName = "nvq-faulty";
    // SQLite allocates this many bytes per open file: our File first, then room for the real
    // layer's own.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = Open;
    vfs_.pNext = nullptr;
    sqlite3_vfs_register(&vfs_, 1);
  }
  static void Stop() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering a known layer again is allowed and makes it the default once more.
    sqlite3_vfs_register(real_, 1);
  }

 private:
  // The base must stay the first member, since SQLite's pointer to it is cast to a File and back.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
  // A budget of 2 lets two calls through; the third and all later ones fail, because the count
  // only goes down.
  static bool Spend() { return budget_-- > 0; }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* ours = reinterpret_cast<File*>(file);
    // The real file object lies directly behind ours in the same allocation, so there is nothing
    // to free on close.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int status = real_->xOpen(real_, name, ours->real, flags, outFlags);
    // SQLite closes a file whose methods are set even when opening failed, so ours are set exactly
    // when the real layer set its own.
    ours->base.pMethods = ours->real->pMethods != nullptr ? &kMethods : nullptr;
    return status;
  }
  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* data, int size, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), data, size, at);
  }
  static int Write(sqlite3_file* f, const void* data, int size, sqlite3_int64 at) {
    // A failed write does not reach the real file at all.
    return Spend() ? Real(f)->pMethods->xWrite(Real(f), data, size, at) : SQLITE_IOERR_WRITE;
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Spend() ? Real(f)->pMethods->xTruncate(Real(f), size) : SQLITE_IOERR_TRUNCATE;
  }
  static int Sync(sqlite3_file* f, int flags) {
    return Spend() ? Real(f)->pMethods->xSync(Real(f), flags) : SQLITE_IOERR_FSYNC;
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
  }
  static int CheckReserved(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int Control(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int remove) {
    return Real(f)->pMethods->xShmUnmap(Real(f), remove);
  }

  // Version 2 includes the shared memory calls that a write-ahead log needs and ends before the
  // memory mapping calls, so the two null entries are not used.
  static constexpr sqlite3_io_methods kMethods = {
      2,       Close,      Read,          Write,   Truncate,   Sync,   FileSize,
      Lock,    Unlock,     CheckReserved, Control, SectorSize, Device, ShmMap,
      ShmLock, ShmBarrier, ShmUnmap,      nullptr, nullptr};
  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline int budget_ = 0;
};

// A save in place that fails at any write, truncation or sync of SQLite's leaves a file that
// opens and holds the old universe, or the new one when the commit had gone through.
TEST(SqliteFaults, AFailedCommitLeavesTheOldOrTheNewUniverse) {
  TempDir dir;
  const std::string path = dir.File("u.nvqdb");
  Universe old(2000, 1000);
  old.Link(1, 2);
  old.Port(2, 3, 10, -20, 30);
  ASSERT_TRUE(SaveDatabase(RealFileSystem(), path, old.store()).ok());
  const std::string oldBytes = test::ReadFileBytes(path);
  const UniverseImage oldImage = TakeImage(old.store());
  Universe changed(2000, 1000);
  // 214 links and 44 ports give the commit plenty to write; the old link and port are absent here,
  // so the save also has to remove things.
  for (long n = 3; n < 1500; n += 7) changed.Link(n, n + 1);
  for (long n = 10; n < 400; n += 9) changed.Port(n, 1, -1, -2, 3);
  const UniverseImage newImage = TakeImage(changed.store());

  constexpr int kMostFaults = 3000;
  int failures = 0;
  bool saved = false;
  for (int budget = 0; budget < kMostFaults && !saved; ++budget) {
    // A journal left from the last pass must go before the old bytes return, or SQLite could apply
    // it to them.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix);
    test::WriteFileBytes(path, oldBytes);
    FaultyFiles::Use(budget);
    const DatabaseResult result = SaveDatabase(RealFileSystem(), path, changed.store());
    // Back to the real layer before reading, so that the check itself cannot run out of budget.
    FaultyFiles::Stop();
    saved = result.ok();
    if (!saved) {
      ++failures;
      EXPECT_EQ(result.status, DatabaseStatus::kWriteFailed) << budget;
    }
    const SqliteReadResult read = ReadSqliteDatabase(RealFileSystem(), path);
    ASSERT_TRUE(read.ok()) << "budget " << budget << ": " << read.reason;
    const bool isNew = SameUniverse(read.image, newImage);
    ASSERT_TRUE(isNew || SameUniverse(read.image, oldImage)) << "budget " << budget;
    // A reported success must mean the new universe. A reported failure may mean either one, since
    // the fault can strike after the commit is complete.
    EXPECT_TRUE(!saved || isNew) << budget;
  }
  // Shows that the loop ended with a save that went through and not at the limit on passes.
  EXPECT_TRUE(saved);
  EXPECT_GT(failures, 3) << "the faults reached the commit";
  RecordProperty("failed_saves", failures);
}

}  // namespace
}  // namespace nvq
