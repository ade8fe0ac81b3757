#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/palette.h"

namespace nvq {

class Surface;

// One character cell of a text screen: a Unicode code point in a foreground colour on a
// background colour, both palette numbers 0..15.
struct TerminalCell {
  char32_t CodePoint = U' ';
  std::uint8_t Foreground = colour::kLightGrey;
  std::uint8_t Background = colour::kLightGrey;
};

// A rectangle of cells, row by row.
struct TerminalCellGrid {
  int Columns = 0;
  int Rows = 0;
  std::vector<TerminalCell> Cells;

  bool Contains(int column, int row) const {
    return column >= 0 && row >= 0 && column < Columns && row < Rows;
  }
  TerminalCell& At(int column, int row) {
    return Cells[static_cast<std::size_t>(row * Columns + column)];
  }
  const TerminalCell& At(int column, int row) const {
    return Cells[static_cast<std::size_t>(row * Columns + column)];
  }
};

// How pixels become characters: Unicode braille, 2 x 4 dots a cell, or for terminals without
// UTF-8 the half and full blocks U+2580, U+2584 and U+2588 (which code page 437 also has).
enum class CellGlyphs { kBraille, kBlocks };

// Braille for a UTF-8 codeset name as nl_langinfo(CODESET) gives it, blocks otherwise.
CellGlyphs CellGlyphsForCodeset(std::string_view codeset);

// A text cell of the classic screen in pixels.
inline constexpr int kCellPixelWidth = 8;
inline constexpr int kCellPixelHeight = 16;

// The cells showing columns x rows cells of surface, the first one's top-left pixel at
// (left, top); each cell covers 8 x 16 pixels. A pixel of any colour but background inks its
// dot (a 4 x 4 square for braille, an 8 x 8 half for blocks); the cell's foreground is the
// colour most of its inked pixels have (the lower number on a tie) and its background is
// background. A cell without ink is a blank. Pixels outside the surface count as background.
TerminalCellGrid CellsFromPixels(const Surface& surface, int left, int top, int columns, int rows,
                                 CellGlyphs glyphs, std::uint8_t background = colour::kLightGrey);

}  // namespace nvq
