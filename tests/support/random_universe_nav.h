#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "support/random_universe.h"
#include "support/universe_fixture.h"

namespace nvq::test {

// Fills a new universe with every sector explored and at least one warp known for each: about
// one sector in ten a dead end, two in ten corridors, the rest junctions of three to six warps,
// one link in ten one-way. portCount ports lie on distinct sectors; areaCount areas of 25
// members each.
inline void FillRandomUniverse(Universe& u, std::uint64_t seed, int portCount, int areaCount) {
  SeededRandom random(seed);
  const int sectors = u->SectorCount();
  std::vector<int> wanted(static_cast<std::size_t>(sectors) + 1);
  std::vector<int> degree(static_cast<std::size_t>(sectors) + 1, 0);
  for (int s = 1; s <= sectors; ++s) {
    const int kind = random.Below(100);
    wanted[s] = kind < 10 ? 1 : kind < 30 ? 2 : 3 + random.Below(4);
  }
  auto link = [&](int from, int to, bool twoWay) {
    if (u->HasWarp(from, to)) return;
    u.Append(from, to);
    ++degree[from];
    if (twoWay && degree[to] < kWarpSlots && !u->HasWarp(to, from)) {
      u.Append(to, from);
      ++degree[to];
    }
  };
  for (int s = 1; s <= sectors; ++s) {
    for (int tries = 0; tries < 40 && degree[s] < wanted[s]; ++tries) {
      const int t = 1 + random.Below(sectors);
      if (t == s || degree[t] >= wanted[t]) continue;
      link(s, t, random.Below(10) != 0);
    }
    while (degree[s] == 0) {
      const int t = 1 + random.Below(sectors);
      if (t != s && degree[t] < kWarpSlots) link(s, t, true);
    }
  }

  std::vector<int> order(static_cast<std::size_t>(sectors));
  std::iota(order.begin(), order.end(), 1);
  for (int i = 0; i < portCount && i < sectors; ++i) {
    std::swap(order[i], order[i + random.Below(sectors - i)]);
    const auto portClass = static_cast<std::uint8_t>(1 + random.Below(8));
    static constexpr const char* kLetters[] = {"BBS", "BSB", "SBB", "SSB",
                                               "SBS", "BSS", "SSS", "BBB"};
    int amounts[3];
    for (int c = 0; c < 3; ++c) {
      const int quantity = 100 + random.Below(3000);
      amounts[c] = kLetters[portClass - 1][c] == 'B' ? -quantity : quantity;
    }
    u.Port(order[i], portClass, amounts[0], amounts[1], amounts[2], random.Below(101));
  }

  for (int a = 1; a <= areaCount; ++a) {
    for (int m = 0; m < kAreaMembers; ++m) {
      u->AddSectorToArea(1 + random.Below(sectors), "Area " + std::to_string(a));
    }
  }
}

// The universe the benchmarks measure: 5000 sectors, 2000 ports and 75 areas, the same every run;
// or as many sectors, with ports in two sectors of five.
inline std::unique_ptr<Universe> BenchUniverse(int sectors = 5000) {
  const int ports = sectors * 2 / 5;
  auto u = std::make_unique<Universe>(sectors, std::max(2000, ports));
  FillRandomUniverse(*u, 20240501, ports, kMaxAreas);
  return u;
}

}  // namespace nvq::test
