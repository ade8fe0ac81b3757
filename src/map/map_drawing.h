#pragma once

#include "gfx/graphics.h"
#include "map/regional_map.h"
#include "universe/sector_store.h"

namespace nvq {

// Draws a laid-out map into the current viewport of gfx: first the links of every node (blue:
// solid when two-way, a dotted wedge towards the target when one-way; light-blue stubs for
// warps to sectors off the map), then the nodes over them (dark grey when explored, hatched
// when not) with the sector number and the port class. Leaves the text style set for the
// map's labels.
// With darkLabelsOnHatch unexplored nodes are hatched on white under black labels instead of on
// black under white ones, which can hardly be read there (the pictures' choice; the window keeps
// the other).
void DrawRegionalMap(SectorStore& store, const RegionalMap& map, Graphics& gfx,
                     bool darkLabelsOnHatch = false);

// What the drawing of a laid-out map covers, relative to its viewport: every node with its disc
// and the stubs round it.
struct MapExtent {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};
MapExtent MapDrawingExtent(const RegionalMap& map);

// Lays out the neighbourhood of store.CenterSector for the current viewport of gfx, leaving
// the node table in map, and draws it. False, drawing nothing, when the centre is not a sector
// of the universe.
bool BuildRegionalMap(SectorStore& store, Graphics& gfx, RegionalMap& map);

// What the map window draws: the viewport cleared to light grey, then BuildRegionalMap.
bool DrawMapArea(SectorStore& store, Graphics& gfx, RegionalMap& map);

}  // namespace nvq
