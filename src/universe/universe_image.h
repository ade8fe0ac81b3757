#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "universe/records.h"

namespace nvq {

class SectorStore;

// Everything a database file holds, as plain records: the file formats read into and write
// from it, and it is what "saving only what changed" compares.
struct UniverseImage {
  UniverseHeader header;
  std::vector<SectorRecord> sectors;  // sector n at n - 1, SectorCount of them
  std::vector<PortRecord> ports;      // port k at k - 1, PortCount of them
  // When each port's trade figures were learned, in seconds since 1970 (UTC), beside ports;
  // 0 where it is not known. Empty when no time is known (a .dtb records none).
  std::vector<std::int64_t> learned;
  std::vector<AreaRecord> areas;  // names cleaned: the cells after the name are zeros

  std::int64_t LearnedAt(std::size_t portIndex) const {
    return portIndex < learned.size() ? learned[portIndex] : 0;
  }
};

bool SameSector(const SectorRecord& a, const SectorRecord& b);
bool SamePort(const PortRecord& a, const PortRecord& b);
bool SameArea(const AreaRecord& a, const AreaRecord& b);
// The same records and values; the learned times are not compared.
bool SameUniverse(const UniverseImage& a, const UniverseImage& b);

// The universe of the store as it stands (no learned times).
UniverseImage TakeImage(SectorStore& store);

// The database file the universe was last loaded from or saved to, as that file holds it:
// the base against which a save of the same file writes only what changed.
struct SavedDatabase {
  std::string path;
  UniverseImage image;
  std::int64_t generation = 0;  // the file's save counter when it was read or written
};

}  // namespace nvq
