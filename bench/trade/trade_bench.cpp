#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "support/random_universe.h"
#include "trade/next_port.h"
#include "trade/pair_table.h"
#include "trade/paired_ports_search.h"

namespace nvq {
namespace {

// 5000 sectors, 2000 ports, every sector known.
test::RandomUniverse& Universe() {
  static test::RandomUniverse universe;
  return universe;
}

// One pairing searched, filtered or not, sorted by distance from sector 1, lines built.
void BM_PairedPorts(benchmark::State& state) {
  SectorStore& store = Universe().store();
  PairedPortsRequest request;
  request.pairing = static_cast<int>(state.range(0));
  request.options = static_cast<std::uint16_t>(
      kPairOptSortByDistance | (state.range(1) != 0 ? kPairOptUseLeastAmountFilter : 0));
  request.leastAmount = 500;
  request.startSector = 1;
  SilentFeedback feedback;
  std::size_t pairs = 0;
  for (auto _ : state) {
    const PairedPortsResult result = RunPairedPorts(store, request, feedback);
    pairs = result.pairs.size();
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_PairedPorts)
    ->ArgNames({"pairing", "filter"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The same, unfiltered and sorted, in a universe of Arg sectors with ports in two of five.
void BM_PairedPortsOfSize(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  static std::map<int, std::unique_ptr<test::RandomUniverse>> universes;
  auto& universe = universes[sectors];
  if (!universe) {
    universe = std::make_unique<test::RandomUniverse>(
        test::RandomUniverseShape{.sectors = sectors, .ports = sectors * 2 / 5});
  }
  SectorStore& store = universe->store();
  PairedPortsRequest request;
  request.pairing = 0;
  request.options = kPairOptSortByDistance;
  request.startSector = 1;
  SilentFeedback feedback;
  std::size_t pairs = 0;
  for (auto _ : state) {
    const PairedPortsResult result = RunPairedPorts(store, request, feedback);
    pairs = result.pairs.size();
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_PairedPortsOfSize)
    ->ArgName("sectors")
    ->Arg(5000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

// The nearest port for every button's classes and for single rare classes, from many sectors.
void BM_NextPort(benchmark::State& state) {
  SectorStore& store = Universe().store();
  const ClassMask mask = static_cast<ClassMask>(state.range(0));
  long start = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NextPortMessage(store, start, mask));
    start = start % 5000 + 397;
  }
}
BENCHMARK(BM_NextPort)
    ->ArgName("mask")
    ->Arg(0xA3)
    ->Arg(0x71)
    ->Arg(0x01)
    ->Arg(0x80)
    ->Unit(benchmark::kMicrosecond);

// The removal of doubles on a search-shaped table: every pair twice, in both orders.
void BM_RemoveDoublePairs(benchmark::State& state) {
  test::SeededRandom random(3);
  PairTable input;
  for (int k = 0; k < state.range(0); ++k) {
    const auto a = static_cast<std::uint16_t>(1 + random.Below(5000));
    const auto b = static_cast<std::uint16_t>(1 + random.Below(5000));
    input.push_back(PairEntry{a, b, 0});
    input.push_back(PairEntry{b, a, 0});
  }
  for (auto _ : state) {
    PairTable table = input;
    RemoveDoublePairs(table);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_RemoveDoublePairs)->Arg(600)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nvq
