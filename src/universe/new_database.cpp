#include "universe/new_database.h"

namespace nvq {

void CreateNewDatabase(SectorStore& store, int sectorIndex, int portIndex) {
  if (sectorIndex < 0 || sectorIndex > 4) sectorIndex = 0;
  if (portIndex < 0 || portIndex > 1) portIndex = 0;
  store.Areas.clear();
  store.SectorCount = static_cast<std::uint16_t>((sectorIndex + 1) * 1000);
  store.MaxPorts = static_cast<std::uint16_t>((portIndex + 1) * 1000);
  store.PortCount = 0;
  // The working buffers are shared; write the blanks through them as the store's callers do,
  // then leave them as blank records.
  store.CurSector = SectorRecord{};
  for (long n = 1; n <= store.SectorCount; ++n) store.PutSector(n);
  store.BlankPortsFrom(1);
  store.CurPort = BlankPortRecord();
  store.CenteredResume = 2;
  store.DatabaseFile.clear();
  store.DatabaseStamp.reset();
}

}  // namespace nvq
