#pragma once

#include <bit>
#include <cstdint>

#include "universe/short_string.h"

namespace nvq {

static_assert(std::endian::native == std::endian::little,
              "records are stored as they stand in memory, which must be little-endian");

inline constexpr int kWarpSlots = 6;
inline constexpr int kAreaMembers = 25;
inline constexpr int kAreaNameLength = 30;
inline constexpr int kMaxAreas = 75;
inline constexpr int kSectorsPerBlock = 1000;
inline constexpr int kMaxSectorCount = 5000;
inline constexpr int kMaxPortCapacity = 2000;
inline constexpr std::uint8_t kBlankPortClass = 11;

#pragma pack(push, 1)

// One sector. Warps are filled from slot 0 upward; the first 0 ends the list.
struct SectorRecord {
  std::uint8_t HasPort = 0;   // 1: a port with trade figures is recorded
  std::uint8_t Explored = 0;  // 1: seen first-hand
  std::uint16_t Warps[kWarpSlots] = {};
};

// One port. Amount is positive when the port sells the product and negative when it buys it;
// the products are Fuel Ore, Organics, Equipment in this order. The amounts are unaligned.
struct PortRecord {
  std::uint16_t Sector = 0;
  std::uint8_t Class = kBlankPortClass;  // 1..8, see PortClassText; 11 marks a blank record
  std::int16_t Amount[3] = {};
  std::uint8_t Percent[3] = {};
};

struct AreaRecord {
  ShortString<kAreaNameLength> Name;
  std::uint16_t Sectors[kAreaMembers] = {};  // 0 = empty slot
};

// The four words that open a database file.
struct UniverseHeader {
  std::uint16_t SectorCount = 5000;
  std::uint16_t MaxPorts = 2000;
  std::uint16_t CenteredResume = 2;
  std::uint16_t DeadEndResume = 2;
};

#pragma pack(pop)

static_assert(sizeof(SectorRecord) == 14);
static_assert(sizeof(PortRecord) == 12);
static_assert(sizeof(AreaRecord) == 81);
static_assert(sizeof(UniverseHeader) == 8);

inline PortRecord BlankPortRecord() {
  return PortRecord{};
}

// A set of port classes: bit k-1 stands for class k.
using ClassMask = std::uint8_t;

}  // namespace nvq
