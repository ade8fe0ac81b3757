#include "map/map_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/palette.h"
#include "gfx/surface.h"
#include "map/map_area.h"
#include "support/gfx_test_support.h"
#include "support/map_fixtures.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

using test::Universe;

MapNode Node(std::uint16_t sector, int x, int y, std::vector<std::uint16_t> warps,
             std::uint8_t portClass = kNoPortClass) {
  MapNode node;
  node.Sector = sector;
  node.X = x;
  node.Y = y;
  for (std::size_t k = 0; k < warps.size(); ++k) node.Warps[k] = warps[k];
  node.Class = portClass;
  return node;
}

// A light-grey picture with the given nodes drawn on it, as the map window draws them.
class DrawnMap {
 public:
  DrawnMap(Universe& u, std::vector<MapNode> nodes) : surface_(240, 120), gfx_(surface_) {
    gfx_.SetFillStyle(FillStyle::SolidFill, colour::kLightGrey);
    gfx_.Bar(0, 0, 240, 120);
    map_.MapNodes = std::move(nodes);
    DrawRegionalMap(u.store(), map_, gfx_);
  }
  std::uint8_t At(int x, int y) const { return surface_.ColourAt(x, y); }
  const Surface& surface() const { return surface_; }

  // Blue pixels in column x between rows top and bottom.
  int BlueInColumn(int x, int top, int bottom) const {
    int count = 0;
    for (int y = top; y <= bottom; ++y) count += At(x, y) == colour::kBlue ? 1 : 0;
    return count;
  }

 private:
  Surface surface_;
  Graphics gfx_;
  RegionalMap map_;
};

TEST(MapDrawing, ExploredNodesAreSolidAndUnexploredOnesHatched) {
  Universe u;
  u.Warps(10, {});
  u.Warps(11, {}, false);
  u.Port(12, 2);
  DrawnMap map(u, {Node(10, 40, 40, {}), Node(11, 120, 40, {}), Node(12, 200, 40, {}, 2)});

  // Below the label of the explored node: the solid fill.
  for (int x = 34; x <= 46; ++x) EXPECT_EQ(map.At(x, 48), colour::kDarkGrey) << x;
  // The rim is dark grey on both; just outside it is the background.
  for (int cx : {40, 120}) {
    EXPECT_EQ(map.At(cx + 12, 40), colour::kDarkGrey) << cx;
    EXPECT_EQ(map.At(cx, 40 - 12), colour::kDarkGrey) << cx;
    EXPECT_EQ(map.At(cx + 14, 40), colour::kLightGrey) << cx;
  }
  // The unexplored node: light-grey slashes on black, a slash every eight pixels of a row.
  for (int y = 44; y <= 47; ++y) {
    std::string row;
    for (int x = 113; x <= 128; ++x) row += "0123456789abcdef"[map.At(x, y)];
    EXPECT_EQ(std::count(row.begin(), row.end(), '7'), 2) << row;
    EXPECT_EQ(std::count(row.begin(), row.end(), '0'), 14) << row;
  }
  // Sector numbers in white; the port class in light grey below the number.
  auto count = [&map](std::uint8_t colour, int cx, int top, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = cx - 11; x <= cx + 11; ++x) n += map.At(x, y) == colour ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(count(colour::kWhite, 40, 36, 44), 10);
  EXPECT_GT(count(colour::kWhite, 120, 36, 44), 10);
  EXPECT_GT(count(colour::kWhite, 200, 33, 40), 10);
  EXPECT_EQ(count(colour::kWhite, 200, 42, 48), 0);
  EXPECT_GT(count(colour::kLightGrey, 200, 42, 48), 10);
}

// A two-way link is a solid line; a one-way link is a dotted wedge, wide at the sector it
// leaves and pointed at the sector it leads to, which draws nothing back.
TEST(MapDrawing, OneWayLinksAreDottedWedges) {
  Universe u;
  u.Warps(1, {2});
  u.Warps(2, {1});
  DrawnMap twoWay(u, {Node(1, 40, 60, {2}), Node(2, 200, 60, {1})});
  // A sector whose warps are not recorded is taken to lead back.
  DrawnMap unknownWay(u, {Node(1, 40, 60, {2}), Node(2, 200, 60, {})});
  for (const DrawnMap* solid : {&twoWay, &unknownWay}) {
    for (int x = 53; x <= 187; ++x) {
      EXPECT_EQ(solid->BlueInColumn(x, 50, 70), 1) << x;
      EXPECT_EQ(solid->At(x, 60), colour::kBlue) << x;
    }
    // The nodes are drawn over the links.
    EXPECT_EQ(solid->At(48, 60), colour::kDarkGrey);
    EXPECT_EQ(solid->At(192, 60), colour::kDarkGrey);
  }

  DrawnMap oneWay(u, {Node(1, 40, 60, {2}), Node(2, 200, 60, {7})});
  std::string lit;
  for (int x = 53; x <= 187; ++x) lit += oneWay.BlueInColumn(x, 50, 70) > 0 ? '#' : '.';
  EXPECT_NE(lit.find("##.."), std::string::npos) << lit;
  EXPECT_EQ(lit.find("###"), std::string::npos) << "dotted: " << lit;
  EXPECT_EQ(lit.find("..."), std::string::npos) << lit;
  // Four lines apart near the source, one point at the target.
  auto spread = [&oneWay](int x) {
    int top = 100;
    int bottom = -1;
    for (int y = 50; y <= 70; ++y) {
      if (oneWay.At(x, y) != colour::kBlue) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    return bottom - top;
  };
  int nearSource = 0;
  int nearTarget = 0;
  for (int x = 53; x <= 60; ++x) nearSource = std::max(nearSource, spread(x));
  for (int x = 180; x <= 187; ++x) nearTarget = std::max(nearTarget, spread(x));
  EXPECT_EQ(nearSource, 4);
  EXPECT_LE(nearTarget, 1);
}

// Warps to sectors off the map: light-blue stubs of 17 pixels, slot k pointing k * 60 degrees
// clockwise from the right, symmetric about both axes.
TEST(MapDrawing, WarpsOffTheMapAreLightBlueStubs) {
  Universe u;
  u.Warps(1, {501, 502, 503, 504, 505, 506});
  DrawnMap map(u, {Node(1, 100, 60, {501, 502, 503, 504, 505, 506})});
  struct End {
    int dx;
    int dy;
  };
  const std::vector<End> ends = {{9, 15}, {-9, 15}, {-17, 0}, {-9, -15}, {9, -15}, {17, 0}};
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const End& end = ends[k];
    EXPECT_EQ(map.At(100 + end.dx, 60 + end.dy), colour::kLightBlue) << "slot " << k + 1;
    const int beyondX = 100 + end.dx + (end.dx > 0 ? 1 : end.dx < 0 ? -1 : 0);
    const int beyondY = 60 + end.dy + (end.dy > 0 ? 2 : end.dy < 0 ? -2 : 0);
    EXPECT_EQ(map.At(beyondX, beyondY), colour::kLightGrey) << "slot " << k + 1;
  }
  EXPECT_EQ(test::CountColour(map.surface(), colour::kBlue), 0);
}

TEST(MapDrawing, TheMapStaysInsideItsViewport) {
  Universe u;
  test::BuildDenseNeighbourhood(u);  // some nodes reach the top edge
  Surface screen(kScreenWidth, kScreenHeight);
  Graphics gfx(screen);
  const ViewSettings& v = kMapViewport;
  gfx.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
  RegionalMap map;
  ASSERT_TRUE(DrawMapArea(u.store(), gfx, map));
  EXPECT_EQ(map.NodeCount(), 37u);
  EXPECT_EQ(screen.ColourAt(v.x1 + 264, v.y1 + 168 + 9), colour::kDarkGrey) << "the centre";

  const PixelView pixels = screen.Pixels();
  int outside = 0;
  int inside = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inViewport = x >= v.x1 && x < v.x2 && y >= v.y1 && y < v.y2;
      const bool drawn = pixels.RgbAt(x, y) != 0;
      if (!inViewport && drawn) ++outside;
      if (inViewport && !drawn) ++inside;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(inside, 0) << "the whole area is cleared to light grey";
}

TEST(MapDrawing, NothingIsDrawnForACentreOutsideTheUniverse) {
  Universe u(1000, 1000);
  u->CenterSector = 1200;
  Surface surface(100, 100);
  Graphics gfx(surface);
  RegionalMap map;
  map.MapNodes = {Node(5, 1, 1, {})};
  EXPECT_FALSE(BuildRegionalMap(u.store(), gfx, map));
  EXPECT_EQ(map.NodeCount(), 0u);
  EXPECT_EQ(test::CountColour(surface, colour::kBlack), 100 * 100);
}

}  // namespace
}  // namespace nvq
