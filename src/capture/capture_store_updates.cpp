#include "capture/capture_store_updates.h"

namespace nvq {

std::uint16_t FindOrAddPort(SectorStore& store, long n) {
  const std::uint16_t k = store.PortOfSector(n);
  if (k != 0) return k;
  if (store.PortCount >= store.MaxPorts) return 0;
  return ++store.PortCount;
}

void MarkPortSector(SectorStore& store, long n) {
  store.GetSector(n);
  store.CurSector.HasPort = 1;
  store.CurSector.Explored = 1;
  store.PutSector(n);
}

}  // namespace nvq
