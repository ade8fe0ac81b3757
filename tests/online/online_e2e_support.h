#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "gamesim/game_world.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace nvq::test {

inline GameWorld EmptyWorld(int sectors) {
  GameWorld world;
  world.sectorCount = sectors;
  world.warps.assign(static_cast<std::size_t>(sectors + 1), {});
  world.explored.assign(static_cast<std::size_t>(sectors + 1), false);
  world.ports.assign(static_cast<std::size_t>(sectors + 1), std::nullopt);
  return world;
}

inline void LinkBothWays(GameWorld& world, int a, int b) {
  world.warps[static_cast<std::size_t>(a)].push_back(static_cast<std::uint16_t>(b));
  world.warps[static_cast<std::size_t>(b)].push_back(static_cast<std::uint16_t>(a));
}

// A two-way ring through all sectors on which sector s + 1 lies stride warps after sector s
// (the count and stride have no common divisor), so that courses between neighbouring numbers
// run over more than one screen line; every third sector explored by the player.
inline GameWorld StrideRing(int sectors, int stride) {
  GameWorld world = EmptyWorld(sectors);
  std::vector<int> order(static_cast<std::size_t>(sectors));  // the sector at each position
  for (int s = 1; s <= sectors; ++s) {
    order[static_cast<std::size_t>((s - 1) * stride % sectors)] = s;
  }
  for (std::size_t q = 0; q < order.size(); ++q) {
    LinkBothWays(world, order[q], order[(q + 1) % order.size()]);
  }
  for (int s = 1; s <= sectors; s += 3) world.explored[static_cast<std::size_t>(s)] = true;
  return world;
}

// The (from, to) of every course display in what the host sent, in order.
inline std::vector<std::pair<int, int>> CoursesShown(const std::string& transcript) {
  constexpr std::string_view kFrom = "from sector ";
  constexpr std::string_view kTo = " to sector ";
  std::vector<std::pair<int, int>> courses;
  for (std::size_t at = transcript.find(kFrom); at != std::string::npos;
       at = transcript.find(kFrom, at + 1)) {
    const std::size_t to = transcript.find(kTo, at);
    const std::size_t end = transcript.find(" is:", at);
    const std::size_t lineEnd = transcript.find('\n', at);
    if (to == std::string::npos || end == std::string::npos || end > lineEnd) continue;
    courses.emplace_back(std::atoi(transcript.c_str() + at + kFrom.size()),
                         std::atoi(transcript.c_str() + to + kTo.size()));
  }
  return courses;
}

// The warps a universe knows after learning the world's shortest paths of the courses: each
// step a -> b is added to a unless a is explored, knows b already or has six warps.
inline std::vector<std::vector<std::uint16_t>> TaughtWarps(
    const GameWorld& world, const std::vector<std::pair<int, int>>& courses,
    std::vector<std::vector<std::uint16_t>> known, const std::set<int>& explored) {
  for (const auto& [from, to] : courses) {
    const std::vector<std::uint16_t> path = world.ShortestPath(from, to);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      auto& list = known[path[i]];
      if (explored.count(path[i]) != 0 || list.size() >= 6) continue;
      if (std::find(list.begin(), list.end(), path[i + 1]) == list.end()) {
        list.push_back(path[i + 1]);
      }
    }
  }
  return known;
}

inline std::vector<std::uint16_t> KnownWarps(Universe& u, long n) {
  const SectorRecord rec = u.Sector(n);
  std::vector<std::uint16_t> warps;
  for (std::uint16_t w : rec.Warps) {
    if (w != 0) warps.push_back(w);
  }
  return warps;
}

}  // namespace nvq::test
