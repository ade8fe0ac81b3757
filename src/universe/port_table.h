#pragma once

#include <cstdint>
#include <vector>

#include "universe/records.h"

namespace nvq {

// The port records 1..kMaxPortCapacity with an index from sector to port. MaxPorts is the
// current universe's capacity and PortCount the number of ports in use; numbers outside
// 1..MaxPorts reach nothing.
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
    if (slot.Sector != sector) indexValid_ = false;
  }
  // Blanks the records k..kMaxPortCapacity.
  void BlankFrom(long k);

  // Lowest port number in 1..PortCount whose Sector is n; 0 when there is none.
  std::uint16_t PortOfSector(long n);

 private:
  void RebuildIndex();

  std::uint16_t maxPorts_ = kMaxPortCapacity;
  std::uint16_t portCount_ = 0;
  std::vector<PortRecord> ports_;  // index 0 is port 1

  // Sector -> lowest port number, valid while indexValid_ and PortCount is unchanged.
  std::vector<std::uint16_t> portOfSector_;
  bool indexValid_ = false;
  std::uint16_t indexedPortCount_ = 0;
};

}  // namespace nvq
