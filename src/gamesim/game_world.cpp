/*
 * Makes the map the simulated game runs on, either invented from a seed or copied out of a
 * database file, and finds shortest courses over it. Both makers size their vectors to sectorCount
 * + 1, so that a sector number is the index and slot 0 stays unused. Warp lists are one-way: a
 * two-way link takes an entry at both ends. A seed stands for the same universe only while the
 * random draws keep their order and number.
 */
#include "gamesim/game_world.h"

#include <algorithm>
#include <deque>

#include "base/seeded_random.h"
#include "universe/database_file.h"
#include "universe/ems_page_service.h"
#include "universe/sector_store.h"

namespace nvq {
namespace {

using WorldRandom = SeededRandom;

constexpr std::size_t kMaxWarps = 6;

// Adds the single direction from..to and refuses a warp to itself, a full list or a duplicate; a
// two-way link takes a second call with the ends swapped.
bool AddWarp(GameWorld& world, int from, int to) {
  auto& list = world.warps[static_cast<std::size_t>(from)];
  if (from == to || list.size() >= kMaxWarps) return false;
  if (std::find(list.begin(), list.end(), to) != list.end()) return false;
  list.push_back(static_cast<std::uint16_t>(to));
  return true;
}

bool HasRoom(const GameWorld& world, int s) {
  return world.warps[static_cast<std::size_t>(s)].size() < kMaxWarps;
}

// Which products a class sells, by class 1..8 ("BBS" .. "BBB"): 'S' sells.
constexpr const char* kClassLetters[] = {"BBS", "BSB", "SBB", "SSB", "SBS", "BSS", "SSS", "BBB"};

// The class is drawn first because its letters set the signs: class 3 is "SBB", so a first amount
// of 500 is kept as 500 and a second one of 500 as -500.
WorldPort RandomPort(WorldRandom& random) {
  WorldPort port;
  port.portClass = 1 + random.Below(8);
  for (std::size_t j = 0; j < 3; ++j) {
    const int amount = 100 + random.Below(2900);
    port.amount[j] = kClassLetters[port.portClass - 1][j] == 'S' ? amount : -amount;
    port.percent[j] = random.Below(101);
  }
  return port;
}

}  // namespace

std::vector<std::uint16_t> GameWorld::ShortestPath(int from, int to) const {
  if (!ValidSector(from) || !ValidSector(to)) return {};
  // Breadth-first search: previous holds the sector each one was first reached from, -1 while
  // unseen. The start points to itself, which marks it as seen and gives a one-sector path when
  // from equals to.
  std::vector<int> previous(static_cast<std::size_t>(sectorCount) + 1, -1);
  std::deque<int> queue{from};
  previous[static_cast<std::size_t>(from)] = from;
  while (!queue.empty() && previous[static_cast<std::size_t>(to)] < 0) {
    const int s = queue.front();
    queue.pop_front();
    std::vector<std::uint16_t> next = warps[static_cast<std::size_t>(s)];
    // Sorting a copy queues lower numbers first, which settles ties: with warps from 1 to 5 and 3,
    // and from both of those to 9, sector 3 claims 9 and the path is 1, 3, 9.
    std::sort(next.begin(), next.end());
    for (const std::uint16_t w : next) {
      if (!ValidSector(w) || previous[w] >= 0) continue;
      previous[w] = s;
      queue.push_back(w);
    }
  }
  if (previous[static_cast<std::size_t>(to)] < 0) return {};
  std::vector<std::uint16_t> path{static_cast<std::uint16_t>(to)};
  for (int s = to; s != from; s = previous[static_cast<std::size_t>(s)]) {
    path.push_back(static_cast<std::uint16_t>(previous[static_cast<std::size_t>(s)]));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

GameWorld GenerateWorld(std::uint64_t seed, int sectorCount) {
  WorldRandom random(seed);
  GameWorld world;
  world.sectorCount = std::clamp(sectorCount, 2, kMaxSectorCount);
  const auto size = static_cast<std::size_t>(world.sectorCount) + 1;
  world.warps.assign(size, {});
  world.explored.assign(size, false);
  world.ports.assign(size, std::nullopt);
  // A random tree of two-way warps keeps every sector reachable from every other.
  for (int s = 2; s <= world.sectorCount; ++s) {
    // Only lower-numbered sectors, already in the tree, are drawn. The redraw finds room in the
    // end: for s = 10 the nine sectors before it hold 16 warps out of a possible 54.
    int other = 1 + random.Below(s - 1);
    while (!HasRoom(world, other)) other = 1 + random.Below(s - 1);
    AddWarp(world, s, other);
    AddWarp(world, other, s);
  }
  // More warps, most of them two-way; sectors left with one warp are dead ends.
  for (int s = 1; s <= world.sectorCount; ++s) {
    // The tree has already given each sector a warp, so a wish for 1 adds nothing here; the others
    // aim at 2 to 5 and may stay below that after eight tries.
    const int wanted = random.Percent(15) ? 1 : 2 + random.Below(4);
    for (int tries = 0; tries < 8 && static_cast<int>(world.warps[s].size()) < wanted; ++tries) {
      const int other = 1 + random.Below(world.sectorCount);
      // A target with a single warp is passed over to leave it a dead end, a full one because the
      // warp back may need a place.
      if (world.warps[static_cast<std::size_t>(other)].size() <= 1 || !HasRoom(world, other)) {
        continue;
      }
      if (AddWarp(world, s, other) && !random.Percent(10)) AddWarp(world, other, s);
    }
  }
  for (int s = 1; s <= world.sectorCount; ++s) {
    // Sorting waits for this last pass because the loop above also appends warps to sectors it has
    // already handled.
    std::sort(world.warps[s].begin(), world.warps[s].end());
    if (random.Percent(40)) world.ports[s] = RandomPort(random);
    world.explored[s] = random.Percent(25);
  }
  world.explored[1] = true;  // the ship starts there
  return world;
}

std::optional<GameWorld> LoadWorld(FileSystem& fs, const std::string& path, std::string& error) {
  EmsPageService ems(true, 64);
  SectorStore store(ems);
  if (!store.StoreInit()) {
    error = "not enough memory for the universe";
    return std::nullopt;
  }
  const DatabaseResult result = LoadDatabase(fs, path, store);
  if (!result.ok()) {
    error = result.status == DatabaseStatus::kCannotOpen ? "cannot open " + path
                                                         : path + ": " + result.reason;
    return std::nullopt;
  }
  GameWorld world;
  world.sectorCount = store.SectorCount();
  const auto size = static_cast<std::size_t>(world.sectorCount) + 1;
  world.warps.assign(size, {});
  world.explored.assign(size, false);
  world.ports.assign(size, std::nullopt);
  for (int s = 1; s <= world.sectorCount; ++s) {
    SectorRecord record;
    store.ReadSectorInto(record, s);
    for (const std::uint16_t w : record.Warps) {
      if (w != 0) world.warps[static_cast<std::size_t>(s)].push_back(w);
    }
    world.explored[static_cast<std::size_t>(s)] = record.Explored != 0;
  }
  for (int k = 1; k <= store.PortCount(); ++k) {
    PortRecord record;
    store.ReadPortInto(record, k);
    // The class range matters to code that uses it as an index into the class letters. When two
    // records name one sector, the later one stays.
    if (!world.ValidSector(record.Sector) || record.Class < 1 || record.Class > 8) continue;
    WorldPort port;
    port.portClass = record.Class;
    for (std::size_t j = 0; j < 3; ++j) {
      port.amount[j] = record.Amount[j];
      port.percent[j] = record.Percent[j];
    }
    world.ports[record.Sector] = port;
  }
  return world;
}

}  // namespace nvq
