/*
 * Finds or adds the port record of a sector and flags sectors as having a port.
 */
#include "capture/capture_store_updates.h"

#include <array>
#include <string>

#include "universe/text_helpers.h"

namespace nvq {

std::uint16_t FindOrAddPort(SectorStore& store, long n) {
  const std::uint16_t k = store.PortOfSector(n);
  if (k != 0) return k;
  return store.AddPort();
}

// One entry more than there are sectors lets the sector number be the index; entry 0 stays unused.
PortFinder::PortFinder(SectorStore& store) : store_(store), ports_(store.SectorCount() + 1, 0) {
  for (long n = 1; n <= store.SectorCount(); ++n) {
    ports_[static_cast<std::size_t>(n)] = store.PortOfSector(n);
  }
}

void MarkPortSector(SectorStore& store, long n) {
  store.GetSector(n);
  store.CurSector.HasPort = 1;
  store.CurSector.Explored = 1;
  store.PutSector(n);
}

}  // namespace nvq
