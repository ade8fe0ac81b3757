#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "universe/short_string.h"

namespace nvq {

static_assert(std::endian::native == std::endian::little,
              "records are stored as they stand in memory, which must be little-endian");

inline constexpr int kWarpSlots = 6;
inline constexpr int kAreaMembers = 25;
inline constexpr int kAreaNameLength = 30;
inline constexpr int kMaxAreas = 75;
inline constexpr int kSectorsPerBlock = 1000;
// Sector numbers are 16-bit words in the records; the largest universe stops where a signed
// word does, so that every number read from text (TextToInt) or typed can name every sector.
inline constexpr int kMaxSectorCount = 32767;
inline constexpr int kMaxPortCapacity = 30000;
// The largest universe a database file of the fixed format holds (see FitsDtb).
inline constexpr int kLargestDtbSectorCount = 5000;
inline constexpr int kLargestDtbPortCapacity = 2000;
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

// The arrays of the packed records may lie at odd addresses, where no reference to them or to
// their elements may be bound (a range-for over them binds one). Loops go over these copies;
// changes are made element by element through the record.
inline std::array<std::uint16_t, kWarpSlots> CopyOfWarps(const SectorRecord& rec) {
  std::array<std::uint16_t, kWarpSlots> warps;
  for (std::size_t i = 0; i < warps.size(); ++i) warps[i] = rec.Warps[i];
  return warps;
}
inline std::array<std::uint16_t, kAreaMembers> CopyOfMembers(const AreaRecord& area) {
  std::array<std::uint16_t, kAreaMembers> members;
  for (std::size_t i = 0; i < members.size(); ++i) members[i] = area.Sectors[i];
  return members;
}

// The port classes 1..8 by what the port does with Fuel Ore, Organics and Equipment: "B" where
// it buys the product, "S" where it sells it. Every class text and every class computed from
// trades comes from this table.
inline constexpr std::array<std::string_view, 8> kPortClassTexts = {"BBS", "BSB", "SBB", "SSB",
                                                                    "SBS", "BSS", "SSS", "BBB"};

// The class by the products bought: Fuel Ore 4, Organics 2, Equipment 1.
inline constexpr std::array<std::uint8_t, 8> kPortClassesByTrades = [] {
  std::array<std::uint8_t, 8> classes{};
  for (std::size_t c = 0; c < kPortClassTexts.size(); ++c) {
    const std::string_view letters = kPortClassTexts[c];
    classes[(letters[0] == 'B' ? 4u : 0u) + (letters[1] == 'B' ? 2u : 0u) +
            (letters[2] == 'B' ? 1u : 0u)] = static_cast<std::uint8_t>(c + 1);
  }
  return classes;
}();

inline PortRecord BlankPortRecord() {
  return PortRecord{};
}

// The class of a port's trades: "B" for each product bought (a negative amount), else "S".
inline std::uint8_t ClassFromTrades(const PortRecord& port) {
  const std::int16_t fuel = port.Amount[0];
  const std::int16_t organics = port.Amount[1];
  const std::int16_t equipment = port.Amount[2];
  return kPortClassesByTrades[(fuel < 0 ? 4u : 0u) + (organics < 0 ? 2u : 0u) +
                              (equipment < 0 ? 1u : 0u)];
}

// A set of port classes: bit k-1 stands for class k.
using ClassMask = std::uint8_t;

}  // namespace nvq
