#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/file_system.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

// A random, fully known universe of 5000 sectors with 2000 ports: every sector has two to six
// warps, most of them two-way.
void FillRandom(test::Universe& u, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> sector(1, 5000);
  for (long n = 1; n <= 5000; ++n) {
    const int want = 2 + static_cast<int>(random() % 5);
    for (int i = 0; i < want; ++i) {
      const long to = sector(random);
      if (to == n || u->HasWarp(n, to)) continue;
      const SectorRecord target = u.Sector(to);
      if (target.Warps[5] != 0) continue;
      if (u.Sector(n).Warps[5] != 0) break;
      if (random() % 10 == 0) {
        u.Append(n, to);
      } else {
        u.Link(n, to);
      }
    }
  }
  for (int k = 0; k < 2000; ++k) {
    u.Port(sector(random), static_cast<std::uint8_t>(1 + random() % 8), 1000, -2000, 3000);
  }
}

test::Universe& RandomUniverse() {
  static test::Universe* universe = [] {
    static test::Universe u;
    FillRandom(u, 20261222);
    return &u;
  }();
  return *universe;
}

void BM_WarpDistance(benchmark::State& state) {
  test::Universe& u = RandomUniverse();
  long to = 1;
  for (auto _ : state) {
    to = to % 5000 + 97;
    benchmark::DoNotOptimize(u->WarpDistance(1, to));
  }
}
BENCHMARK(BM_WarpDistance)->Unit(benchmark::kMicrosecond);

void BM_NearestPortOfClasses(benchmark::State& state) {
  test::Universe& u = RandomUniverse();
  long start = 1;
  for (auto _ : state) {
    start = start % 5000 + 13;
    benchmark::DoNotOptimize(u->NearestPortOfClasses(start, 1u << 6));
  }
}
BENCHMARK(BM_NearestPortOfClasses)->Unit(benchmark::kMicrosecond);

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / "nvq-bench-universe.dtb").string();
}

void BM_SaveDatabase(benchmark::State& state) {
  test::Universe& u = RandomUniverse();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveDatabase(RealFileSystem(), BenchFile(), u.store()).ok());
  }
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMicrosecond);

void BM_LoadDatabase(benchmark::State& state) {
  SaveDatabase(RealFileSystem(), BenchFile(), RandomUniverse().store());
  test::Universe target;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadDatabase(RealFileSystem(), BenchFile(), target.store()).ok());
  }
  std::filesystem::remove(BenchFile());
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nvq
