#pragma once

#include "universe/sector_store.h"

namespace nvq {

// An empty universe of (sectorIndex + 1) * 1000 sectors and room for (portIndex + 1) * 1000
// ports: every sector and port record blanked, no areas, no file name. DeadEndResume,
// StartSector and CenterSector keep their values. Indices out of range are taken as 0.
void CreateNewDatabase(SectorStore& store, int sectorIndex, int portIndex);

}  // namespace nvq
