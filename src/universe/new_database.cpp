#include "universe/new_database.h"

namespace nvq {

void CreateNewDatabase(SectorStore& store, int sectorIndex, int portIndex) {
  if (sectorIndex < 0 || sectorIndex > 4) sectorIndex = 0;
  if (portIndex < 0 || portIndex > 1) portIndex = 0;
  store.Areas.clear();
  // Both indices are in range here, so the counts are always taken.
  static_cast<void>(store.SetSectorCount((sectorIndex + 1) * 1000));
  static_cast<void>(store.SetMaxPorts((portIndex + 1) * 1000));
  static_cast<void>(store.SetPortCount(0));
  // The working buffers are shared; write the blanks through them as the store's callers do,
  // then leave them as blank records.
  store.CurSector = SectorRecord{};
  for (long n = 1; n <= store.SectorCount(); ++n) store.PutSector(n);
  store.BlankPortsFrom(1);
  store.CurPort = BlankPortRecord();
  store.CenteredResume = 2;
  store.DatabaseFile.clear();
  store.DatabaseStamp.reset();
  store.SavedContent.reset();
}

}  // namespace nvq
