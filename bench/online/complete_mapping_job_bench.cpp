// The complete-mapping job against nvq-gamesim's server over loopback telnet, behind the
// server's round trip: the wall time until 95 % of the world's warps are known, the share known
// when the job stops, the warps stored that the world lacks, and courses a second. With one
// course at a time and no round trip it runs beside the linear job's benchmark of this program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "gamesim/game_world.h"
#include "online/complete_mapping_job.h"
#include "online/configured_line_opener.h"
#include "online/headless_session.h"
#include "online/online_session.h"
#include "online/sim_host.h"
#include "platform/descriptor_wait.h"
#include "platform/file_system.h"
#include "platform/line_system.h"
#include "platform/output_file.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

// Runs the complete-mapping job through a real online session against a simulated host and
// measures how soon the universe holds the warps of the generated world. KnownOf compares the
// store with the world and returns the share found and the number of stored warps the world lacks.
// The session's status listener calls it while the job runs, until 95 % is reached, and the
// benchmark calls it once more when the session is gone. The host must outlive the session and is
// finished last.
struct Known {
  double share = 0;  // of the world's warps
  int falseWarps = 0;
};

// Walks every sector of the world and looks up each stored warp in the world's list. False warps
// do not raise the share: if the world has 4 warps and the store holds 3 of them and one other,
// the share is 0.75 with one false warp. The world needs at least one warp, as its total is the
// divisor.
Known KnownOf(SectorStore& store, const GameWorld& world) {
  double total = 0;
  double known = 0;
  Known result;
  SectorRecord record;
  for (int s = 1; s <= world.sectorCount; ++s) {
    const auto& warps = world.warps[static_cast<std::size_t>(s)];
    total += static_cast<double>(warps.size());
    store.ReadSectorInto(record, s);
    for (const std::uint16_t w : record.Warps) {
      // Zero marks an unused slot of the record and is not a warp.
      if (w == 0) continue;
      if (std::find(warps.begin(), warps.end(), w) == warps.end()) {
        ++result.falseWarps;
      } else {
        ++known;
      }
    }
  }
  result.share = known / total;
  return result;
}

void BM_CompleteMappingJob(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  ServerOptions server;
  server.latencyMs = static_cast<int>(state.range(1));
  const auto pipeline = static_cast<int>(state.range(2));
  const GameWorld world = GenerateWorld(31, sectors);
  double courses = 0;
  // Negative means 95 % has not been reached; a job that stops short of it reports -1.
  double secondsTo95 = -1;
  Known atStop;
  for (auto _ : state) {
    test::TempDir dir;
    test::Universe universe(sectors, 1000);
    test::SimHost host(world, HostOptions{}, server);
    const std::string address = host.Address();
    // The same address fills all four entries, so whichever is opened leads to the simulated host.
    ConfiguredLineOpener opener(RealLineSystem(), {address, address, address, address});
    ComDriver driver(opener);
    std::mt19937 random(1);
    const auto start = RealClock().Now();
    {
      auto job = std::make_unique<CompleteMappingJob>(CompleteMappingSettings{pipeline, ""});
      OnlineSession session(
          OnlineSessionServices{universe.store(), RealFileSystem(), RealOutputFiles(), RealClock(),
                                random, dir.path(), std::string(kDefaultCimSequence)},
          driver, LineSettings{}, 5, std::move(job));
      std::string last;
      session.SetListener(OnlineSessionListener{
          [&](const std::string& status) {
            last = status;
            // Once the time is taken the scan of the whole store is skipped. Until then its cost
            // falls within the measured time.
            if (secondsTo95 >= 0) return;
            if (KnownOf(universe.store(), world).share >= 0.95) {
              secondsTo95 = std::chrono::duration<double>(RealClock().Now() - start).count();
            }
          },
          nullptr});
      const HeadlessOutcome outcome = RunSessionHeadless(session, driver, RealDescriptorWait(),
                                                         RealClock(), std::chrono::seconds(900));
      if (outcome != HeadlessOutcome::kFinished) state.SkipWithError("the job did not finish");
      const std::string prefix = "Mapping complete: ";
      // The course count is read from the last status: "Mapping complete: 1200 ..." adds 1200, as
      // stod stops at the first character that is not part of the number. Another last status adds
      // nothing.
      if (last.starts_with(prefix)) courses += std::stod(last.substr(prefix.size()));
    }
    // The block above has destroyed the session, so this counts what the job left behind.
    atStop = KnownOf(universe.store(), world);
    state.PauseTiming();
    host.Finish();
    state.ResumeTiming();
  }
  state.counters["courses"] = benchmark::Counter(courses, benchmark::Counter::kAvgIterations);
  state.counters["courses_per_second"] = benchmark::Counter(courses, benchmark::Counter::kIsRate);
  state.counters["seconds_to_95"] = secondsTo95;
  state.counters["coverage_at_stop"] = atStop.share;
  state.counters["false_warps"] = atStop.falseWarps;
}
// sectors, round trip in ms, courses outstanding
BENCHMARK(BM_CompleteMappingJob)
    ->Args({1000, 0, 1})
    ->Args({2000, 50, 16})
    ->Args({5000, 50, 16})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace nvq
