#pragma once

#include "base/result.h"
#include "universe/sector_store.h"

namespace nvq {

// An empty universe of sectors sectors (1..kMaxSectorCount) and room for ports ports
// (1..kMaxPortCapacity): every sector and port record blanked, no areas, no file name.
// DeadEndResume, StartSector and CenterSector keep their values. A count out of range, or pages
// the page service refuses, fail with the reason and change nothing.
BasicResult CreateNewUniverse(SectorStore& store, long sectors, long ports);

// The same for (sectorIndex + 1) * 1000 sectors and (portIndex + 1) * 1000 ports, the sizes of
// the database file's format. Indices out of range are taken as 0.
void CreateNewDatabase(SectorStore& store, int sectorIndex, int portIndex);

}  // namespace nvq
