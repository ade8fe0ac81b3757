/*
 * Turns a pixel surface into coloured text characters. Each 8 x 16 block is reduced to a bit mask
 * of the dots or halves that hold ink, and the mask selects the character. A table worked out at
 * compile time gives each pixel's bit, so one conversion loop serves both braille and blocks.
 * Colours are counted in the same pass to choose the foreground.
 */
#include "gfx/terminal_cells.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "gfx/surface.h"

namespace nvq {
namespace {

constexpr char32_t kBrailleBlank = 0x2800;
constexpr char32_t kUpperHalfBlock = 0x2580;
constexpr char32_t kLowerHalfBlock = 0x2584;
constexpr char32_t kFullBlock = 0x2588;
// Two columns and four rows of 4-pixel squares fill the 8 x 16 cell exactly, one per braille dot.
constexpr int kDotPixels = 4;
constexpr int kHalfPixels = 8;

// Braille dots 1, 2, 3, 7 run down the left column and 4, 5, 6, 8 down the right one; dot n is
// bit n - 1 of the offset from U+2800.
constexpr std::array<std::array<std::uint8_t, 4>, 2> kBrailleBit = {{
    {0x01, 0x02, 0x04, 0x40},
    {0x08, 0x10, 0x20, 0x80},
}};

// Per pixel of a cell, the bit its ink sets in the cell's mask.
using InkBits = std::array<std::array<std::uint8_t, kCellPixelWidth>, kCellPixelHeight>;

// Pixel (5, 9), for example, falls in dot column 1 and dot row 2 and gets 0x20 for braille; for
// blocks it lies in the lower half and gets 2.
constexpr InkBits MakeInkBits(CellGlyphs glyphs) {
  InkBits bits{};
  for (int y = 0; y < kCellPixelHeight; ++y) {
    for (int x = 0; x < kCellPixelWidth; ++x) {
      bits[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
          glyphs == CellGlyphs::kBraille ? kBrailleBit[static_cast<std::size_t>(x / kDotPixels)]
                                                      [static_cast<std::size_t>(y / kDotPixels)]
                                         : static_cast<std::uint8_t>(y < kHalfPixels ? 1 : 2);
    }
  }
  return bits;
}

constexpr InkBits kBrailleInk = MakeInkBits(CellGlyphs::kBraille);
constexpr InkBits kBlockInk = MakeInkBits(CellGlyphs::kBlocks);

// For braille the mask is itself the offset into the Unicode range: 0x21 becomes U+2821. For
// blocks 1 is the upper half, 2 the lower and 3 both. An empty mask becomes an ordinary space
// rather than the blank braille character.
char32_t GlyphOf(CellGlyphs glyphs, std::uint8_t mask) {
  if (mask == 0) return U' ';
  if (glyphs == CellGlyphs::kBraille) return kBrailleBlank + mask;
  if (mask == 1) return kUpperHalfBlock;
  if (mask == 2) return kLowerHalfBlock;
  return kFullBlock;
}

// Expects background in 0..15, since it is compared with palette numbers.
TerminalCell ConvertCell(const PixelView& pixels, int left, int top, const InkBits& ink,
                         CellGlyphs glyphs, std::uint8_t background) {
  std::array<int, kPaletteSize> counts{};
  std::uint8_t mask = 0;
  // Neighbouring pixels often share a colour, so the last lookup is remembered and PaletteIndexOf
  // runs only when the value changes.
  std::uint32_t lastRgb = PaletteRgb(background);
  std::uint8_t lastColour = background;
  for (int y = 0; y < kCellPixelHeight; ++y) {
    for (int x = 0; x < kCellPixelWidth; ++x) {
      if (!pixels.Contains(left + x, top + y)) continue;
      const std::uint32_t rgb = pixels.RgbAt(left + x, top + y);
      if (rgb != lastRgb) {
        lastRgb = rgb;
        lastColour = PaletteIndexOf(rgb);
      }
      // Background pixels are not counted; otherwise they could win the vote for the foreground of
      // a thinly inked cell.
      if (lastColour == background) continue;
      ++counts[lastColour];
      mask |= ink[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
  }
  TerminalCell cell{GlyphOf(glyphs, mask), background, background};
  if (mask != 0) {
    // max_element returns the first of equal maxima, which is what gives the lower colour number
    // on a tie.
    const auto most = std::max_element(counts.begin(), counts.end());
    cell.Foreground = static_cast<std::uint8_t>(most - counts.begin());
  }
  return cell;
}

}  // namespace

CellGlyphs CellGlyphsForCodeset(std::string_view codeset) {
  std::string name;
  // Dropping case, hyphens and underscores makes spellings such as "UTF-8", "utf8" and "UTF_8"
  // equal.
  for (char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name == "utf8" ? CellGlyphs::kBraille : CellGlyphs::kBlocks;
}

TerminalCellGrid CellsFromPixels(const Surface& surface, int left, int top, int columns, int rows,
                                 CellGlyphs glyphs, std::uint8_t background) {
  TerminalCellGrid grid;
  // Negative sizes become 0, giving an empty grid instead of a huge resize.
  grid.Columns = std::max(0, columns);
  grid.Rows = std::max(0, rows);
  grid.Cells.resize(static_cast<std::size_t>(grid.Columns) * static_cast<std::size_t>(grid.Rows));
  background &= 0x0F;
  // One view serves all cells, so the surface is flushed once and not for every pixel.
  const PixelView pixels = surface.Pixels();
  const InkBits& ink = glyphs == CellGlyphs::kBraille ? kBrailleInk : kBlockInk;
  for (int row = 0; row < grid.Rows; ++row) {
    for (int column = 0; column < grid.Columns; ++column) {
      grid.At(column, row) = ConvertCell(pixels, left + column * kCellPixelWidth,
                                         top + row * kCellPixelHeight, ink, glyphs, background);
    }
  }
  return grid;
}

}  // namespace nvq
