// A linear zero-turn job against nvq-gamesim's server over loopback telnet with no latency: how
// many courses a second the whole round trip makes (keys typed ahead, the host's answer, line
// assembly, the log, the evaluation into the universe).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include "gamesim/game_world.h"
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

// Times a linear job from the building of its session to the session's end, over a real loopback
// connection to a simulated host. The world is generated once, while each iteration gets a new
// directory, universe, host and driver, set up with the clock stopped. RunSessionHeadless drives
// the session until it finishes or 60 seconds pass, and the status listener counts the courses
// meanwhile.
constexpr int kSectors = 1000;

void BM_LinearJobAgainstTheSimulatedHost(benchmark::State& state) {
  const GameWorld world = GenerateWorld(21, kSectors);
  double courses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::TempDir dir;
    test::Universe universe(kSectors, 1000);
    test::SimHost host(world, HostOptions{}, ServerOptions{});
    const std::string address = host.Address();
    ConfiguredLineOpener opener(RealLineSystem(), {address, address, address, address});
    ComDriver driver(opener);
    // The fixed seed gives the session the same random sequence in every iteration.
    std::mt19937 random(1);
    state.ResumeTiming();
    {
      OnlineSession session(
          OnlineSessionServices{universe.store(), RealFileSystem(), RealOutputFiles(), RealClock(),
                                random, dir.path(), std::string(kDefaultCimSequence)},
          driver, LineSettings{}, 2, MakeOnlineJob(2));
      session.SetListener(OnlineSessionListener{[&](const std::string& status) {
                                                  // Courses are counted by this exact status text, so
                                                  // the job and this string must be changed together
                                                  // or the counters stay at zero.
                                                  if (status == "Sending course data") ++courses;
                                                },
                                                nullptr});
      const HeadlessOutcome outcome = RunSessionHeadless(session, driver, RealDescriptorWait(),
                                                         RealClock(), std::chrono::seconds(60));
      if (outcome != HeadlessOutcome::kFinished) state.SkipWithError("the job did not finish");
    }
    // The session was destroyed at the end of the block, within the measured time; only the host's
    // shutdown is left out.
    state.PauseTiming();
    host.Finish();
    state.ResumeTiming();
  }
  state.counters["courses"] = benchmark::Counter(courses, benchmark::Counter::kAvgIterations);
  state.counters["courses_per_second"] = benchmark::Counter(courses, benchmark::Counter::kIsRate);
}
// Real time includes the waiting for the host's answers, which CPU time would miss, and is also
// what courses_per_second is divided by.
BENCHMARK(BM_LinearJobAgainstTheSimulatedHost)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nvq
