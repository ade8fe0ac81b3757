#pragma once

#include <cstdint>

#include "universe/records.h"

namespace nvq {

inline constexpr std::uint8_t kNoPortClass = 255;

// One sector on the regional map, at a position relative to the map's viewport.
struct MapNode {
  std::uint16_t Sector = 0;
  int X = 0;
  int Y = 0;
  std::uint16_t Warps[kWarpSlots] = {};  // a copy of the sector's warps
  std::uint8_t Class = kNoPortClass;     // port class 1..8, kNoPortClass without a port
};

}  // namespace nvq
