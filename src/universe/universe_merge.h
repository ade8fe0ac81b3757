#pragma once

#include "base/result.h"
#include "universe/universe_image.h"

namespace nvq {

// Takes a teammate's universe into ours: warps, explored and port marks united (a sector's own
// warps first, the other's added in their order while slots are free), ports and areas added.
// Where both know a port (the same sector), the other's record wins unless ours is newer: ours
// has trade figures and the other's has none, or both carry the time they were learned and ours
// is later (a .dtb records no times, so its figures are never the newer ones by time). Refused,
// changing nothing, when the universes differ in size or the ports do not fit ours.
BasicResult MergeUniverse(UniverseImage& into, const UniverseImage& from);

}  // namespace nvq
