#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "universe/sector_store.h"

namespace nvq {

// The port record of sector n: the existing one, else a new one at PortCount + 1. 0 when the
// sector has none and the port table is full.
std::uint16_t FindOrAddPort(SectorStore& store, long n);

// FindOrAddPort for a list of port lines. After a port has been added the store rebuilds its
// index of the sectors' ports at the next look-up; this keeps a copy of that index up to date
// instead. It holds while the port records change only as the list stores them: each one found
// keeps its sector, and each one added gets the sector it was added for.
class PortFinder {
 public:
  explicit PortFinder(SectorStore& store);
  // n in 1..SectorCount.
  std::uint16_t FindOrAddPort(long n) {
    std::uint16_t& k = ports_[static_cast<std::size_t>(n)];
    if (k == 0) k = store_.AddPort();
    return k;
  }

 private:
  SectorStore& store_;
  std::vector<std::uint16_t> ports_;  // PortOfSector by sector
};

// Sector n has a port with trade figures and has been seen first-hand.
void MarkPortSector(SectorStore& store, long n);

}  // namespace nvq
