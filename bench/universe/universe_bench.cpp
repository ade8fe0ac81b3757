/*
 * Times route and port searches, saving and loading a .dtb file, and the fingerprint, all on
 * random universes. The searches run at two sizes, on stores built on first use and kept until
 * exit, while the file and fingerprint benchmarks share one universe of the default shape. Nothing
 * here edits a store between iterations, so each loop repeats its work on the same data.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/file_system.h"
#include "support/random_universe.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

SectorStore& Store() {
  static test::RandomUniverse universe;
  return universe.store();
}

// A random universe of sectors sectors, two ports in five sectors, as the game's are.
SectorStore& StoreOfSize(int sectors) {
  static std::map<int, std::unique_ptr<test::RandomUniverse>> universes;
  auto& universe = universes[sectors];
  if (!universe) {
    // 5000 sectors get 2000 ports and 30000 get 12000, so port density stays the same and the two
    // sizes can be compared.
    universe = std::make_unique<test::RandomUniverse>(
        test::RandomUniverseShape{.sectors = sectors, .ports = sectors * 2 / 5});
  }
  return universe->store();
}

void BM_WarpDistance(benchmark::State& state) {
  SectorStore& store = StoreOfSize(static_cast<int>(state.range(0)));
  const long sectors = store.SectorCount();
  long to = 1;
  for (auto _ : state) {
    // The target moves on each time (98, 195, 292 and so on), so the result averages near and far
    // sectors instead of timing one route.
    to = to % sectors + 97;
    benchmark::DoNotOptimize(store.WarpDistance(1, to));
  }
}
BENCHMARK(BM_WarpDistance)
    ->ArgName("sectors")
    ->Arg(5000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond);

void BM_NearestPortOfClasses(benchmark::State& state) {
  SectorStore& store = StoreOfSize(static_cast<int>(state.range(0)));
  const long sectors = store.SectorCount();
  long start = 1;
  for (auto _ : state) {
    start = start % sectors + 13;
    // The mask has a single bit set, so only one port class matches and the search cannot stop at
    // just any port. The start moves by 13 each time to vary how far it must look.
    benchmark::DoNotOptimize(store.NearestPortOfClasses(start, 1u << 6));
  }
}
BENCHMARK(BM_NearestPortOfClasses)
    ->ArgName("sectors")
    ->Arg(5000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond);

// Every distance from one sector, as the paired ports' sort takes them.
void BM_WarpDistancesFrom(benchmark::State& state) {
  SectorStore& store = StoreOfSize(static_cast<int>(state.range(0)));
  // Declared outside the loop so that its storage can be reused from call to call, leaving the
  // search itself as the main cost.
  std::vector<std::uint8_t> distances;
  for (auto _ : state) {
    store.WarpDistancesFrom(1, distances);
    benchmark::DoNotOptimize(distances.data());
  }
}
BENCHMARK(BM_WarpDistancesFrom)
    ->ArgName("sectors")
    ->Arg(5000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond);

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
  // Writes its own file, so this benchmark also works when a filter runs it alone.
  if (!SaveDatabase(RealFileSystem(), BenchFile(), Store()).ok()) {
    state.SkipWithError("the benchmark's database cannot be written");
    return;
  }
  // One target takes every load, so from the second iteration on a load replaces a universe equal
  // to the one in the file.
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
  // The store does not change, so each pass computes the same value; handing it to DoNotOptimize
  // keeps the compiler from dropping the unused result.
  for (auto _ : state) benchmark::DoNotOptimize(UniverseFingerprint(store));
}
BENCHMARK(BM_UniverseFingerprint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nvq
