/*
 * Checks how a drawn map becomes terminal cells, and how a pressed cell leads back to a node. The
 * fixture draws a small map for each of its tests, and MapAreaCells then combines the pixels in
 * screen_ with the nodes in map_, so both have to come from the same DrawMapArea call. The other
 * tests draw nothing: one puts labels on a bare grid, the other lays out nodes and turns screen
 * cells into map points.
 */
#include "map/map_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/surface.h"
#include "map/map_drawing.h"
#include "map/map_label.h"
#include "map/map_layout.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

// Code points outside ASCII become '?', so a dot or block cell where a label belongs shows as a
// readable mismatch.
std::string TextAt(const TerminalCellGrid& grid, int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const char32_t c = grid.At(column + i, row).CodePoint;
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return text;
}

// 0x2800 is the pattern without dots, so the lower bound is exclusive: true means that at least
// one dot is set.
bool IsBraille(char32_t c) {
  return c > 0x2800 && c <= 0x28FF;
}

// Centre 100 (port SSS) at (264, 168); the two-way neighbour 101 at (337, 167); the unexplored
// 102, reached one way, at (263, 95).
class MapAreaCellsTest : public ::testing::Test {
 protected:
  MapAreaCellsTest() : screen_(kScreenWidth, kScreenHeight), gfx_(screen_) {
    // The order of the warps decides the layout: 101 comes first and lies to the right of the
    // centre, 102 second and above it.
    u_.Link(100, 101);
    u_.Append(100, 102);
    u_.Port(100, 7);
    u_->CenterSector = 100;
    const ViewSettings& v = kMapViewport;
    // Must come before DrawMapArea, so that the map lands in its own part of the screen; node
    // positions count from this corner.
    gfx_.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
    DrawMapArea(u_.store(), gfx_, map_);
  }

  Universe u_;
  // gfx_ is constructed on screen_, so screen_ has to be declared before it.
  Surface screen_;
  Graphics gfx_;
  RegionalMap map_;
};

TEST_F(MapAreaCellsTest, LabelsSitOnTheirNodesOverTheDots) {
  const TerminalCellGrid grid = MapAreaCells(screen_, map_, u_.store(), CellGlyphs::kBraille);
  ASSERT_EQ(grid.Columns, 66);
  ASSERT_EQ(grid.Rows, 21);

  EXPECT_EQ(TextAt(grid, 32, 10, 3), "100");
  EXPECT_EQ(TextAt(grid, 32, 11, 3), "SSS");
  // Cells are 8 by 16 pixels: 337 / 8 gives column 42, the three digits start one column to its
  // left, and 167 / 16 gives row 10.
  EXPECT_EQ(TextAt(grid, 41, 10, 3), "101");
  EXPECT_EQ(TextAt(grid, 31, 5, 3), "102");
  EXPECT_EQ(grid.At(32, 10).Foreground, colour::kWhite);
  EXPECT_EQ(grid.At(32, 10).Background, colour::kDarkGrey);
  EXPECT_EQ(grid.At(33, 11).Foreground, colour::kLightGrey);
  EXPECT_EQ(grid.At(33, 11).Background, colour::kDarkGrey);
  EXPECT_EQ(grid.At(32, 5).Background, colour::kBlack) << "unexplored";

  // The edge of the centre's disc next to its label, and the link on to 101.
  EXPECT_TRUE(IsBraille(grid.At(31, 10).CodePoint));
  EXPECT_EQ(grid.At(31, 10).Foreground, colour::kDarkGrey);
  // Columns 36 to 39 cover x 288 to 319, between the rim of the centre at 276 and that of 101 at
  // 325, so only the link can colour them.
  for (int column = 36; column <= 39; ++column) {
    EXPECT_TRUE(IsBraille(grid.At(column, 10).CodePoint)) << column;
    EXPECT_EQ(grid.At(column, 10).Foreground, colour::kBlue) << column;
    EXPECT_EQ(grid.At(column, 10).Background, colour::kLightGrey) << column;
  }
  // Open map area.
  EXPECT_EQ(grid.At(0, 20).CodePoint, U' ');
  EXPECT_EQ(grid.At(0, 20).Background, colour::kLightGrey);
  EXPECT_EQ(grid.At(65, 0).CodePoint, U' ');

  const TerminalCellGrid blocks = MapAreaCells(screen_, map_, u_.store(), CellGlyphs::kBlocks);
  EXPECT_EQ(TextAt(blocks, 32, 10, 3), "100");
  // The link runs from y 168 to y 167 and the halves of row 10 meet at 168, so the upper half, the
  // lower half or the full block may appear.
  const char32_t link = blocks.At(37, 10).CodePoint;
  EXPECT_TRUE(link == 0x2580 || link == 0x2584 || link == 0x2588) << static_cast<long>(link);
}

// The number goes on the row of the node's centre; with a class the texts take the two rows
// nearest the centre. Texts are centred on the node's column and cut at the grid's edges.
TEST(MapLabels, RowsAndColumnsOfTheTexts) {
  struct Case {
    int x;
    int y;
    bool port;
    int numberColumn;
    int numberRow;
  };
  // With a class, the two rows meet at the row boundary nearest to y. 168 is as near to 160 as to
  // 176 and takes the lower one, giving rows 10 and 11; 167 is nearer to 160, giving rows 9 and
  // 10.
  for (const Case& c : std::vector<Case>{{264, 168, true, 32, 10},
                                         {264, 167, true, 32, 9},
                                         {264, 167, false, 32, 10},
                                         {263, 95, false, 31, 5},
                                         {12, 0, true, 0, -1},
                                         {4, 20, false, -1, 1}}) {
    TerminalCellGrid grid;
    grid.Columns = 66;
    grid.Rows = 21;
    grid.Cells.resize(66 * 21);
    const MapLabel label{"123", c.port ? "BSB" : "", c.x, c.y, colour::kDarkGrey};
    OverlayMapLabels(grid, {label});
    std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
    for (int i = 0; i < 3; ++i) {
      const int column = c.numberColumn + i;
      if (grid.Contains(column, c.numberRow)) {
        EXPECT_EQ(grid.At(column, c.numberRow).CodePoint, U'1' + static_cast<char32_t>(i)) << where;
      }
      if (c.port && grid.Contains(column, c.numberRow + 1)) {
        EXPECT_EQ(grid.At(column, c.numberRow + 1).CodePoint, U"BSB"[i]) << where;
      }
    }
    int written = 0;
    // Counting the written cells catches stray writes: Cells is one flat vector, so text running
    // over an edge could end up in another row. For x 4, y 20 the text starts at column -1 and
    // just two characters remain.
    for (const TerminalCell& cell : grid.Cells) written += cell.CodePoint != U' ' ? 1 : 0;
    int expected = 0;
    for (int i = 0; i < 3; ++i) {
      expected += grid.Contains(c.numberColumn + i, c.numberRow) ? 1 : 0;
      expected += c.port && grid.Contains(c.numberColumn + i, c.numberRow + 1) ? 1 : 0;
    }
    EXPECT_EQ(written, expected) << where;
  }
}

TEST(MapArea, PressedCellsFindTheNodeUnderThem) {
  Universe u;
  u.Warps(1, {2, 3, 4, 5});
  u->CenterSector = 1;
  RegionalMap map;
  // Fatal on failure, since an empty map would let the loop below pass without checking anything.
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kMapAreaWidth, kMapAreaHeight, map));
  // Every cell that shows part of a node's centre region selects it, the node's own cell
  // included.
  for (const MapNode& node : map.MapNodes) {
    const int column = (kMapViewport.x1 + node.X) / kCellPixelWidth;
    const int row = (kMapViewport.y1 + node.Y) / kCellPixelHeight;
    // The middle of a neighbouring cell is at most 12 pixels across and 8 down from the node,
    // within the 19 pixels that SectorAt reaches.
    for (int dc = -1; dc <= 1; ++dc) {
      const std::optional<MapPoint> point = MapPointOfScreenCell(column + dc, row);
      ASSERT_TRUE(point.has_value());
      EXPECT_EQ(map.SectorAt(point->x, point->y), node.Sector) << column + dc << "," << row;
    }
  }
  struct Cell {
    int column;
    int row;
    bool inside;
  };
  for (const Cell& cell : std::vector<Cell>{{5, 2, true},
                                            {70, 22, true},
                                            {4, 10, false},
                                            {71, 10, false},
                                            {30, 1, false},
                                            {30, 23, false}}) {
    EXPECT_EQ(MapPointOfScreenCell(cell.column, cell.row).has_value(), cell.inside)
        << cell.column << "," << cell.row;
  }
  // The point is the middle of the cell: 65 columns and 20 rows past the first one inside, 65 * 8
  // + 4 = 524 and 20 * 16 + 8 = 328.
  const MapPoint last = *MapPointOfScreenCell(70, 22);
  EXPECT_EQ(last.x, 524);
  EXPECT_EQ(last.y, 328);
}

}  // namespace
}  // namespace nvq
