/*
 * Checks how a region of pixels becomes terminal characters, one for each cell of 8 by 16 pixels,
 * drawn with either braille dots or half blocks. Pixels that differ from the background count as
 * ink: where they lie picks the character, and the colour with the most of them picks the
 * foreground. CellsSurface paints the test pixels, and a table of cases runs each picture through
 * both character sets. A last test covers the choice of set from the name of the terminal's
 * character encoding.
 */
#include "gfx/terminal_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/graphics.h"
#include "gfx/palette.h"
#include "gfx/surface.h"

namespace nvq {
namespace {

struct Dot {
  int x;
  int y;
  std::uint8_t colour;
};

// A surface of two by two cells in the map's light grey with some pixels set.
Surface CellsSurface(const std::vector<Dot>& dots) {
  // Sixteen by 32 pixels, since a cell is 8 wide and 16 high.
  Surface surface(16, 32);
  Graphics gfx(surface);
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kLightGrey);
  gfx.Bar(0, 0, 15, 31);
  // Painted in order, so a later dot replaces an earlier one at the same place.
  for (const Dot& dot : dots) {
    gfx.SetFillStyle(FillStyle::SolidFill, dot.colour);
    gfx.Bar(dot.x, dot.y, dot.x, dot.y);
  }
  return surface;
}

// All 128 pixels of the top left cell.
std::vector<Dot> WholeCell(std::uint8_t colour) {
  std::vector<Dot> dots;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) dots.push_back({x, y, colour});
  }
  return dots;
}

// The values expected for the top left cell; both character sets must agree on the foreground.
struct CellCase {
  const char* name;
  std::vector<Dot> dots;
  char32_t braille;
  char32_t blocks;
  std::uint8_t foreground;
};

TEST(TerminalCells, PixelsBecomeDotsInTheDominantColour) {
  // A braille dot covers 4 by 4 pixels, two across and four down. Dots 1 to 8 add 0x01, 0x02,
  // 0x04, 0x08, 0x10, 0x20, 0x40 and 0x80 to 0x2800. Pixel (3, 9) is in the left column, third
  // row, which is dot 3 and gives 0x2804. As blocks, rows 0 to 7 give the upper half 0x2580, rows
  // 8 to 15 the lower half 0x2584, and both together 0x2588. A cell has one foreground, so three
  // blue pixels outvote two red ones, yet every inked dot is still shown.
  const std::vector<CellCase> cases = {
      {"nothing", {}, U' ', U' ', colour::kLightGrey},
      {"top left: dot 1", {{0, 0, colour::kBlue}}, 0x2801, 0x2580, colour::kBlue},
      {"left, third row: dot 3", {{3, 9, colour::kBlue}}, 0x2804, 0x2584, colour::kBlue},
      {"left, bottom: dot 7", {{3, 12, colour::kBlue}}, 0x2840, 0x2584, colour::kBlue},
      {"right, second row: dot 5", {{5, 5, colour::kRed}}, 0x2810, 0x2580, colour::kRed},
      {"bottom right: dot 8", {{7, 15, colour::kRed}}, 0x2880, 0x2584, colour::kRed},
      {"dots 1 and 8",
       {{1, 1, colour::kBlue}, {6, 14, colour::kBlue}},
       0x2881,
       0x2588,
       colour::kBlue},
      {"every dot", WholeCell(colour::kDarkGrey), 0x28FF, 0x2588, colour::kDarkGrey},
      {"the most pixels win",
       {{0, 0, colour::kRed},
        {1, 0, colour::kRed},
        {0, 1, colour::kBlue},
        {1, 1, colour::kBlue},
        {2, 1, colour::kBlue}},
       0x2801,
       0x2580,
       colour::kBlue},
      {"a tie goes to the lower number",
       {{0, 0, colour::kRed}, {1, 0, colour::kBlue}},
       0x2801,
       0x2580,
       colour::kBlue},
      {"black is ink too", {{4, 0, colour::kBlack}}, 0x2808, 0x2580, colour::kBlack},
  };
  for (const CellCase& c : cases) {
    const Surface surface = CellsSurface(c.dots);
    const TerminalCellGrid braille = CellsFromPixels(surface, 0, 0, 2, 2, CellGlyphs::kBraille);
    const TerminalCellGrid blocks = CellsFromPixels(surface, 0, 0, 2, 2, CellGlyphs::kBlocks);
    ASSERT_EQ(braille.Cells.size(), 4u);
    EXPECT_EQ(braille.At(0, 0).CodePoint, c.braille) << c.name;
    EXPECT_EQ(blocks.At(0, 0).CodePoint, c.blocks) << c.name;
    EXPECT_EQ(braille.At(0, 0).Foreground, c.foreground) << c.name;
    EXPECT_EQ(blocks.At(0, 0).Foreground, c.foreground) << c.name;
    EXPECT_EQ(braille.At(0, 0).Background, colour::kLightGrey) << c.name;
    // The ink lies in the top left cell alone, so its three neighbours must stay blank.
    for (auto [column, row] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 1}}) {
      EXPECT_EQ(braille.At(column, row).CodePoint, U' ') << c.name;
      EXPECT_EQ(braille.At(column, row).Background, colour::kLightGrey) << c.name;
    }
  }
}

TEST(TerminalCells, GridStartsAtAnyPixelAndStopsAtTheSurface) {
  const Surface surface = CellsSurface({{8, 16, colour::kGreen}, {15, 31, colour::kCyan}});
  // Starting at (8, 16), the first cell covers the bottom right quarter of the surface. Its corner
  // pixels are dots 1 and 8, which combine to 0x2881. The grid keeps the requested three by two
  // cells although the surface ends after the first.
  const TerminalCellGrid grid = CellsFromPixels(surface, 8, 16, 3, 2, CellGlyphs::kBraille);
  ASSERT_EQ(grid.Columns, 3);
  ASSERT_EQ(grid.Rows, 2);
  EXPECT_EQ(grid.At(0, 0).CodePoint, 0x2801 | 0x2880);
  EXPECT_EQ(grid.At(1, 0).CodePoint, U' ');  // beyond the surface: background
  EXPECT_EQ(grid.At(2, 1).CodePoint, U' ');

  // Another background: light grey then counts as ink.
  const TerminalCellGrid onBlack =
      CellsFromPixels(surface, 0, 0, 1, 1, CellGlyphs::kBraille, colour::kBlack);
  // No dot was painted in this cell, but all its light grey pixels now differ from the background,
  // so every braille dot is set.
  EXPECT_EQ(onBlack.At(0, 0).CodePoint, 0x28FFu);
  EXPECT_EQ(onBlack.At(0, 0).Foreground, colour::kLightGrey);
  EXPECT_EQ(onBlack.At(0, 0).Background, colour::kBlack);
}

TEST(TerminalCells, BrailleOnlyForUtf8) {
  // Neither upper or lower case nor the hyphen matters.
  for (const char* name : {"UTF-8", "utf8", "utf-8"}) {
    EXPECT_EQ(CellGlyphsForCodeset(name), CellGlyphs::kBraille) << name;
  }
  // UTF-16 belongs here too: being a Unicode encoding is not enough to get braille.
  for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "", "UTF-16"}) {
    EXPECT_EQ(CellGlyphsForCodeset(name), CellGlyphs::kBlocks) << name;
  }
}

}  // namespace
}  // namespace nvq
