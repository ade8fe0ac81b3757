#include "map/map_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "support/map_fixtures.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

constexpr int kWidth = 528;
constexpr int kHeight = 336;

struct Placed {
  std::uint16_t sector;
  int x;
  int y;
};

std::vector<Placed> Positions(const RegionalMap& map) {
  std::vector<Placed> placed;
  for (const MapNode& node : map.MapNodes) placed.push_back({node.Sector, node.X, node.Y});
  return placed;
}

void ExpectPositions(const RegionalMap& map, const std::vector<Placed>& expected) {
  const std::vector<Placed> actual = Positions(map);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::tie(actual[i].sector, actual[i].x, actual[i].y),
              std::tie(expected[i].sector, expected[i].x, expected[i].y))
        << "node " << i + 1 << " is sector " << actual[i].sector << " at (" << actual[i].x << ", "
        << actual[i].y << ")";
  }
}

TEST(MapLayout, CentreWithoutWarpsIsOneNodeInTheMiddle) {
  Universe u;
  u->CenterSector = 77;
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
  ExpectPositions(map, {{77, 264, 168}});
  EXPECT_EQ(map.MapNodes[0].Class, kNoPortClass);
}

// Radius 3 * 4 + 336 div 5 = 79; on the centre line the fan step is pi / 4, starting at 0.01.
TEST(MapLayout, FourWarpsFanOverTheUpperHalf) {
  Universe u;
  u.Warps(1, {2, 3, 4, 5});
  u->CenterSector = 1;
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
  ExpectPositions(map, {{1, 264, 168},
                        {2, 343, 167},    // 0.01
                        {3, 319, 112},    // 0.01 + pi/4
                        {4, 263, 89},     // 0.01 + pi/2
                        {5, 208, 113}});  // 0.01 + 3pi/4
  const MapNode& centre = map.MapNodes[0];
  EXPECT_EQ(std::vector<std::uint16_t>(std::begin(centre.Warps), std::end(centre.Warps)),
            (std::vector<std::uint16_t>{2, 3, 4, 5, 0, 0}));
}

TEST(MapLayout, SectorReachedFromTwoParentsKeepsTheFirstSpot) {
  Universe u;
  u.Link(1, 2);
  u.Link(1, 3);
  u.Link(2, 4);
  u.Link(3, 4);
  u->CenterSector = 1;
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
  // From 3, the upper-left parent at (263, 95), sector 4 would go to (285, 25).
  ExpectPositions(map, {{1, 264, 168}, {2, 337, 167}, {3, 263, 95}, {4, 408, 150}});
}

// A warp list with an empty slot inside it (a warp number the capture could not use) still
// counts and places every warp it holds: the centre's two warps fan at radius 3 * 2 + 67 = 73
// and pi / 2 apart, and the upper-left 3 places its second warp 4.
TEST(MapLayout, EmptySlotsInsideAWarpListAreSkipped) {
  Universe u;
  u.Warps(1, {2, 0, 3});
  u.Warps(3, {1, 0, 4});
  u->CenterSector = 1;
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
  ExpectPositions(map, {{1, 264, 168}, {2, 337, 167}, {3, 263, 95}, {4, 242, 25}});
  EXPECT_EQ(map.FindNode(0), 0u) << "no node for the empty slot";
}

// Every spot is within the clearance of the centre, so the last attempt is taken anyway:
// radius 3 + 2 + 20 = 25 at the angle 0.01 + 40 * 0.08.
TEST(MapLayout, LastAttemptIsTakenWhenNoSpotIsFree) {
  Universe u;
  u.Warps(1, {2});
  u->CenterSector = 1;
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), 10, 10, map));
  ExpectPositions(map, {{1, 5, 5}, {2, -20, 7}});
}

TEST(MapLayout, DenseNeighbourhoodRetriesAroundEveryParent) {
  Universe u;
  test::BuildDenseNeighbourhood(u);
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
  ExpectPositions(
      map, {{100, 264, 168}, {101, 349, 167}, {102, 337, 125}, {103, 306, 94},  {104, 263, 83},
            {105, 221, 95},  {106, 190, 126}, {200, 433, 182}, {201, 433, 151}, {202, 423, 121},
            {203, 392, 89},  {204, 361, 78},  {210, 391, 50},  {211, 361, 35},  {212, 328, 31},
            {213, 295, 40},  {214, 268, 123}, {220, 320, 0},   {221, 285, 0},   {222, 253, 13},
            {223, 251, 47},  {224, 217, 53},  {230, 218, 6},   {231, 184, 38},  {232, 172, 69},
            {233, 210, 166}, {234, 306, 176}, {240, 153, 35},  {241, 130, 77},  {242, 128, 110},
            {243, 139, 143}, {244, 172, 179}, {250, 95, 118},  {251, 98, 153},  {252, 112, 184},
            {253, 151, 217}, {254, 185, 226}});
}

// In a small viewport the centre's six neighbours are pushed all round it, so that their own
// fans start in every direction the quadrant rule has: a parent exactly on a centre line
// (x = W div 2 or y = H div 2) belongs to no quadrant and fans from angle 0.
TEST(MapLayout, FansStartByTheQuadrantOfTheirParent) {
  struct Case {
    int width;
    int height;
    std::vector<Placed> expected;  // the centre, its neighbours 2..7, then their warps 100..105
  };
  const std::vector<Case> cases = {
      {60,
       60,
       {{1, 30, 30},
        {2, 60, 30},   // on the horizontal line
        {3, 43, -1},   // upper right
        {4, 9, 0},     // upper left
        {5, -10, 32},  // lower left
        {6, 3, 62},    // lower left
        {7, 37, 73},   // lower right
        {100, 25, 32},
        {101, 10, -12},
        {102, 0, 34},
        {103, 24, 41},
        {104, 37, 71},
        {105, 45, 39}}},
      {80,
       80,
       {{1, 40, 40},
        {2, 74, 40},  // on the horizontal line
        {3, 60, 9},
        {4, 29, 3},
        {5, -3, 35},
        {6, 6, 70},
        {7, 40, 87},  // on the vertical line
        {100, 35, 43},
        {101, 61, -22},
        {102, -1, -1},
        {103, -33, 31},
        {104, 2, 100},
        {105, 1, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Universe u;
    u.Warps(1, {2, 3, 4, 5, 6, 7});
    for (std::uint16_t i = 0; i < 6; ++i) u.Warps(2 + i, {static_cast<std::uint16_t>(100 + i)});
    u->CenterSector = 1;
    RegionalMap map;
    ASSERT_TRUE(LayoutRegionalMap(u.store(), c.width, c.height, map));
    ExpectPositions(map, c.expected);
  }
}

TEST(MapLayout, TableGrowsBeyondThirtySixNodes) {
  Universe u;
  test::BuildOneWayNeighbourhood(u);
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
  ASSERT_EQ(map.NodeCount(), 43u);
  std::set<std::uint16_t> sectors;
  for (const MapNode& node : map.MapNodes) sectors.insert(node.Sector);
  EXPECT_EQ(sectors.size(), 43u);
  // Nothing was free for 215: its last attempt lands on top of the centre.
  const MapNode& crowded = map.MapNodes[map.FindNode(215) - 1];
  EXPECT_EQ(std::tie(crowded.X, crowded.Y), std::make_tuple(256, 192));
  EXPECT_EQ(map.MapNodes.back().Sector, 255);
}

TEST(MapLayout, PortClassesComeFromThePortRecords) {
  Universe u;
  u.Warps(1, {2, 3});
  u.Port(1, 3);
  u.Port(2, 8);
  // A sector flagged as having a port whose record is missing shows no class.
  u.Warps(3, {});
  SectorRecord orphan = u.Sector(3);
  orphan.HasPort = 1;
  u->CurSector = orphan;
  u->PutSector(3);
  u->CenterSector = 1;
  RegionalMap map;
  ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
  ASSERT_EQ(map.NodeCount(), 3u);
  EXPECT_EQ(map.MapNodes[0].Class, 3);
  EXPECT_EQ(map.MapNodes[1].Class, 8);
  EXPECT_EQ(map.MapNodes[2].Class, kNoPortClass);
}

TEST(MapLayout, CentreOutsideTheUniverseGivesNoMap) {
  Universe u(1000, 1000);
  u.Warps(5, {6});
  RegionalMap map;
  for (int centre : {0, 1001, 4000}) {
    u->CenterSector = 5;
    ASSERT_TRUE(LayoutRegionalMap(u.store(), kWidth, kHeight, map));
    u->CenterSector = static_cast<std::uint16_t>(centre);
    EXPECT_FALSE(LayoutRegionalMap(u.store(), kWidth, kHeight, map)) << centre;
    EXPECT_EQ(map.NodeCount(), 0u) << centre;
  }
}

TEST(MapLayout, LeavesTheWorkingBufferAlone) {
  Universe u;
  test::BuildDenseNeighbourhood(u);
  u->GetSector(999);
  u->CurSector.Warps[0] = 4242;
  const SectorRecord before = u->CurSector;
  RegionalMap map;
  LayoutRegionalMap(u.store(), kWidth, kHeight, map);
  EXPECT_EQ(std::memcmp(&before, &u->CurSector, sizeof before), 0);
}

TEST(RegionalMap, FindNodeAndSectorAt) {
  RegionalMap map;
  map.MapNodes = {MapNode{10, 100, 100}, MapNode{11, 130, 100}, MapNode{10, 300, 300}};
  EXPECT_EQ(map.FindNode(10), 3u);  // the last node with the sector
  EXPECT_EQ(map.FindNode(11), 2u);
  EXPECT_EQ(map.FindNode(12), 0u);

  struct Press {
    int x;
    int y;
    std::uint16_t sector;
  };
  for (const Press& press : std::vector<Press>{{81, 81, 10},
                                               {80, 100, 0},    // 20 pixels off: out of reach
                                               {100, 119, 10},  // 19 pixels off: still in reach
                                               {115, 100, 11},  // both in reach: the later wins
                                               {149, 119, 11},
                                               {200, 200, 0}}) {
    EXPECT_EQ(map.SectorAt(press.x, press.y), press.sector) << press.x << ", " << press.y;
  }
}

}  // namespace
}  // namespace nvq
