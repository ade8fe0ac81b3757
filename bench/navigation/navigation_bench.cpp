#include <benchmark/benchmark.h>

#include <memory>

#include "navigation/display_sector.h"
#include "navigation/tunnel_search.h"
#include "support/random_universe_nav.h"

namespace nvq {
namespace {

using test::BenchUniverse;

void BM_SearchTunnels(benchmark::State& state) {
  const auto universe = BenchUniverse(static_cast<int>(state.range(1)));
  SectorStore& store = universe->store();
  const TunnelSearchOptions options{false, static_cast<int>(state.range(0))};
  auto table = std::make_unique<TunnelTable>();
  SilentFeedback feedback;
  for (auto _ : state) {
    SearchTunnels(store, *table, options, feedback);
    benchmark::DoNotOptimize(table->TunnelCount());
  }
  state.counters["tunnels"] = table->TunnelCount();
}
BENCHMARK(BM_SearchTunnels)
    ->ArgNames({"MinTunnelDepth", "sectors"})
    ->ArgsProduct({{3, 1}, {5000, 30000}})
    ->Unit(benchmark::kMicrosecond);

// The most tunnels a universe can hold: 2500 pairs of sectors that lead only to each other, so
// that every sector is a dead end and the full table is searched for each tunnel beyond 300.
void BM_SearchTunnelsEverySectorADeadEnd(benchmark::State& state) {
  test::Universe u(5000, 2000);
  for (std::uint16_t s = 1; s <= 5000; s += 2) u.Link(s, s + 1);
  auto table = std::make_unique<TunnelTable>();
  SilentFeedback feedback;
  for (auto _ : state) {
    SearchTunnels(u.store(), *table, TunnelSearchOptions{false, 1}, feedback);
    benchmark::DoNotOptimize(table->TunnelCount());
  }
}
BENCHMARK(BM_SearchTunnelsEverySectorADeadEnd)->Unit(benchmark::kMicrosecond);

void BM_DisplaySector(benchmark::State& state) {
  const auto universe = BenchUniverse();
  SectorStore& store = universe->store();
  long n = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DisplaySectorLines(store, n));
    n = n % store.SectorCount() + 1;
  }
}
BENCHMARK(BM_DisplaySector)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nvq
