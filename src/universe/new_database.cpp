#include "universe/new_database.h"

#include <string>

namespace nvq {

BasicResult CreateNewUniverse(SectorStore& store, long sectors, long ports) {
  if (sectors < 1 || sectors > kMaxSectorCount) {
    return Failure("a universe has 1.." + std::to_string(kMaxSectorCount) + " sectors, not " +
                   std::to_string(sectors));
  }
  if (ports < 1 || ports > kMaxPortCapacity) {
    return Failure("a universe has room for 1.." + std::to_string(kMaxPortCapacity) +
                   " ports, not " + std::to_string(ports));
  }
  // The one count that can still be refused, for its pages, goes first.
  if (!store.SetSectorCount(sectors)) {
    return Failure("not enough expanded memory for " + std::to_string(sectors) + " sectors");
  }
  store.Areas.clear();
  static_cast<void>(store.SetMaxPorts(ports));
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
  return BasicResult{};
}

void CreateNewDatabase(SectorStore& store, int sectorIndex, int portIndex) {
  if (sectorIndex < 0 || sectorIndex > 4) sectorIndex = 0;
  if (portIndex < 0 || portIndex > 1) portIndex = 0;
  // The file's sizes never need more pages than the store obtains at its start.
  static_cast<void>(CreateNewUniverse(store, (sectorIndex + 1) * 1000L, (portIndex + 1) * 1000L));
}

}  // namespace nvq
