#pragma once

#include "map/regional_map.h"
#include "universe/sector_store.h"

namespace nvq {

// Lays out the neighbourhood of store.CenterSector for a viewport of width x height pixels:
// the centre in the middle, the sectors one warp from it fanned around it, the sectors one warp
// from those fanned around their parents, each on the first free spot found. The table is
// cleared first and grows to whatever the neighbourhood needs. Reads the store only; the
// working buffers are not touched. False, with an empty table, when the centre is not a sector
// of the universe.
bool LayoutRegionalMap(SectorStore& store, int width, int height, RegionalMap& map);

}  // namespace nvq
