/*
 * Times the building of the general information lines and of single pages of the sector, port and
 * area lists, all on the universe that BenchUniverse supplies. The page benchmarks work out the
 * last scroll position once, before the timed loop, then build one page per round and step on,
 * wrapping at the end. This spreads the rounds over the list instead of repeating one page.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "reports/dump_rows.h"
#include "reports/general_info.h"
#include "support/random_universe_nav.h"

namespace nvq {
namespace {

using test::BenchUniverse;

void BM_GeneralInfo(benchmark::State& state) {
  const auto universe = BenchUniverse();
  SectorStore& store = universe->store();
  for (auto _ : state) benchmark::DoNotOptimize(GeneralInfoLines(store));
}
BENCHMARK(BM_GeneralInfo)->Unit(benchmark::kMicrosecond);

// One redraw of each list window: a full page of rows at a scroll position that moves on.
void BM_SectorListPage(benchmark::State& state) {
  const auto universe = BenchUniverse();
  SectorStore& store = universe->store();
  const int last = MaxScrollPosition(SectorListScrollLimit(store).y, kSectorListLayout.ViewRows());
  long p = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SectorListPageRows(store, p));
    // The remainder keeps p within 0 to last: with last at 4980, 4000 moves on to 4997 and wraps
    // to 16.
    p = (p + 997) % (last + 1);
  }
}
BENCHMARK(BM_SectorListPage)->Unit(benchmark::kMicrosecond);

void BM_PortListPage(benchmark::State& state) {
  const auto universe = BenchUniverse();
  SectorStore& store = universe->store();
  const int last = MaxScrollPosition(PortListScrollLimit(store).y, kPortListLayout.ViewRows());
  long p = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PortListPageRows(store, p));
    p = (p + 397) % (last + 1);
  }
}
BENCHMARK(BM_PortListPage)->Unit(benchmark::kMicrosecond);

void BM_AreaListPage(benchmark::State& state) {
  const auto universe = BenchUniverse();
  SectorStore& store = universe->store();
  const int last = MaxScrollPosition(AreaListScrollLimit(store).y, kAreaListLayout.ViewRows());
  long p = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AreaListPageRows(store, p));
    // A short list works too: with last at 4, p runs 0, 2, 4, 1, 3 and starts again.
    p = (p + 7) % (last + 1);
  }
}
BENCHMARK(BM_AreaListPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nvq
