/*
 * Times saving, loading and committing whole generated universes through the database calls, for
 * 5000 and 30000 sectors. The benchmarks share one store per size, so records changed by the
 * commit benchmark stay changed for whatever runs after it in the same process. Those on the
 * SQLite file also share one temporary path, so each clears it first and removes it at the end.
 * Set-up and edits inside a loop are kept out of the measured time.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "support/random_universe.h"
#include "universe/database_file.h"

namespace nvq {
namespace {

// A fully known universe of the given size, made once per size.
SectorStore& Store(int sectors) {
  static std::map<int, std::unique_ptr<test::RandomUniverse>> made;
  auto& universe = made[sectors];
  if (!universe) {
    test::RandomUniverseShape shape;
    shape.sectors = sectors;
    // When the port capacity does not cut in, 5000 sectors get 5000 * 2 / 3 = 3333 ports.
    shape.ports = std::min(sectors, kMaxPortCapacity) * 2 / 3;
    universe = std::make_unique<test::RandomUniverse>(shape);
    // Every 400th sector joins one area, so a save has area members to write too: 13 sectors (1,
    // 401, ... 4801) out of 5000.
    for (int n = 1; n <= sectors; n += 400) universe->store().AddSectorToArea(n, "Area");
  }
  return universe->store();
}

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / "nvq-bench-universe.nvqdb").string();
}

void Remove() {
  // SQLite keeps its write-ahead log and shared memory in files named after the database, so all
  // three go together. Removing a file that does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(BenchFile() + suffix);
}

// A new file, built in memory and put in place.
void BM_SqliteSaveNew(benchmark::State& state) {
  SectorStore& store = Store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Remove();
    // The store outlives the iteration, so what it holds in SavedContent from the previous save is
    // dropped along with the file.
    store.SavedContent.reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(SaveDatabase(RealFileSystem(), BenchFile(), store).ok());
  }
  Remove();
}
BENCHMARK(BM_SqliteSaveNew)->Arg(5000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Saving over the file again: it is read, compared and changed in place.
void BM_SqliteSaveOver(benchmark::State& state) {
  SectorStore& store = Store(static_cast<int>(state.range(0)));
  Remove();
  // The first save is untimed and creates the file, so every timed save finds one in place.
  if (!SaveDatabase(RealFileSystem(), BenchFile(), store).ok()) {
    state.SkipWithError("the benchmark's database cannot be written");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveDatabase(RealFileSystem(), BenchFile(), store).ok());
  }
  Remove();
}
BENCHMARK(BM_SqliteSaveOver)->Arg(5000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_SqliteLoad(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  Remove();
  if (!SaveDatabase(RealFileSystem(), BenchFile(), Store(sectors)).ok()) {
    state.SkipWithError("the benchmark's database cannot be written");
    return;
  }
  // Starts small and is reused: the first load replaces 1000 sectors, later ones a universe of the
  // loaded size.
  test::RandomUniverse target(test::RandomUniverseShape{1000, 10, 1});
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadDatabase(RealFileSystem(), BenchFile(), target.store()).ok());
  }
  Remove();
}
BENCHMARK(BM_SqliteLoad)->Arg(5000)->Arg(30000)->Unit(benchmark::kMillisecond);

// One commit of what a second of live capture teaches: a few sectors and ports changed.
void BM_SqliteCommitChanges(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  SectorStore& store = Store(sectors);
  Remove();
  if (!SaveDatabase(RealFileSystem(), BenchFile(), store).ok()) {
    state.SkipWithError("the benchmark's database cannot be written");
    return;
  }
  long n = 1;
  std::int16_t amount = 1;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 20; ++i) {
      n = n % sectors + 997;
      if (n > sectors) n = 1;
      // Flipping the bit makes each visit a change, but a second visit undoes the first. With 5000
      // sectors the walk cycles through 998, 1995, 2992, 3989, 4986 and 1, so twenty steps leave
      // four sectors flipped; with 30000 all twenty differ.
      store.ChangeSector(n, [](SectorRecord& rec) { rec.Explored ^= 1; });
    }
    ++amount;
    store.ChangePort(1, [amount](PortRecord& port) { port.Amount[0] = amount; });
    store.ChangePort(2, [amount](PortRecord& port) { port.Amount[1] = amount; });
    state.ResumeTiming();
    benchmark::DoNotOptimize(SaveChanges(RealFileSystem(), BenchFile(), store, RealClock()).ok());
  }
  Remove();
}
BENCHMARK(BM_SqliteCommitChanges)->Arg(5000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The same commit against the whole-file save of a .dtb at its largest size.
void BM_DtbSaveWhole(benchmark::State& state) {
  SectorStore& store = Store(5000);
  const std::string path = (std::filesystem::temp_directory_path() / "nvq-bench.dtb").string();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveChanges(RealFileSystem(), path, store, RealClock()).ok());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_DtbSaveWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nvq
