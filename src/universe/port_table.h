#pragma once

#include <cstdint>
#include <vector>

#include "universe/records.h"

namespace nvq {

// The port records 1..MaxPorts with an index from sector to port. MaxPorts is the current
// universe's capacity (at most kMaxPortCapacity) and PortCount the number of ports in use;
// numbers outside 1..MaxPorts reach nothing. The records kept grow with the largest capacity set
// so far, so that a small universe costs what it did before larger ones were possible.
class PortTable {
 public:
  PortTable();

  std::uint16_t MaxPorts() const { return maxPorts_; }
  std::uint16_t PortCount() const { return portCount_; }
  // 1..kMaxPortCapacity; PortCount is cut to the new maximum. False, changing nothing, otherwise.
  [[nodiscard]] bool SetMaxPorts(long n);
  // 0..MaxPorts; false, changing nothing, otherwise.
  [[nodiscard]] bool SetPortCount(long n);
  // The next port number for a new port: PortCount + 1, or 0 when the table is full.
  std::uint16_t AddPort();
  bool Valid(long k) const { return k >= 1 && k <= maxPorts_; }

  // A blank record when k reaches nothing.
  void Read(long k, PortRecord& rec) const;
  // False, storing nothing, when k reaches nothing.
  bool Write(long k, const PortRecord& rec);
  // Changes port k's record in place; a number outside 1..MaxPorts changes nothing.
  template <typename Edit>
  void Change(long k, Edit&& change) {
    if (!Valid(k)) return;
    PortRecord& slot = ports_[static_cast<std::size_t>(k - 1)];
    const std::uint16_t sector = slot.Sector;
    change(slot);
    if (slot.Sector != sector) Moved(static_cast<std::uint16_t>(k), sector);
  }
  // Blanks the records k.. up to the largest capacity set so far.
  void BlankFrom(long k);

  // Lowest port number in 1..PortCount whose Sector is n; 0 when there is none.
  std::uint16_t PortOfSector(long n);

 private:
  void RebuildIndex();
  // Port k, within PortCount, now holds its sector: the index learns it.
  void IndexPort(std::uint16_t k);
  // Port k's sector was oldSector: the index follows, or is built again when k was the lowest
  // port of oldSector.
  void Moved(std::uint16_t k, std::uint16_t oldSector);

  std::uint16_t maxPorts_ = kLargestDtbPortCapacity;
  std::uint16_t portCount_ = 0;
  std::vector<PortRecord> ports_;  // index 0 is port 1; at least maxPorts_ of them

  // Sector -> lowest port number in 1..PortCount, while indexValid_; as long as the highest
  // sector of a port needs. Adding a port and writing one keep it up to date, so that evaluating
  // a list of new ports does not build it again for each one.
  std::vector<std::uint16_t> portOfSector_;
  bool indexValid_ = false;
};

}  // namespace nvq
