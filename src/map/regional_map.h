#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/map_node.h"

namespace nvq {

// The node table of the regional map: the centre sector, its neighbours and theirs, in the
// order they were laid out. The owner keeps it between draws; mouse presses are looked up in
// the last layout. Node number i (1-based, as FindNode counts) is MapNodes[i - 1].
struct RegionalMap {
  std::vector<MapNode> MapNodes;

  std::size_t NodeCount() const { return MapNodes.size(); }
  // Number of the last node showing sector; 0 when the sector is not on the map.
  std::size_t FindNode(std::uint16_t sector) const;
  // Sector of the last node within reach of the viewport point (x, y): closer than
  // kNodeReach pixels on both axes. 0 when no node is that close.
  std::uint16_t SectorAt(int x, int y) const;

  static constexpr int kNodeReach = 20;
};

}  // namespace nvq
