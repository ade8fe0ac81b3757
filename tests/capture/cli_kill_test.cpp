/*
 * Runs the command-line program as a child process and kills it with SIGKILL after random delays
 * to see what state its database file is left in. One run to completion supplies both the bytes of
 * the new file and the time over which the kills are spread. Each round then restores the old
 * bytes, starts the same evaluation, kills it and compares the file with both versions. Temporary
 * files of killed runs stay in the directory until a last full run.
 */
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/file_system.h"
#include "support/child_program.h"
#include "support/session_generator.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

using test::ReadFileBytes;
using test::StartChild;
using test::TempDir;
using test::WaitForChild;

constexpr int kMaxRuns = 60;
constexpr auto kMaxTime = std::chrono::seconds(20);

bool Loads(const std::string& path) {
  test::Universe u;
  return LoadDatabase(RealFileSystem(), path, u.store()).ok();
}

// nvq-cli killed at any moment of an evaluation leaves the database as it was or as the whole
// evaluation makes it, never anything between; what a killed save leaves behind, the next save
// removes.
TEST(CliKill, TheDatabaseIsAlwaysTheOldOrTheNewFile) {
  TempDir dir;
  const std::string log = dir.File("big.log");
  bench::WriteSessionFile(log, 9, 8'000'000);
  const std::string db = dir.File("u.dtb");
  const std::string cli = NVQ_CLI_PATH;
  const std::vector<std::string> evaluate = {cli, "evaluate-log", db, log};
  // The small demo session gives the database its old state, so a kill has a file to preserve.
  ASSERT_EQ(WaitForChild(StartChild({cli, "evaluate-log", db,
                                     std::string(NVQ_SOURCE_DIR) + "/examples/demo-session.log"})),
            0);
  const std::string oldBytes = ReadFileBytes(db);

  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(WaitForChild(StartChild(evaluate)), 0);
  const auto oneRun = std::chrono::steady_clock::now() - started;
  const std::string newBytes = ReadFileBytes(db);
  ASSERT_NE(oldBytes, newBytes);

  // Kills spread over the whole run, from before the start to after the save.
  std::mt19937 random(20261224);
  // Half as long again as a full run: 200 ms gives delays from 0 to 300 ms.
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(oneRun) * 3 / 2;
  std::uniform_int_distribution<std::int64_t> delay(0, span.count());
  int sawOld = 0;
  int sawNew = 0;
  // The limit counts from before the timed run, so a slow machine does fewer rounds.
  for (int run = 0; run < kMaxRuns && std::chrono::steady_clock::now() - started < kMaxTime;
       ++run) {
    test::WriteFileBytes(db, oldBytes);
    const pid_t pid = StartChild(evaluate);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    // The exit status is ignored, since the child may have ended before the signal.
    WaitForChild(pid);
    const std::string now = ReadFileBytes(db);
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "run " << run << ": " << now.size();
    ASSERT_TRUE(Loads(db));
    (now == oldBytes ? sawOld : sawNew) += 1;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "u.dtb" || name == "big.log" || name.starts_with("u.dtb.tmp")) << name;
    }
  }
  // Recorded, not asserted, because timing decides the split.
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);

  ASSERT_EQ(WaitForChild(StartChild(evaluate)), 0);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.log", "u.dtb"}));
}

}  // namespace
}  // namespace nvq
