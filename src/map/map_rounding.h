#pragma once

#include <cmath>

namespace nvq {

// Rounds to the nearest integer, halves away from zero. Values such as cos(2pi/3) * 17 are
// exact halves in theory but land a hair short in floating point; anything that close to a half
// counts as the half, so that the map comes out symmetric where the geometry is.
inline int RoundHalfAwayFromZero(double value) {
  constexpr double kHalfTolerance = 1e-9;
  return static_cast<int>(std::lround(value + std::copysign(kHalfTolerance, value)));
}

}  // namespace nvq
