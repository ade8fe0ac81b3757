#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace nvq {

// Products, numbered as they index PortRecord::Amount and Percent (from 1).
inline constexpr int kFuelOre = 1;
inline constexpr int kOrganics = 2;
inline constexpr int kEquipment = 3;

struct ClassPair {
  std::uint8_t classA;
  std::uint8_t classB;
};

// Two products traded crosswise: one port buys P and sells Q, its neighbour sells P and buys Q.
struct Pairing {
  std::string_view text;
  int productP;
  int productQ;
  // Every pair of classes whose letters for P and Q are crosswise, in the order searched.
  std::array<ClassPair, 4> classPairs;
};

inline constexpr int kPairingCount = 3;

// Indexed by the pairing's number, the value of the radio buttons.
inline constexpr std::array<Pairing, kPairingCount> kPairings = {{
    {"Organics <-> Equipment", kOrganics, kEquipment, {{{1, 2}, {1, 4}, {2, 5}, {4, 5}}}},
    {"Fuel Ore <-> Equipment", kFuelOre, kEquipment, {{{1, 3}, {1, 4}, {4, 6}, {3, 6}}}},
    {"Fuel Ore <-> Organics", kFuelOre, kOrganics, {{{2, 3}, {2, 5}, {3, 6}, {5, 6}}}},
}};

inline bool ValidPairing(int pairing) {
  return pairing >= 0 && pairing < kPairingCount;
}

// The pairing of the number; numbers out of range are taken as 0.
inline const Pairing& PairingOf(int pairing) {
  return kPairings[static_cast<std::size_t>(ValidPairing(pairing) ? pairing : 0)];
}

inline std::string_view PairingText(int pairing) {
  return PairingOf(pairing).text;
}

}  // namespace nvq
