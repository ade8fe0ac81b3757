#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "gfx/surface.h"

namespace nvq::test {

// Rows of palette colours as hexadecimal digits, "0".."f", for readable comparisons.
inline std::vector<std::string> ColourRows(const Surface& surface, int left, int top, int width,
                                           int height) {
  std::vector<std::string> rows;
  for (int y = top; y < top + height; ++y) {
    std::string row;
    for (int x = left; x < left + width; ++x) row += "0123456789abcdef"[surface.ColourAt(x, y)];
    rows.push_back(row);
  }
  return rows;
}

inline int CountColour(const Surface& surface, std::uint8_t colour) {
  const PixelView pixels = surface.Pixels();
  int count = 0;
  for (int y = 0; y < pixels.Height(); ++y) {
    for (int x = 0; x < pixels.Width(); ++x) {
      if (PaletteIndexOf(pixels.RgbAt(x, y)) == colour) ++count;
    }
  }
  return count;
}

// Width and height from the IHDR chunk of PNG bytes; 0, 0 when it is not a PNG.
struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
inline PngSize PngSizeOf(const std::string& bytes) {
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {};
  }
  auto word = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
  };
  return {word(16), word(20)};
}

}  // namespace nvq::test
