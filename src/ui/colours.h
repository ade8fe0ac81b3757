#pragma once

#include <cstdint>

namespace nvq::ui {

// The sixteen colours of the PC text screen, in its order.
enum class Colour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// A screen attribute as the PC text screen stores it: foreground in the low four bits,
// background in bits 4..6. Bit 7 (blink) is ignored when drawing.
using Attr = std::uint8_t;

constexpr Attr MakeAttr(Colour foreground, Colour background) {
  return static_cast<Attr>(static_cast<int>(foreground) |
                           ((static_cast<int>(background) & 7) << 4));
}
constexpr Colour ForegroundOf(Attr attr) {
  return static_cast<Colour>(attr & 0x0F);
}
constexpr Colour BackgroundOf(Attr attr) {
  return static_cast<Colour>((attr >> 4) & 0x07);
}

}  // namespace nvq::ui
