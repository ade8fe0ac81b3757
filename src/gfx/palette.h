#pragma once

#include <cstdint>

namespace nvq {

// The sixteen colours of the classic 16-colour screen, by number.
namespace colour {
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;
}  // namespace colour

inline constexpr int kPaletteSize = 16;

// 0xRRGGBB of a palette colour; only the low four bits of colour count.
std::uint32_t PaletteRgb(std::uint8_t colour);

// The palette colour of an 0xRRGGBB value (the top byte is ignored): exact for palette values,
// otherwise the nearest one.
std::uint8_t PaletteIndexOf(std::uint32_t rgb);

}  // namespace nvq
