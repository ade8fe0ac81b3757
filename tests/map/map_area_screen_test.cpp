#include "map/map_area_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map_area.h"
#include "map/map_highlight.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

RegionalMap MapOfPoints(const std::vector<std::pair<int, int>>& points) {
  RegionalMap map;
  std::uint16_t sector = 1;
  for (const auto& [x, y] : points) {
    MapNode node;
    node.Sector = sector++;
    node.X = x;
    node.Y = y;
    map.MapNodes.push_back(node);
  }
  return map;
}

const char* NameOf(MapDirection direction) {
  switch (direction) {
    case MapDirection::kLeft:
      return "left";
    case MapDirection::kRight:
      return "right";
    case MapDirection::kUp:
      return "up";
    case MapDirection::kDown:
      break;
  }
  return "down";
}

TEST(NodeInDirection, NearestWithinTheConeThenNearestOnThatSide) {
  // Node 1 in the middle; y grows downwards.
  const RegionalMap map = MapOfPoints({{200, 200},    // 1
                                       {300, 210},    // 2: right
                                       {240, 140},    // 3: up and a little right
                                       {120, 200},    // 4: left
                                       {230, 330},    // 5: down, far
                                       {160, 240},    // 6: down-left, just off the down cone
                                       {200, 200}});  // 7: on top of node 1
  struct Case {
    std::size_t from;
    MapDirection direction;
    std::size_t expected;
  };
  const Case cases[] = {
      {1, MapDirection::kRight, 2},
      {1, MapDirection::kUp, 3},
      {1, MapDirection::kLeft, 6},  // 6 is nearer than 4 and within 45 degrees of left
      {1, MapDirection::kDown, 6},  // exactly 45 degrees counts as within the cone
      {6, MapDirection::kDown, 5},
      {6, MapDirection::kLeft, 4},   // 4 is 40 left and 40 up: within the cone
      {3, MapDirection::kUp, 3},     // nothing above: stays
      {2, MapDirection::kRight, 2},  // nothing to the right
      {5, MapDirection::kRight, 2},  // nothing within the cone: the nearest on the right
      {5, MapDirection::kLeft, 6},
      {3, MapDirection::kDown, 1},   // 1 and 7 share a spot: the earlier one
      {0, MapDirection::kRight, 0},  // no highlight on an empty map
      {8, MapDirection::kRight, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NodeInDirection(map, c.from, c.direction), c.expected)
        << "from " << c.from << " " << NameOf(c.direction);
  }

  // Off every cone: the nearest node on that side is taken.
  const RegionalMap wide = MapOfPoints({{0, 0}, {10, 100}, {30, 90}, {-5, -300}});
  EXPECT_EQ(NodeInDirection(wide, 1, MapDirection::kRight), 3);
  EXPECT_EQ(NodeInDirection(wide, 1, MapDirection::kLeft), 4);
}

// Centre 100 with the two-way neighbours 101 and 102; 102 also leads to 300, whose warps are
// not recorded.
class MapAreaScreenTest : public ::testing::Test {
 protected:
  MapAreaScreenTest() {
    u_.Link(100, 101);
    u_.Link(100, 102);
    u_.Append(102, 300);
    u_->CenterSector = 100;
  }
  Universe u_;
};

TEST_F(MapAreaScreenTest, OnlyASectorWithRecordedWarpsBecomesTheCentre) {
  MapAreaScreen screen(u_.store(), CellGlyphs::kBraille);
  ASSERT_EQ(screen.RedrawCount(), 1);
  ASSERT_NE(screen.Map().FindNode(300), 0u);
  for (std::uint16_t refused : {std::uint16_t{0}, std::uint16_t{300}, std::uint16_t{5001}}) {
    EXPECT_FALSE(screen.CentreOn(refused)) << refused;
    EXPECT_EQ(u_->CenterSector, 100) << refused;
    EXPECT_EQ(screen.RedrawCount(), 1) << refused;
  }
  screen.MoveHighlight(MapDirection::kRight);
  ASSERT_NE(screen.Highlight(), 1u);

  EXPECT_TRUE(screen.CentreOn(102));
  EXPECT_EQ(u_->CenterSector, 102);
  EXPECT_EQ(screen.RedrawCount(), 2);
  EXPECT_EQ(screen.Map().MapNodes[0].Sector, 102) << "laid out around the new centre";
  EXPECT_EQ(screen.HighlightedSector(), 102) << "the highlight goes to the new centre";
}

TEST_F(MapAreaScreenTest, CellsShowTheHighlightedLabelAndFindTheNodeUnderThem) {
  MapAreaScreen screen(u_.store(), CellGlyphs::kBraille);
  ASSERT_EQ(screen.HighlightedSector(), 100);
  // The centre sits at (264, 168): cell column 33, row 10 of the area.
  EXPECT_EQ(screen.Cells().At(32, 10).CodePoint, U'1');
  EXPECT_EQ(screen.Cells().At(32, 10).Background, MapAreaScreen::kHighlightBackground);
  EXPECT_EQ(screen.SectorAtCell(33, 10), 100);
  EXPECT_EQ(screen.SectorAtCell(0, 20), 0);

  screen.MoveHighlight(MapDirection::kRight);
  EXPECT_EQ(screen.HighlightedSector(), 101);
  EXPECT_EQ(screen.Cells().At(32, 10).Background, colour::kDarkGrey) << "back to explored grey";
  const MapNode& node = screen.Map().MapNodes[screen.Highlight() - 1];
  const int column = node.X / kCellPixelWidth;
  const int row = node.Y / kCellPixelHeight;
  EXPECT_EQ(screen.Cells().At(column, row).Background, MapAreaScreen::kHighlightBackground);
  EXPECT_EQ(screen.SectorAtCell(column, row), 101);
}

TEST(MapAreaScreen, AnInvalidCentreLeavesAnEmptyArea) {
  Universe u(1000, 1000);
  u->CenterSector = 4000;
  MapAreaScreen screen(u.store(), CellGlyphs::kBlocks);
  EXPECT_EQ(screen.Map().NodeCount(), 0u);
  EXPECT_EQ(screen.Highlight(), 0u);
  screen.MoveHighlight(MapDirection::kUp);
  EXPECT_EQ(screen.HighlightedSector(), 0);
  for (const TerminalCell& cell : screen.Cells().Cells) {
    ASSERT_EQ(cell.CodePoint, U' ');
    ASSERT_EQ(cell.Background, colour::kLightGrey);
  }
}

}  // namespace
}  // namespace nvq
