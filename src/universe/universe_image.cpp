/*
 * Compares universe records and copies a live store into a plain image. Equality is decided on raw
 * bytes, so the copy has to bring records into one fixed form before they are compared.
 */
#include "universe/universe_image.h"

#include <cstring>

#include "universe/sector_store.h"

namespace nvq {
namespace {
// Every byte of T counts, including unused cells and any padding, so T must be a plain record
// without pointers to its content.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T, typename Same>
bool SameList(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) return false;
  }
  return true;
}
}  // namespace

bool SameSector(const SectorRecord& a, const SectorRecord& b) {
  return SameBytes(a, b);
}
bool SamePort(const PortRecord& a, const PortRecord& b) {
  return SameBytes(a, b);
}
bool SameArea(const AreaRecord& a, const AreaRecord& b) {
  return SameBytes(a, b);
}

bool SameUniverse(const UniverseImage& a, const UniverseImage& b) {
  return SameBytes(a.header, b.header) && SameList(a.sectors, b.sectors, SameSector) &&
         SameList(a.ports, b.ports, SamePort) && SameList(a.areas, b.areas, SameArea);
}

UniverseImage TakeImage(SectorStore& store) {
  UniverseImage image;
  image.header = store.Header();
  image.sectors.resize(store.SectorCount());
  // The store numbers sectors and ports from 1, the vectors from 0.
  for (std::size_t i = 0; i < image.sectors.size(); ++i) {
    store.ReadSectorInto(image.sectors[i], static_cast<long>(i + 1));
  }
  image.ports.resize(store.PortCount());
  for (std::size_t i = 0; i < image.ports.size(); ++i) {
    store.ReadPortInto(image.ports[i], static_cast<long>(i + 1));
  }
  for (const AreaRecord& area : store.Areas) {
    AreaRecord clean = area;
    // Setting the name anew clears the cells after it; leftovers there would make SameArea tell
    // equal names apart.
    clean.Name.Set(area.Name.View());
    image.areas.push_back(clean);
  }
  return image;
}

}  // namespace nvq
