#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "capture/live_capture.h"
#include "capture/threaded_live_capture.h"
#include "cli/cli_context.h"
#include "support/cli_run.h"
#include "support/seeded_random.h"
#include "support/session_generator.h"
#include "support/temp_dir.h"
#include "universe/new_database.h"

namespace nvq {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

constexpr int kSectors = 2000;

// The ways the live capture runs: on the caller's thread; beside it, storing from a thread of
// its own under a lock; beside it, the caller storing the lines.
enum class CaptureKind { kInline, kStoringThread, kCallerStores };

// The database file that the live capture makes of bytes fed in packets of 1..maxPacket bytes
// (a maxPacket of 0 feeds all at once).
std::string LiveDatabase(const std::string& bytes, std::uint64_t seed, int maxPacket,
                         CaptureKind kind, const std::string& path) {
  std::ostringstream out;
  std::ostringstream err;
  CliContext context(out, err, RealFileSystem());
  auto store = context.NewStore();
  CreateNewDatabase(*store, kSectors / 1000 - 1, 0);
  LiveCapture inlineCapture(*store);
  std::mutex storeLock;
  std::optional<ThreadedLiveCapture> threaded;
  if (kind != CaptureKind::kInline) {
    threaded.emplace(*store, kind == CaptureKind::kStoringThread ? &storeLock : nullptr);
  }
  test::SeededRandom random(seed);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t size =
        maxPacket == 0 ? bytes.size() : 1 + static_cast<std::size_t>(random.Below(maxPacket));
    const std::string_view packet = std::string_view(bytes).substr(at, size);
    if (threaded) {
      threaded->Feed(packet);
      if (random.Below(4) == 0) threaded->StoreLines();
    } else {
      inlineCapture.Feed(packet);
    }
    at += size;
  }
  if (threaded) {
    threaded->Finish();
    EXPECT_EQ(threaded->BytesStored(), bytes.size());
  } else {
    inlineCapture.Finish();
  }
  EXPECT_TRUE(context.Save(path, *store)) << err.str();
  return ReadFileBytes(path);
}

std::string EvaluatedDatabase(const std::string& bytes, TempDir& dir) {
  WriteFileBytes(dir.File("session.log"), bytes);
  const std::string db = dir.File("file.dtb");
  const test::CliRun run = test::Cli({"evaluate-log", db, dir.File("session.log"), "--strip-ansi",
                                      "--sectors", std::to_string(kSectors), "--ports", "1000"});
  EXPECT_EQ(run.code, 0) << run.err;
  return ReadFileBytes(db);
}

// Sessions that end in the middle of what they show, each a way a connection can drop.
const char* const kEndings[] = {
    "",
    "Sector  : 7 in The Reach.\r\nPorts   : Vega, Class 2 (BSB)\r\n",
    "Command [TL=00:01:00]:[7] (?=Help)? : P\r\n\r\n<Port>\r\n\r\nDocking...\r\n\r\n"
    "Enter your choice [T] ? T\r\n"
    " Items     Status  Trading % of max OnBoard\r\n"
    " -----     ------  ------- -------- -------\r\nFuel Ore   Buying    2310    100%       0\r\n",
    "The shortest path (3 hops, 9 turns) from sector 7 to sector 9 is:\r\n7 > 8 > (9",
    "The shortest path (3 hops, 9 turns) from sector 7 to sector 9 is:\r\n",
    "Warps to Sector(s) :  8 - \x1b[1;33m9\x1b[0m\r\r",
};

// However the host's stream is cut into packets, and on whichever thread the lines are stored,
// the live capture stores what the log evaluation with colour codes stripped makes of the same
// bytes, byte for byte.
TEST(LiveCapture, StoresWhatTheLogEvaluationOfTheSameBytesStores) {
  const bench::GeneratedUniverse universe = bench::GenerateUniverse(5, kSectors);
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    std::string session;
    bench::WriteSession(universe, {seed, 0, 250, true, seed != 2},
                        [&](std::string_view piece) { session += piece; });
    for (const char* ending : kEndings) {
      TempDir dir;
      const std::string bytes = session + ending;
      const std::string expected = EvaluatedDatabase(bytes, dir);
      for (int maxPacket : {0, 1, 7, 1500}) {
        for (const CaptureKind kind :
             {CaptureKind::kInline, CaptureKind::kStoringThread, CaptureKind::kCallerStores}) {
          EXPECT_EQ(LiveDatabase(bytes, seed * 31 + static_cast<std::uint64_t>(maxPacket),
                                 maxPacket, kind, dir.File("live.dtb")),
                    expected)
              << "seed " << seed << ", packets up to " << maxPacket << ", ending \"" << ending
              << "\", capture " << static_cast<int>(kind);
        }
      }
    }
  }
}

// A line is evaluated as soon as its LF has come, and a display is completed by its later lines.
TEST(LiveCapture, EvaluatesEachLineWhenItsEndComes) {
  std::ostringstream out;
  std::ostringstream err;
  CliContext context(out, err, RealFileSystem());
  auto store = context.NewStore();
  CreateNewDatabase(*store, 0, 0);
  LiveCapture capture(*store);
  capture.Feed("Sector  : 12 in The \x1b[32mReach.\r");
  // Fields copied out of the packed record, which cannot be bound to references.
  auto explored = [&](long n) {
    store->GetSector(n);
    return static_cast<int>(store->CurSector.Explored);
  };
  auto warp = [&](long n, int slot) {
    store->GetSector(n);
    return static_cast<int>(store->CurSector.Warps[slot]);
  };
  EXPECT_EQ(explored(12), 0);
  capture.Feed("\nPorts   : Vega, Class 3 (SBB)\r\nWarps to Sector(s) :  2 - 3");
  EXPECT_EQ(explored(12), 1);
  EXPECT_EQ(warp(12, 0), 0) << "the warp list has no LF yet";
  capture.Feed("\r\nCommand [TL=00:00:00]:[12] (?=Help)? : ");
  EXPECT_EQ(warp(12, 0), 2);
  EXPECT_EQ(warp(12, 1), 3);
  EXPECT_NE(store->PortOfSector(12), 0);
  EXPECT_EQ(store->AreaNameOfSector(12), "The Reach");

  // A trade report whose rows stopped coming is stored when the stream ends.
  capture.Feed(std::string(kEndings[2]) + "Organics");
  EXPECT_EQ(store->PortOfSector(7), 0);
  capture.Finish();
  ASSERT_NE(store->PortOfSector(7), 0);
  store->GetPort(store->PortOfSector(7));
  // Copied out: the packed record's fields cannot be bound to references.
  const int fuelOre = store->CurPort.Amount[0];
  const int organics = store->CurPort.Amount[1];
  EXPECT_EQ(fuelOre, -2310);
  EXPECT_EQ(organics, 0);
}

}  // namespace
}  // namespace nvq
