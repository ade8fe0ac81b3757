// Evaluation of generated captures held in memory, without the file system and start-up costs
// that evaluate_speed.sh includes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "capture/capture_line_pipeline.h"
#include "capture/capture_line_reader.h"
#include "capture/cim_evaluation.h"
#include "capture/live_capture.h"
#include "capture/log_evaluation.h"
#include "support/memory_file_system.h"
#include "support/session_generator.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

// Measures how fast generated captures are evaluated, stripped of colour, split into batches and
// fed live. Capture and SizedCapture generate each text on first use and keep it for the life of
// the program; the benchmarks fetch it before their timed loop, so generation is not measured. The
// evaluating benchmarks build a new test universe in each iteration, so no iteration finds what an
// earlier one stored, and building it is part of the time. Throughput is the size of the raw text
// times the iterations.
constexpr std::uint64_t kCaptureBytes = 8'000'000;

// cim with colour: one report whose lists repeat, every line of it evaluated.
const std::string& Capture(bool cim, bool colour) {
  // The flags index the table directly, so Capture(true, false) is texts[1][0]. Static storage
  // keeps the returned reference valid after the call.
  static std::string texts[2][2];
  std::string& text = texts[cim][colour];
  // An empty string means not generated yet. The filling takes no lock, so the first call for a
  // text must not overlap another call for the same one.
  if (text.empty()) {
    const bench::GeneratedUniverse u = bench::GenerateUniverse(3, 5000);
    const bench::ByteSink sink = [&](std::string_view piece) { text += piece; };
    if (cim) {
      bench::WriteCimReport(u, {3, 1.0, kCaptureBytes, colour, false}, sink);
    } else {
      bench::WriteSession(u, {3, kCaptureBytes, 0, colour, colour}, sink);
    }
  }
  return text;
}

void EvaluateLog(benchmark::State& state, bool colour) {
  test::MemoryFileSystem fs;
  fs.Add("session.log", Capture(false, colour));
  SilentFeedback feedback;
  for (auto _ : state) {
    // The 5000 sectors match the universe that Capture generates its text from.
    test::Universe u(5000, 2000);
    EvaluateLogFile("session.log", u.store(), fs, feedback, CaptureOptions{colour});
  }
  // With colour on, the size still includes the colour codes, so the rate is in raw bytes read and
  // not in text kept.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs.files["session.log"].bytes.size()));
}

void BM_EvaluateLogFile(benchmark::State& state) {
  EvaluateLog(state, false);
}
void BM_EvaluateLogFileStripped(benchmark::State& state) {
  EvaluateLog(state, true);
}

// The lines of the raw capture alone, colour codes stripped, without evaluating them.
void BM_StripLines(benchmark::State& state) {
  test::MemoryFileSystem fs;
  fs.Add("session.log", Capture(false, true));
  std::size_t kept = 0;
  for (auto _ : state) {
    // Opened anew in each iteration because the reader runs to the end of its source.
    const auto source = fs.OpenForReading("session.log");
    CaptureLineReader reader(*source, true);
    while (!reader.Eof()) kept += reader.ReadLine().size();
  }
  // The sum of line lengths is used here so that the compiler cannot drop the reading as work
  // without a result.
  benchmark::DoNotOptimize(kept);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Capture(false, true).size()));
}

// The same lines read through the pipeline's thread, batch by batch, without evaluating them.
void BM_PipelineLines(benchmark::State& state) {
  const bool colour = state.range(0) != 0;
  test::MemoryFileSystem fs;
  fs.Add("session.log", Capture(false, colour));
  std::size_t kept = 0;
  for (auto _ : state) {
    const auto source = fs.OpenForReading("session.log");
    // Declared after its source and so destroyed before it: the source is still there for as long
    // as the pipeline exists.
    CaptureLinePipeline pipeline(*source, colour);
    while (const CaptureLineBatch* batch = pipeline.Next()) kept += batch->LineCount();
  }
  benchmark::DoNotOptimize(kept);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Capture(false, colour).size()));
}

// The live capture of the raw session, fed in packets as a connection brings them.
void BM_LiveCapture(benchmark::State& state) {
  const std::string& bytes = Capture(false, true);
  const auto packet = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    test::Universe u(5000, 2000);
    LiveCapture capture(u.store());
    // The step must be above zero or the loop would not advance. The last substr is cut at the end
    // of the text: 8,000,000 bytes in packets of 1448 would make 5525 feeds, the last of 1248
    // bytes.
    for (std::size_t at = 0; at < bytes.size(); at += packet) {
      capture.Feed(std::string_view(bytes).substr(at, packet));
    }
    // Inside the loop, so the work of ending the capture counts too.
    capture.Finish();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

void EvaluateCim(benchmark::State& state, bool oneReport) {
  test::MemoryFileSystem fs;
  // oneReport goes in as Capture's colour argument, which for a CIM text selects the single report
  // with repeating lists.
  fs.Add("cim.log", Capture(true, oneReport));
  SilentFeedback feedback;
  for (auto _ : state) {
    test::Universe u(5000, 2000);
    EvaluateCimFile("cim.log", false, u.store(), fs, feedback);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs.files["cim.log"].bytes.size()));
}

void BM_EvaluateCimFile(benchmark::State& state) {
  EvaluateCim(state, false);
}
void BM_EvaluateCimFileOneReport(benchmark::State& state) {
  EvaluateCim(state, true);
}

// The same plain capture over a universe of Arg sectors: the bytes per second should not
// depend on the size.
// oneReport: a CIM report whose lists repeat, every line of it evaluated.
const std::string& SizedCapture(bool cim, int sectors, bool oneReport = false) {
  // A map does not move its entries when others are added, so references returned earlier stay
  // valid.
  static std::map<std::tuple<bool, int, bool>, std::string> texts;
  // The first use of a key inserts an empty string, which the test below takes as not generated
  // yet.
  std::string& text = texts[{cim, sectors, oneReport}];
  if (text.empty()) {
    const bench::GeneratedUniverse u = bench::GenerateUniverse(3, sectors);
    const bench::ByteSink sink = [&](std::string_view piece) { text += piece; };
    if (cim) {
      bench::WriteCimReport(u, {3, 1.0, kCaptureBytes, oneReport, false}, sink);
    } else {
      bench::WriteSession(u, {3, kCaptureBytes, 0, false, false}, sink);
    }
  }
  return text;
}

void EvaluateSized(benchmark::State& state, bool cim, bool oneReport = false) {
  const int sectors = static_cast<int>(state.range(0));
  test::MemoryFileSystem fs;
  const std::string name = cim ? "cim.log" : "session.log";
  fs.Add(name, SizedCapture(cim, sectors, oneReport));
  SilentFeedback feedback;
  for (auto _ : state) {
    // The second argument grows with the universe: 2500 for 5000 sectors and 15000 for 30000. The
    // floor of 2000 only matters below 4000 sectors.
    test::Universe u(sectors, std::max(2000, sectors / 2));
    if (cim) {
      EvaluateCimFile(name, false, u.store(), fs, feedback);
    } else {
      EvaluateLogFile(name, u.store(), fs, feedback, CaptureOptions{false});
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs.files[name].bytes.size()));
}

void BM_EvaluateLogFileOfSize(benchmark::State& state) {
  EvaluateSized(state, false);
}
void BM_EvaluateCimFileOfSize(benchmark::State& state) {
  EvaluateSized(state, true);
}
// Above 9999 sectors most lines hold five-digit numbers, which are read apart by blanks.
void BM_EvaluateCimOneReportOfSize(benchmark::State& state) {
  EvaluateSized(state, true, true);
}

BENCHMARK(BM_EvaluateLogFileOfSize)
    ->ArgName("sectors")
    ->Arg(5000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateCimFileOfSize)
    ->ArgName("sectors")
    ->Arg(5000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateCimOneReportOfSize)
    ->ArgName("sectors")
    ->Arg(5000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateLogFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripLines)->Unit(benchmark::kMillisecond);
// The argument switches colour stripping off (0) or on (1). Real time is used because the pipeline
// works on a thread of its own, which the CPU time of the benchmark's thread would leave out.
BENCHMARK(BM_PipelineLines)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveCapture)->Arg(1448)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateLogFileStripped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateCimFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateCimFileOneReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nvq
