#pragma once

#include <string_view>

#include "base/view_bounds.h"

namespace nvq {

// The "Known Tunnels" window (TTunnelWindow) and its view (TTunnelView), which draws rows
// 1..20 from line (scroll position + row) of the table, each written from column 0.
inline constexpr ViewBounds kTunnelWindowBounds{4, 0, 62, 22};
inline constexpr std::string_view kTunnelWindowTitle = "Known Tunnels";
inline constexpr ViewBounds kTunnelViewBounds{3, 1, 51, 21};  // (2, 0, 52, 22) shrunk by one
inline constexpr int kTunnelViewRows = 20;
inline constexpr int kTunnelScrollLimitX = 50;

inline ScrollLimit TunnelScrollLimit(int tunnelCount) {
  return {kTunnelScrollLimitX, tunnelCount};
}

}  // namespace nvq
