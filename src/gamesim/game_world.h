#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace nvq {

// A port as the host knows it: the class 1..8 and its trade figures, an amount positive when
// the port sells the product (Fuel Ore, Organics, Equipment) and negative when it buys.
struct WorldPort {
  int portClass = 1;
  std::array<int, 3> amount = {};
  std::array<int, 3> percent = {};
};

// The universe as the simulated host knows it: every warp of every sector, whatever the player
// has seen. explored marks the sectors the player has visited: the host shows the others in
// parentheses on a course and lists only the visited ones in its CIM report.
struct GameWorld {
  int sectorCount = 0;
  std::vector<std::vector<std::uint16_t>> warps;  // by sector number; [0] unused
  std::vector<bool> explored;
  std::vector<std::optional<WorldPort>> ports;

  bool ValidSector(long s) const { return s >= 1 && s <= sectorCount; }
  // The sectors of a shortest path from..to over the warps, both included; empty when to
  // cannot be reached. Among equal paths the one through lower-numbered warps comes first.
  std::vector<std::uint16_t> ShortestPath(int from, int to) const;
};

// A connected universe of sectorCount sectors (2..kMaxSectorCount) with mostly two-way warps, some
// one-way warps and dead ends, ports in about two sectors of five and a quarter of the sectors
// explored (sector 1, where the ship starts, always). The same seed always gives the same universe.
GameWorld GenerateWorld(std::uint64_t seed, int sectorCount);

// The universe of a database file: its warps, ports and explored sectors. Empty with error set
// when the file cannot be loaded.
std::optional<GameWorld> LoadWorld(FileSystem& fs, const std::string& path, std::string& error);

}  // namespace nvq
