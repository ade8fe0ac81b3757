#pragma once

#include <cstddef>

#include "map/regional_map.h"

namespace nvq {

// The way an arrow key moves the highlight over the map's nodes.
enum class MapDirection { kLeft, kRight, kUp, kDown };

// The node (1-based, as FindNode counts) that the highlight moves to from node from: the nearest
// node lying within 45 degrees of the direction; when there is none, the nearest node on that
// side at all; on equal distances the earlier node in the table. from itself when no node lies
// that way or from is not a node of the map.
std::size_t NodeInDirection(const RegionalMap& map, std::size_t from, MapDirection direction);

}  // namespace nvq
