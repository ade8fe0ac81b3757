/*
 * Looks up sectors and viewport points in the laid-out node table by linear scan; where several
 * nodes match, both lookups settle on the one laid out last.
 */
#include "map/regional_map.h"

#include <cstdlib>

namespace nvq {

std::size_t RegionalMap::FindNode(std::uint16_t sector) const {
  for (std::size_t i = MapNodes.size(); i > 0; --i) {
    if (MapNodes[i - 1].Sector == sector) return i;
  }
  return 0;
}

std::uint16_t RegionalMap::SectorAt(int x, int y) const {
  std::uint16_t sector = 0;
  for (const MapNode& node : MapNodes) {
    if (std::abs(node.X - x) < kNodeReach && std::abs(node.Y - y) < kNodeReach) {
      sector = node.Sector;
    }
  }
  return sector;
}

}  // namespace nvq
