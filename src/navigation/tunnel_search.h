#pragma once

#include <string_view>

#include "base/operation_feedback.h"
#include "base/view_bounds.h"
#include "navigation/tunnel_table.h"
#include "settings/options.h"
#include "universe/sector_store.h"

namespace nvq {

// The "Known Tunnels" window (TTunnelWindow) and its view (TTunnelView), which draws rows
// 1..20 from line (scroll position + row) of the table, each written from column 0.
inline constexpr ViewBounds kTunnelWindowBounds{4, 0, 62, 22};
inline constexpr std::string_view kTunnelWindowTitle = "Known Tunnels";
inline constexpr ViewBounds kTunnelViewBounds{3, 1, 51, 21};  // (2, 0, 52, 22) shrunk by one
inline constexpr int kTunnelViewRows = 20;
inline constexpr int kTunnelScrollLimitX = 50;
inline constexpr std::string_view kTunnelProgressText = "\x03Searching for tunnels...";

inline ScrollLimit TunnelScrollLimit(int tunnelCount) {
  return {kTunnelScrollLimitX, tunnelCount};
}

struct TunnelSearchOptions {
  bool knownTunnelsOnly = false;  // unexplored dead ends give no tunnel
  int MinTunnelDepth = 3;         // tunnels of fewer sectors are not listed
};

TunnelSearchOptions TunnelSearchOptionsOf(const Options& options);

// Rebuilds table with the known tunnels of the universe: chains that lead from a dead end (a
// sector with a single known warp) back through corridor sectors to where they open out. Each
// line reads from the open end to the dead end; the fully explored tunnels come first. Shows
// a progress box while it runs.
void SearchTunnels(SectorStore& store, TunnelTable& table, const TunnelSearchOptions& options,
                   OperationFeedback& feedback);

}  // namespace nvq
