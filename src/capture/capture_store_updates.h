#pragma once

#include <cstdint>

#include "universe/sector_store.h"

namespace nvq {

// The port record of sector n: the existing one, else a new one at PortCount + 1. 0 when the
// sector has none and the port table is full.
std::uint16_t FindOrAddPort(SectorStore& store, long n);

// Sector n has a port with trade figures and has been seen first-hand.
void MarkPortSector(SectorStore& store, long n);

}  // namespace nvq
