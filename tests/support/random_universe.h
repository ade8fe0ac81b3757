#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "support/seeded_random.h"
#include "universe/ems_page_service.h"
#include "universe/new_database.h"
#include "universe/sector_store.h"

namespace nvq::test {

struct RandomUniverseShape {
  int sectors = 5000;  // 1..kMaxSectorCount
  int ports = 2000;    // at most kMaxPortCapacity and sectors, each in a sector of its own
  std::uint64_t seed = 1;
  int extraLinksPer10Sectors = 15;  // warps added after the connecting tree
  int oneWayPercent = 10;           // of the added warps
  int maxAmount = 3000;
  int fullPercentChance = 25;  // chance of a product standing at 100 percent
};

// Fills a store with a fully known universe: every sector explored and mapped, all sectors joined
// by a tree of two-way warps plus random extra warps (some one-way), at most six per sector, and
// the ports in random sectors with random classes 1..8 and amounts whose signs match the class.
inline void FillRandomUniverse(SectorStore& store, const RandomUniverseShape& shape) {
  // Room for the ports in the database file's sizes where they suffice.
  const int room = shape.ports <= 1000 ? 1000 : std::max(shape.ports, 2000);
  if (!CreateNewUniverse(store, shape.sectors, room).ok()) {
    throw std::runtime_error("the random universe's size is refused");
  }
  SeededRandom random(shape.seed);
  const int n = shape.sectors;
  std::vector<std::array<std::uint16_t, kWarpSlots>> warps(static_cast<std::size_t>(n) + 1);
  std::vector<int> used(static_cast<std::size_t>(n) + 1, 0);
  auto has = [&](int from, int to) {
    for (int i = 0; i < used[from]; ++i) {
      if (warps[from][i] == to) return true;
    }
    return false;
  };
  auto add = [&](int from, int to) { warps[from][used[from]++] = static_cast<std::uint16_t>(to); };

  for (int s = 2; s <= n; ++s) {
    int t = 1 + random.Below(s - 1);
    for (int tries = 0; used[t] >= kWarpSlots && tries < 8; ++tries) t = 1 + random.Below(s - 1);
    while (used[t] >= kWarpSlots) t = t % (s - 1) + 1;
    add(s, t);
    add(t, s);
  }
  const int extra = n * shape.extraLinksPer10Sectors / 10;
  for (int k = 0; k < extra; ++k) {
    const int a = 1 + random.Below(n);
    const int b = 1 + random.Below(n);
    if (a == b || used[a] >= kWarpSlots || has(a, b)) continue;
    if (random.Percent(shape.oneWayPercent)) {
      add(a, b);
    } else if (used[b] < kWarpSlots && !has(b, a)) {
      add(a, b);
      add(b, a);
    }
  }

  std::vector<std::uint16_t> portSectors(static_cast<std::size_t>(n));
  for (int s = 0; s < n; ++s) portSectors[s] = static_cast<std::uint16_t>(s + 1);
  for (int i = 0; i < shape.ports; ++i) {
    std::swap(portSectors[i], portSectors[i + random.Below(n - i)]);
  }

  std::vector<bool> hasPort(static_cast<std::size_t>(n) + 1, false);
  static constexpr const char* kLetters[8] = {"BBS", "BSB", "SBB", "SSB",
                                              "SBS", "BSS", "SSS", "BBB"};
  for (int i = 0; i < shape.ports; ++i) {
    const int portClass = 1 + random.Below(8);
    PortRecord port;
    port.Sector = portSectors[i];
    port.Class = static_cast<std::uint8_t>(portClass);
    for (int j = 0; j < 3; ++j) {
      const int amount = random.Below(shape.maxAmount + 1);
      port.Amount[j] =
          static_cast<std::int16_t>(kLetters[portClass - 1][j] == 'B' ? -amount : amount);
      port.Percent[j] = static_cast<std::uint8_t>(
          random.Percent(shape.fullPercentChance) ? 100 : random.Below(100));
    }
    store.WritePortFrom(port, i + 1);
    hasPort[port.Sector] = true;
  }
  // shape.ports is at most the universe's room for ports.
  static_cast<void>(store.SetPortCount(shape.ports));

  for (int s = 1; s <= n; ++s) {
    SectorRecord rec;
    rec.Explored = 1;
    rec.HasPort = hasPort[s] ? 1 : 0;
    for (int i = 0; i < used[s]; ++i) rec.Warps[i] = warps[s][i];
    store.WriteSectorFrom(rec, s);
  }
}

// A random universe of its own, for tests and benchmarks.
class RandomUniverse {
 public:
  explicit RandomUniverse(const RandomUniverseShape& shape = {})
      : ems_(true, SectorTable::kMostPages), store_(ems_) {
    if (!store_.StoreInit()) throw std::runtime_error("the test universe's pages are refused");
    FillRandomUniverse(store_, shape);
  }
  SectorStore& store() { return store_; }
  SectorStore* operator->() { return &store_; }

 private:
  EmsPageService ems_;
  SectorStore store_;
};

}  // namespace nvq::test
