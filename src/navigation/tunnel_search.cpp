#include "navigation/tunnel_search.h"

#include "universe/text_helpers.h"

namespace nvq {
namespace {

constexpr long kProgressStep = 100;
// The open end of a line is cut once it holds this many cells.
constexpr int kLineCutCells = 46;

std::uint8_t AttributeOf(const SectorRecord& sector) {
  return sector.Explored != 0 ? kExploredAttribute : kUnexploredAttribute;
}

std::string SectorText(long n) {
  return " ->" + IntToText(n, 5);
}

// One candidate: the line built from the dead end towards the open end and the sectors on it.
struct Candidate {
  TunnelLine line{};
  int depth = 0;
};

// Follows the corridor from cur (whose record is in CurSector), having come from prev, and
// prepends every sector reached until the tunnel opens out, ends or fills the line.
void WalkCorridor(SectorStore& store, long prev, long cur, Candidate& tunnel) {
  for (;;) {
    const SectorRecord& here = store.CurSector;
    if (here.Warps[0] == 0) return;
    if (here.Warps[1] != 0) {
      const bool backAlongChain = here.Warps[0] == prev || here.Warps[1] == prev;
      if (!backAlongChain || here.Warps[2] != 0) return;
    }
    if (FilledCells(tunnel.line) >= kLineCutCells) return;
    long next = here.Warps[0];
    if (next == prev) next = here.Warps[1];
    if (next == 0) return;
    prev = cur;
    cur = next;
    store.GetSector(cur);
    PrependText(SectorText(cur), AttributeOf(store.CurSector), tunnel.line);
    ++tunnel.depth;
  }
}

// The tunnel that ends in dead end i (in CurSector), if it is one to list.
bool TraceTunnel(SectorStore& store, long i, Candidate& tunnel) {
  const SectorRecord deadEnd = store.CurSector;
  const std::uint8_t attribute = AttributeOf(deadEnd);
  const long exit = deadEnd.Warps[0];
  tunnel.depth = 1;
  if (store.HasWarp(exit, i)) {
    std::string text = SectorText(i);
    if (deadEnd.Explored != 0) {
      if (const long into = store.IncomingWarpOf(i); into > 0) {
        text += " <-(" + IntToText(into, 5) + ")";
      }
    }
    PrependText(text, attribute, tunnel.line);
    constexpr long kNoSector = 0;
    WalkCorridor(store, kNoSector, i, tunnel);
  } else {
    // A one-way exit: the tunnel leads in through a sector with a warp into the dead end.
    if (deadEnd.Explored == 0) return false;
    const long into = store.IncomingWarpOf(i);
    if (into == 0) return false;
    PrependText(SectorText(i) + " ->", attribute, tunnel.line);
    // The sector leading in is written in the dead end's attribute.
    PrependText(SectorText(into), attribute, tunnel.line);
    store.GetSector(into);
    tunnel.depth = 2;
    WalkCorridor(store, i, into, tunnel);
  }
  // The line opens with a dash where the first " ->" has its blank.
  tunnel.line[0] = MakeTunnelCell('-', CellAttribute(tunnel.line[0]));
  return true;
}

}  // namespace

TunnelSearchOptions TunnelSearchOptionsOf(const Options& options) {
  return TunnelSearchOptions{(options.OptionFlags & kOptKnownTunnelsOnly) != 0,
                             options.MinTunnelDepth};
}

void SearchTunnels(SectorStore& store, TunnelTable& table, const TunnelSearchOptions& options,
                   OperationFeedback& feedback) {
  table.Clear();
  const auto progress = feedback.NewProgressBox(kTunnelProgressText, store.SectorCount());
  for (long i = 1; i <= store.SectorCount(); ++i) {
    if (i % kProgressStep == 0) progress->Update(static_cast<double>(i));
    store.GetSector(i);
    const SectorRecord& sector = store.CurSector;
    if (sector.Warps[0] == 0 || sector.Warps[1] != 0) continue;
    if (sector.Explored == 0 && options.knownTunnelsOnly) continue;
    Candidate tunnel;
    if (!TraceTunnel(store, i, tunnel)) continue;
    if (tunnel.depth >= options.MinTunnelDepth) table.Store(tunnel.line);
  }
  table.Finish();
}

}  // namespace nvq
