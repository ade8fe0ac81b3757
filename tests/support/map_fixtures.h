#pragma once

#include "support/universe_fixture.h"

namespace nvq::test {

inline constexpr std::uint16_t kDenseCentre = 100;

// Sector 100 with the six two-way neighbours 101..106; neighbour 101 + i has the five further
// two-way neighbours 200 + 10i .. 204 + 10i. Needs 37 nodes.
inline void BuildDenseNeighbourhood(Universe& u) {
  for (std::uint16_t i = 0; i < 6; ++i) {
    const std::uint16_t child = static_cast<std::uint16_t>(101 + i);
    u.Link(kDenseCentre, child);
    for (std::uint16_t j = 0; j < 5; ++j)
      u.Link(child, static_cast<std::uint16_t>(200 + 10 * i + j));
  }
  u->CenterSector = kDenseCentre;
}

// Sector 100 with one-way warps to 101..106, each of which has six one-way warps on to
// 200 + 10i .. 205 + 10i. Needs 43 nodes.
inline void BuildOneWayNeighbourhood(Universe& u) {
  u.Warps(kDenseCentre, {101, 102, 103, 104, 105, 106});
  for (std::uint16_t i = 0; i < 6; ++i) {
    const std::uint16_t first = static_cast<std::uint16_t>(200 + 10 * i);
    u.Warps(101 + i,
            {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
             static_cast<std::uint16_t>(first + 3), static_cast<std::uint16_t>(first + 4),
             static_cast<std::uint16_t>(first + 5)});
  }
  u->CenterSector = kDenseCentre;
}

}  // namespace nvq::test
