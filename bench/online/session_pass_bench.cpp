// The session's pass loop on a recorded session: line assembly, the history ring, the log on
// disk and a job that only looks at the lines, as the Online Activity window runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "online/com_driver.h"
#include "online/online_dialog.h"
#include "online/online_session.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "support/manual_clock.h"
#include "support/scripted_line.h"
#include "support/session_generator.h"
#include "support/temp_dir.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

// A game session with colour codes and CR LF line ends, about 4 MB.
const std::string& Recording() {
  static const std::string bytes = [] {
    std::string out;
    const bench::GeneratedUniverse universe = bench::GenerateUniverse(11, 5000);
    bench::SessionOptions options;
    options.seed = 11;
    options.targetBytes = 4'000'000;
    options.colour = true;
    options.crlf = true;
    bench::WriteSession(universe, options, [&](std::string_view text) { out.append(text); });
    return out;
  }();
  return bytes;
}

// Looks for the prompts and the course heading a job waits for, and types nothing.
class LookingJob final : public OnlineJob {
 public:
  void StepProcedure(OnlineJobContext& session, OnlineProgramState&) override {
    if (session.CurrentLine().find("(?=Help)?") != std::string_view::npos) ++prompts;
    if (session.PreviousLine(1).find("shortest") != std::string_view::npos) ++courses;
  }
  long prompts = 0;
  long courses = 0;
};

// A session over a scripted line, its log on disk, with the looking job.
struct SessionRig {
  test::Universe universe{5000, 2000};
  test::TempDir dir;
  test::ManualClock clock;
  std::mt19937 random{1};
  test::ScriptedOpener opener;
  ComDriver driver{opener};
  OnlineSession session{OnlineSessionServices{universe.store(), RealFileSystem(), RealOutputFiles(),
                                              clock, random, dir.path(), "cim"},
                        driver, LineSettings{}, 2, std::make_unique<LookingJob>()};
};

// Line feeds in the recording: the lines the session must count.
long LinesOf(const std::string& recording) {
  return static_cast<long>(std::count(recording.begin(), recording.end(), '\n'));
}

void BM_SessionPassLoop(benchmark::State& state) {
  const std::string& recording = Recording();
  const long lines = LinesOf(recording);
  SessionRig rig;
  OnlineSession& session = rig.session;
  test::ScriptedOpener& opener = rig.opener;
  for (auto _ : state) {
    opener.line->Host(recording);
    while (session.Pass().Busy()) {
    }
  }
  if (session.LinesReceived() != lines * static_cast<long>(state.iterations())) {
    state.SkipWithError("lines lost");
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(recording.size()) * state.iterations());
}
BENCHMARK(BM_SessionPassLoop)->Unit(benchmark::kMillisecond);

// The same through the Online Activity window's event handling, one idle event per pass, with
// its fields and history view brought up to date (drawing is the event loop's, not measured).
void BM_DialogPassLoop(benchmark::State& state) {
  const std::string& recording = Recording();
  const long lines = LinesOf(recording);
  SessionRig rig;
  OnlineSession& session = rig.session;
  test::ScriptedOpener& opener = rig.opener;
  TOnlineDialog dialog(session);
  for (auto _ : state) {
    opener.line->Host(recording);
    for (;;) {
      ui::Event idle = ui::Event::Of(ui::EventKind::kIdle);
      dialog.HandleEvent(idle);
      if (!idle.busy) break;
    }
  }
  if (session.LinesReceived() != lines * static_cast<long>(state.iterations())) {
    state.SkipWithError("lines lost");
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DialogPassLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nvq
