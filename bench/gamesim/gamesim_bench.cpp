#include <benchmark/benchmark.h>

#include <string>

#include "gamesim/game_host.h"
#include "gamesim/game_world.h"
#include "online/cim_sequence.h"
#include "online/telnet_codec.h"

namespace nvq {
namespace {

// One course plotted by the host, keys in and display out, on a 5000-sector universe.
void BM_HostPlotsCourse(benchmark::State& state) {
  const GameWorld world = GenerateWorld(1, 5000);
  HostOptions options;
  options.cimSequence = std::string(kDefaultCimSequence);
  GameHost host(world, options);
  host.Start();
  host.Receive("c");
  host.TakeOutput();
  int to = 2;
  for (auto _ : state) {
    host.Receive("f1\r" + std::to_string(to) + "\r");
    benchmark::DoNotOptimize(host.TakeOutput());
    to = to % 4999 + 2;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostPlotsCourse);

// Received bytes through the telnet decoding: a CIM report with an option now and then.
void BM_TelnetDecoding(benchmark::State& state) {
  std::string wire;
  for (int i = 0; i < 1000; ++i) {
    wire += " 123  456  789 1011 1213 1415\r\n";
    if (i % 100 == 0) wire += "\xFF\xFB\x01";
  }
  TelnetCodec codec;
  std::string data;
  std::string replies;
  for (auto _ : state) {
    data.clear();
    replies.clear();
    codec.Receive(wire, data, replies);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}
BENCHMARK(BM_TelnetDecoding);

}  // namespace
}  // namespace nvq
