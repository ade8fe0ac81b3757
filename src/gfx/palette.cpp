/*
 * Translates between palette numbers and 0xRRGGBB values. Number to colour is a plain table read.
 * Colour to number first tries a 64-entry table built at compile time from the same palette, and
 * falls back to a search over the sixteen colours when the value is not exactly one of them, so
 * every input gets an answer.
 */
#include "gfx/palette.h"

#include <array>

namespace nvq {
namespace {

constexpr std::array<std::uint32_t, kPaletteSize> kPaletteRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::uint8_t kNotInPalette = 0xFF;

// Every palette channel is 00, 55, AA or FF, so the top two bits of each channel tell the
// candidate apart: a 64-entry table answers exact values without a search.
constexpr int ChannelKey(std::uint32_t rgb) {
  // The shifts pick bits 23-22, 15-14 and 7-6. For 0xAA5500 they give 2, 1 and 0, so the key is 2
  // * 16 + 1 * 4 + 0 = 36.
  return static_cast<int>(((rgb >> 22) & 3) << 4 | ((rgb >> 14) & 3) << 2 | ((rgb >> 6) & 3));
}

constexpr std::array<std::uint8_t, 64> MakeExactTable() {
  std::array<std::uint8_t, 64> table{};
  for (auto& entry : table) entry = kNotInPalette;
  for (int c = 0; c < kPaletteSize; ++c) {
    table[static_cast<std::size_t>(ChannelKey(kPaletteRgb[static_cast<std::size_t>(c)]))] =
        static_cast<std::uint8_t>(c);
  }
  return table;
}

constexpr std::array<std::uint8_t, 64> kExactTable = MakeExactTable();

int Channel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

// Least squared distance over the three channels. 0x0000FE is 84 away from 0x0000AA in blue alone,
// 7056 squared, and beats 0x5555FF at 14451, so the result is 1.
std::uint8_t NearestPaletteIndex(std::uint32_t rgb) {
  std::uint8_t best = 0;
  long bestDistance = -1;
  for (int c = 0; c < kPaletteSize; ++c) {
    const std::uint32_t p = kPaletteRgb[static_cast<std::size_t>(c)];
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      const long d = Channel(rgb, shift) - Channel(p, shift);
      distance += d * d;
    }
    // The negative start value lets the first colour in; the strict comparison keeps the lower
    // number on a tie.
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::uint8_t>(c);
    }
  }
  return best;
}

}  // namespace

std::uint32_t PaletteRgb(std::uint8_t colour) {
  return kPaletteRgb[colour & 0x0F];
}

std::uint8_t PaletteIndexOf(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  const std::uint8_t candidate = kExactTable[static_cast<std::size_t>(ChannelKey(rgb))];
  // Different values can share a key: 0xAB5500 also gives 36, so the full value has to be compared
  // before the candidate counts as exact.
  if (candidate != kNotInPalette && kPaletteRgb[candidate] == rgb) return candidate;
  return NearestPaletteIndex(rgb);
}

}  // namespace nvq
