/*
 * Kills real writer processes with SIGKILL after random delays and checks that the database still
 * opens at a commit boundary. One test interrupts a large evaluation by the command line program
 * and accepts only the universe before or after it. The other interrupts a child that makes many
 * numbered commits and checks that the file matches exactly one of them. Each run restores the
 * file, starts the child, sleeps, kills, waits and only then reads.
 */
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "support/child_program.h"
#include "support/session_generator.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"
#include "universe/sqlite_database.h"

namespace nvq {
namespace {

using test::ReadFileBytes;
using test::StartChild;
using test::TempDir;
using test::WaitForChild;

constexpr int kMaxRuns = 40;
// Checked before each run, so a run under way is finished and slow machines do fewer runs.
constexpr auto kMaxTime = std::chrono::seconds(20);

// Puts the file back as it was, without the journal a killed writer may have left beside it.
void Restore(const std::string& path, const std::string& bytes) {
  // A journal that stayed behind could be applied to the restored bytes and bring back later
  // commits.
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  test::WriteFileBytes(path, bytes);
}

// Called before the journal is cleared, so it sees what the next program to open the file would
// find. A failed read marks the test as failed but still returns an image.
UniverseImage Read(const std::string& path) {
  SqliteReadResult read = ReadSqliteDatabase(RealFileSystem(), path);
  EXPECT_TRUE(read.ok()) << read.reason;
  return std::move(read.image);
}

// nvq-cli killed at any moment of an evaluation into an .nvqdb leaves a file that opens and
// holds the old or the new universe.
TEST(SqliteKill, AKilledSaveLeavesTheOldOrTheNewUniverse) {
  TempDir dir;
  const std::string log = dir.File("big.log");
  bench::WriteSessionFile(log, 9, 4'000'000);
  const std::string db = dir.File("u.nvqdb");
  const std::string cli = NVQ_CLI_PATH;
  const std::vector<std::string> evaluate = {cli, "evaluate-log", db, log};
  // The short demo session creates the database, which gives the old universe some content.
  ASSERT_EQ(WaitForChild(StartChild({cli, "evaluate-log", db,
                                     std::string(NVQ_SOURCE_DIR) + "/examples/demo-session.log"})),
            0);
  const std::string oldBytes = ReadFileBytes(db);
  const UniverseImage oldImage = Read(db);

  const auto started = std::chrono::steady_clock::now();
  // One undisturbed run supplies both the expected new universe and the time a run takes.
  ASSERT_EQ(WaitForChild(StartChild(evaluate)), 0);
  const auto oneRun = std::chrono::steady_clock::now() - started;
  const UniverseImage newImage = Read(db);
  ASSERT_FALSE(SameUniverse(oldImage, newImage));

  std::mt19937 random(20270101);
  // Delays reach half as long again as a full run: if it took 200 ms they range from 0 to 300 ms,
  // so some kills should come after the work is done.
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(oneRun) * 3 / 2;
  std::uniform_int_distribution<std::int64_t> delay(0, span.count());
  int sawOld = 0;
  int sawNew = 0;
  for (int run = 0; run < kMaxRuns && std::chrono::steady_clock::now() - started < kMaxTime;
       ++run) {
    Restore(db, oldBytes);
    const pid_t pid = StartChild(evaluate);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    // Waiting makes sure the writer is gone before the file is read and restored. Its exit status
    // is ignored, as it may have finished or been killed.
    WaitForChild(pid);
    const UniverseImage now = Read(db);
    const bool isOld = SameUniverse(now, oldImage);
    ASSERT_TRUE(isOld || SameUniverse(now, newImage)) << "run " << run;
    (isOld ? sawOld : sawNew) += 1;
  }
  // Recorded and not asserted, because the split depends on the machine's timing.
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
}

// A writer killed among its small commits leaves the file at one whole commit.
TEST(SqliteKill, AKilledCommitLeavesTheLastWholeCommit) {
  TempDir dir;
  const std::string db = dir.File("u.nvqdb");
  {
    test::Universe u(5000, 2000);
    u.Port(4000, 3, 1, 2, -3);
    u->CenteredResume = 0;  // no commit yet
    ASSERT_TRUE(SaveDatabase(RealFileSystem(), db, u.store()).ok());
  }
  const std::string oldBytes = ReadFileBytes(db);
  const std::string child = SQLITE_COMMIT_CHILD_PATH;
  std::mt19937 random(7);
  // From 1 to 300 ms, in microseconds.
  std::uniform_int_distribution<int> delay(1'000, 300'000);
  const auto started = std::chrono::steady_clock::now();
  int most = 0;
  for (int run = 0; run < kMaxRuns && std::chrono::steady_clock::now() - started < kMaxTime;
       ++run) {
    Restore(db, oldBytes);
    const pid_t pid = StartChild({child, db, "4000"});
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    WaitForChild(pid);
    const UniverseImage now = Read(db);
    // The child stores the commit number here in the same commit as the sector it marks.
    const int last = now.header.CenteredResume;
    for (int n = 1; n < 4000; ++n) {
      const SectorRecord& rec = now.sectors[static_cast<std::size_t>(n - 1)];
      const bool marked = rec.Explored == 1 && rec.Warps[0] == n + 1;
      // If the last commit is 12, sectors 1 to 12 must be marked, with warps to 2 to 13, and
      // sector 13 onwards must not. A lost or half-applied commit breaks this on one side or the
      // other.
      ASSERT_EQ(marked, n <= last) << "run " << run << ", sector " << n << ", commit " << last;
    }
    // The port from the first save must survive the commits, which touch only sectors.
    ASSERT_EQ(now.ports.size(), 1u);
    most = std::max(most, last);
  }
  // Without this the test would pass even if each child died before its first commit.
  EXPECT_GT(most, 0) << "some commits were made before the kills";
  RecordProperty("most_commits", most);
}

}  // namespace
}  // namespace nvq
