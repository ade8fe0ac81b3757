/*
 * Paints a laid-out node table through Graphics in two passes, all links first and then all nodes,
 * so that the discs cover the line ends that start at node centres. Positions, warps and port
 * classes come from the table, while the explored state is read from the store as each node is
 * drawn. Helpers that change the line style or the background colour set it back, since the code
 * after them relies on solid lines and a black background. The entry points build on each other:
 * clearing the area, laying out for the viewport, drawing.
 */
#include "map/map_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/palette.h"
#include "map/map_layout.h"
#include "map/map_rounding.h"
#include "universe/text_helpers.h"

namespace nvq {
namespace {

constexpr int kNodeRadius = 12;
// Measured from the node's centre, so with a disc radius of 12 only the outer 5 of these 17 pixels
// stay visible.
constexpr int kStubLength = 17;
constexpr int kWedgeHalfWidth = 2;
constexpr int kLabelCharSize = 4;
// Text offsets from the node's centre. Y grows downward, so with a port the number moves up 3
// pixels and the class down 5.
constexpr int kNumberOffsetWithPort = -3;
constexpr int kClassOffset = 5;
constexpr int kNumberOffsetWithoutPort = -1;

// Looks at every slot instead of stopping at the first 0, because an empty slot may lie between
// recorded warps.
bool WarpsHold(const MapNode& node, std::uint16_t sector) {
  for (std::uint16_t w : node.Warps) {
    if (w == sector) return true;
  }
  return false;
}

// A warp into a node whose own warps are not recorded counts as two-way: nothing says it is not.
void DrawLink(Graphics& gfx, const MapNode& from, const MapNode& to) {
  gfx.SetColor(colour::kBlue);
  if (WarpsHold(to, from.Sector) || to.Warps[0] == 0) {
    gfx.Line(from.X, from.Y, to.X, to.Y);
    return;
  }
  // Four dotted lines from the corners of a small square around the source meet at the target:
  // a narrow wedge pointing the way the warp leads.
  gfx.SetLineStyle(LineStyle::DottedLn);
  const int d = kWedgeHalfWidth;
  gfx.Line(from.X - d, from.Y - d, to.X, to.Y);
  gfx.Line(from.X + d, from.Y + d, to.X, to.Y);
  gfx.Line(from.X - d, from.Y + d, to.X, to.Y);
  gfx.Line(from.X + d, from.Y - d, to.X, to.Y);
  // DrawStub and the two-way branch set only a colour, so a dotted style left here would carry
  // over to them.
  gfx.SetLineStyle(LineStyle::SolidLn);
}

// Slot k (1-based) points k * 60 degrees clockwise from the right.
void DrawStub(Graphics& gfx, const MapNode& from, int slot) {
  // Adding the sine to a downward y makes the turn clockwise. Slot 1 gives 60 degrees: 8.5 rounds
  // to 9 and 14.7 to 15, so the stub ends 9 right of and 15 below the centre.
  const double angle = slot * std::numbers::pi / 3;
  gfx.SetColor(colour::kLightBlue);
  gfx.Line(from.X, from.Y, from.X + RoundHalfAwayFromZero(std::cos(angle) * kStubLength),
           from.Y + RoundHalfAwayFromZero(std::sin(angle) * kStubLength));
}

void DrawLinks(Graphics& gfx, const RegionalMap& map) {
  for (const MapNode& node : map.MapNodes) {
    for (int k = 0; k < kWarpSlots; ++k) {
      const std::uint16_t warp = node.Warps[k];
      if (warp == 0) continue;
      // FindNode counts from 1 and returns 0 for a sector that is not on the map, hence the t - 1
      // below. A link whose two nodes list each other is drawn twice, once in each node's turn.
      if (const std::size_t t = map.FindNode(warp); t != 0) {
        DrawLink(gfx, node, map.MapNodes[t - 1]);
      } else {
        // The direction comes from the slot number alone and says nothing about where the sector
        // lies.
        DrawStub(gfx, node, k + 1);
      }
    }
  }
}

void DrawNode(SectorStore& store, Graphics& gfx, const MapNode& node, bool darkLabelsOnHatch) {
  SectorRecord rec;
  store.ReadSectorInto(rec, node.Sector);
  const bool dark = darkLabelsOnHatch && !rec.Explored;
  if (rec.Explored) {
    gfx.SetFillStyle(FillStyle::SolidFill, colour::kDarkGrey);
  } else {
    gfx.SetFillStyle(FillStyle::LtSlashFill, colour::kLightGrey);
  }
  // The pictures hatch light grey on white, under a black label.
  if (dark) gfx.SetBkColor(colour::kWhite);
  gfx.SetColor(colour::kDarkGrey);
  gfx.PieSlice(node.X, node.Y, 0, 360, kNodeRadius);
  // White is meant for the gaps of this hatch only, so it must not outlast the disc.
  if (dark) gfx.SetBkColor(colour::kBlack);

  gfx.SetColor(dark ? colour::kBlack : colour::kWhite);
  const std::string number = IntToTextBare(node.Sector);
  if (node.Class != kNoPortClass) {
    gfx.OutTextXY(node.X, node.Y + kNumberOffsetWithPort, number);
    gfx.SetColor(dark ? colour::kBlack : colour::kLightGrey);
    gfx.OutTextXY(node.X, node.Y + kClassOffset, PortClassText(node.Class));
  } else {
    gfx.OutTextXY(node.X, node.Y + kNumberOffsetWithoutPort, number);
  }
}

}  // namespace

// An empty map gives an all-zero extent. A single node at (100, 50) gives 82, 32 to 118, 68.
MapExtent MapDrawingExtent(const RegionalMap& map) {
  // A stub reaches further than a disc; a label stays within its disc's width.
  constexpr int kReach = kStubLength + 1;
  MapExtent extent;
  // The first node replaces the zero extent instead of widening it; otherwise the origin would
  // always count as drawn.
  bool first = true;
  for (const MapNode& node : map.MapNodes) {
    const MapExtent around{node.X - kReach, node.Y - kReach, node.X + kReach, node.Y + kReach};
    if (first) {
      extent = around;
      first = false;
      continue;
    }
    extent.x1 = std::min(extent.x1, around.x1);
    extent.y1 = std::min(extent.y1, around.y1);
    extent.x2 = std::max(extent.x2, around.x2);
    extent.y2 = std::max(extent.y2, around.y2);
  }
  return extent;
}

void DrawRegionalMap(SectorStore& store, const RegionalMap& map, Graphics& gfx,
                     bool darkLabelsOnHatch) {
  gfx.SetTextStyle(TextFont::SmallFont, TextDirection::HorizDir, kLabelCharSize);
  gfx.SetTextJustify(HorizJustify::CenterText, VertJustify::CenterText);
  gfx.SetLineStyle(LineStyle::SolidLn);
  DrawLinks(gfx, map);
  for (const MapNode& node : map.MapNodes) DrawNode(store, gfx, node, darkLabelsOnHatch);
}

bool BuildRegionalMap(SectorStore& store, Graphics& gfx, RegionalMap& map) {
  const ViewSettings view = gfx.GetViewSettings();
  if (!LayoutRegionalMap(store, view.x2 - view.x1, view.y2 - view.y1, map)) return false;
  DrawRegionalMap(store, map, gfx);
  return true;
}

// The clearing comes first, so when the centre is invalid the viewport is left plain grey and the
// table empty.
bool DrawMapArea(SectorStore& store, Graphics& gfx, RegionalMap& map) {
  const ViewSettings view = gfx.GetViewSettings();
  gfx.SetFillStyle(FillStyle::SolidFill, colour::kLightGrey);
  gfx.Bar(0, 0, view.x2 - view.x1, view.y2 - view.y1);
  return BuildRegionalMap(store, gfx, map);
}

}  // namespace nvq
