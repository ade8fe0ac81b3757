/*
 * Times warp searches, saving, loading and fingerprinting of a universe with Google Benchmark, in
 * microseconds. The benchmarks share one generated universe, and each fetches it before its timed
 * loop, so building it is never measured. Loading writes its own input file first and fills a
 * separate universe.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/file_system.h"
#include "support/random_universe.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

// The static local is built on the first call and reused by every later one.
SectorStore& Store() {
  static test::RandomUniverse universe;
  return universe.store();
}

void BM_WarpDistance(benchmark::State& state) {
  SectorStore& store = Store();
  long to = 1;
  for (auto _ : state) {
    // Varies the target from pass to pass: 1 gives 98, then 195, and so on, always within 97 to
    // 5096.
    to = to % 5000 + 97;
    benchmark::DoNotOptimize(store.WarpDistance(1, to));
  }
}
BENCHMARK(BM_WarpDistance)->Unit(benchmark::kMicrosecond);

void BM_NearestPortOfClasses(benchmark::State& state) {
  SectorStore& store = Store();
  long start = 1;
  for (auto _ : state) {
    // Starts run 14, 27, 40 and on, never above 5012.
    start = start % 5000 + 13;
    benchmark::DoNotOptimize(store.NearestPortOfClasses(start, 1u << 6));
  }
}
BENCHMARK(BM_NearestPortOfClasses)->Unit(benchmark::kMicrosecond);

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / "nvq-bench-universe.dtb").string();
}

void BM_SaveDatabase(benchmark::State& state) {
  SectorStore& store = Store();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveDatabase(RealFileSystem(), BenchFile(), store).ok());
  }
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMicrosecond);

void BM_LoadDatabase(benchmark::State& state) {
  // Saved here so that this benchmark also works when run alone through a filter.
  SaveDatabase(RealFileSystem(), BenchFile(), Store());
  test::Universe target;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadDatabase(RealFileSystem(), BenchFile(), target.store()).ok());
  }
  std::filesystem::remove(BenchFile());
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMicrosecond);

// What the program pays twice for each evaluation or online job to tell whether the universe
// changed.
void BM_UniverseFingerprint(benchmark::State& state) {
  SectorStore& store = Store();
  for (auto _ : state) benchmark::DoNotOptimize(UniverseFingerprint(store));
}
BENCHMARK(BM_UniverseFingerprint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nvq
