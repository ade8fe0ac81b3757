/*
 * Stores port records by number and finds the port of a sector through an index built at the first
 * lookup. Changes to records or counts either update that index in place or mark it stale, and the
 * next lookup then rebuilds it.
 */
#include "universe/port_table.h"

#include <algorithm>

namespace nvq {

PortTable::PortTable() : ports_(kLargestDtbPortCapacity) {}

bool PortTable::SetMaxPorts(long n) {
  if (n < 1 || n > kMaxPortCapacity) return false;
  // The vector never shrinks: records above a lowered capacity stay stored and reappear when it is
  // raised, unless BlankFrom cleared them.
  if (static_cast<std::size_t>(n) > ports_.size()) ports_.resize(static_cast<std::size_t>(n));
  maxPorts_ = static_cast<std::uint16_t>(n);
  portCount_ = std::min(portCount_, maxPorts_);
  indexValid_ = false;
  return true;
}

bool PortTable::SetPortCount(long n) {
  if (n < 0 || n > maxPorts_) return false;
  if (n != portCount_) indexValid_ = false;
  portCount_ = static_cast<std::uint16_t>(n);
  return true;
}

std::uint16_t PortTable::AddPort() {
  if (portCount_ >= maxPorts_) return 0;
  ++portCount_;
  // The slot may have been written before the port counted, so its sector enters the index now.
  if (indexValid_) IndexPort(portCount_);
  return portCount_;
}

void PortTable::IndexPort(std::uint16_t k) {
  const std::uint16_t sector = ports_[k - 1].Sector;
  if (sector == 0 || sector > kMaxSectorCount) return;
  if (sector >= portOfSector_.size()) portOfSector_.resize(static_cast<std::size_t>(sector) + 1, 0);
  std::uint16_t& lowest = portOfSector_[sector];
  if (lowest == 0 || k < lowest) lowest = k;
}

void PortTable::Moved(std::uint16_t k, std::uint16_t oldSector) {
  if (!indexValid_ || k > portCount_) return;
  // The index knows just the lowest port: if ports 3 and 7 share sector 50 and 3 leaves, finding 7
  // takes a rebuild.
  if (oldSector < portOfSector_.size() && portOfSector_[oldSector] == k) {
    indexValid_ = false;
    return;
  }
  IndexPort(k);
}

void PortTable::Read(long k, PortRecord& rec) const {
  if (!Valid(k)) {
    rec = BlankPortRecord();
    return;
  }
  rec = ports_[static_cast<std::size_t>(k - 1)];
}

bool PortTable::Write(long k, const PortRecord& rec) {
  if (!Valid(k)) return false;
  PortRecord& slot = ports_[static_cast<std::size_t>(k - 1)];
  const std::uint16_t oldSector = slot.Sector;
  slot = rec;
  if (rec.Sector != oldSector) Moved(static_cast<std::uint16_t>(k), oldSector);
  return true;
}

void PortTable::BlankFrom(long k) {
  for (std::size_t i = static_cast<std::size_t>(std::max(1L, k)); i <= ports_.size(); ++i) {
    ports_[i - 1] = BlankPortRecord();
  }
  indexValid_ = false;
}

void PortTable::RebuildIndex() {
  const std::uint16_t count = std::min<std::uint16_t>(portCount_, maxPorts_);
  std::uint16_t highest = 0;
  for (std::uint16_t k = 1; k <= count; ++k) {
    const std::uint16_t sector = ports_[k - 1].Sector;
    if (sector <= kMaxSectorCount) highest = std::max(highest, sector);
  }
  portOfSector_.assign(static_cast<std::size_t>(highest) + 1, 0);
  // Runs downward so that the lowest port is written last and wins: for ports 3 and 7 in one
  // sector, 3 replaces 7.
  for (std::uint16_t k = count; k >= 1; --k) {
    const std::uint16_t sector = ports_[k - 1].Sector;
    if (sector >= 1 && sector <= kMaxSectorCount) portOfSector_[sector] = k;
  }
  indexValid_ = true;
}

std::uint16_t PortTable::PortOfSector(long n) {
  if (n < 1 || n > kMaxSectorCount) return 0;
  if (!indexValid_) RebuildIndex();
  const auto i = static_cast<std::size_t>(n);
  // The index ends at the highest sector it needed, so a sector beyond it has no port.
  return i < portOfSector_.size() ? portOfSector_[i] : 0;
}

}  // namespace nvq
