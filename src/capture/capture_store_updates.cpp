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

const std::array<std::uint8_t, 8> detail::kClassesByTrades = [] {
  std::array<std::uint8_t, 8> classes;
  classes.fill(kBlankPortClass);
  for (int c = 1; c <= 8; ++c) {
    const std::string letters = PortClassText(c);
    classes[(letters[0] == 'B' ? 4 : 0) + (letters[1] == 'B' ? 2 : 0) +
            (letters[2] == 'B' ? 1 : 0)] = static_cast<std::uint8_t>(c);
  }
  return classes;
}();

}  // namespace nvq
