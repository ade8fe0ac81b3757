#pragma once

#include <string_view>

#include "base/operation_feedback.h"
#include "navigation/tunnel_table.h"
#include "settings/options.h"
#include "universe/sector_store.h"

namespace nvq {

inline constexpr std::string_view kTunnelProgressText = "\x03Searching for tunnels...";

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
