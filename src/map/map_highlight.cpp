/*
 * Finds the node an arrow key leads to in one pass over the table. The offset of a candidate from
 * the origin is split into a part along the direction and a part across it. Two running minima
 * keep the nearest node inside the cone and the nearest on that side, and the cone's result wins.
 */
#include "map/map_highlight.h"

#include <cstdlib>
#include <limits>

namespace nvq {
namespace {

struct Axis {
  int dx;
  int dy;
};

// Screen directions: y grows downwards.
Axis AxisOf(MapDirection direction) {
  switch (direction) {
    case MapDirection::kLeft:
      return {-1, 0};
    case MapDirection::kRight:
      return {1, 0};
    case MapDirection::kUp:
      return {0, -1};
    case MapDirection::kDown:
      break;
  }
  return {0, 1};
}

}  // namespace

std::size_t NodeInDirection(const RegionalMap& map, std::size_t from, MapDirection direction) {
  if (from == 0 || from > map.NodeCount()) return from;
  const MapNode& origin = map.MapNodes[from - 1];
  const Axis axis = AxisOf(direction);
  constexpr long kNone = std::numeric_limits<long>::max();
  long bestInCone = kNone;
  long bestOnSide = kNone;
  std::size_t inCone = 0;
  std::size_t onSide = 0;
  for (std::size_t i = 1; i <= map.NodeCount(); ++i) {
    const MapNode& node = map.MapNodes[i - 1];
    const long x = node.X - origin.X;
    const long y = node.Y - origin.Y;
    const long along = x * axis.dx + y * axis.dy;
    if (i == from || along <= 0) continue;
    const long across = std::labs(x * axis.dy - y * axis.dx);
    const long distance = x * x + y * y;
    // Moving right, a node at offset (30, -40) has along 30 and across 40: outside the cone, but
    // still a candidate for the side with squared distance 2500.
    if (across <= along && distance < bestInCone) {
      bestInCone = distance;
      inCone = i;
    }
    if (distance < bestOnSide) {
      bestOnSide = distance;
      onSide = i;
    }
  }
  if (inCone != 0) return inCone;
  return onSide != 0 ? onSide : from;
}

}  // namespace nvq
