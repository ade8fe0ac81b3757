#include "map/map_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "map/map_rounding.h"

namespace nvq {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRadiusPerWarp = 3;
constexpr int kRadiusShareOfShorterSide = 5;  // the ring radius adds (shorter side) div 5
constexpr double kFanDivisorOffCentre = 2.6;  // children of an outer parent span pi / 2.6
constexpr double kFirstOffset = 0.01;
constexpr double kRetryAngleStep = 0.08;
constexpr double kRetryRadiusStep = 0.5;
constexpr int kAttempts = 41;
constexpr int kClearance = 30;

// Direction of a parent's first child, by the quadrant the parent lies in, so that each fan
// opens away from the map centre.
constexpr double kStartUpperLeft = 1.25;
constexpr double kStartLowerLeft = 2.8;
constexpr double kStartLowerRight = 4.4;
constexpr double kStartUpperRight = 5.9;

struct Spot {
  int x = 0;
  int y = 0;
};

// The warps a record holds, in slot order. Lists are filled from the first slot upward, but
// one that a capture left with an empty slot inside still has every warp after it counted.
struct KnownWarps {
  std::uint16_t Sectors[kWarpSlots] = {};
  int Count = 0;
};

KnownWarps KnownWarpsOf(const SectorRecord& rec) {
  KnownWarps known;
  for (std::uint16_t w : CopyOfWarps(rec)) {
    if (w != 0) known.Sectors[known.Count++] = w;
  }
  return known;
}

class Layout {
 public:
  Layout(SectorStore& store, int width, int height, RegionalMap& map)
      : store_(store), map_(map), width_(width), height_(height) {}

  void Run() {
    SectorRecord centre;
    store_.ReadSectorInto(centre, store_.CenterSector);
    AddNode(store_.CenterSector, Spot{width_ / 2, height_ / 2}, centre);
    PlaceNeighbours(store_.CenterSector, centre);
    const KnownWarps children = KnownWarpsOf(centre);
    for (int i = 0; i < children.Count; ++i) {
      SectorRecord child;
      store_.ReadSectorInto(child, children.Sectors[i]);
      PlaceNeighbours(children.Sectors[i], child);
    }
  }

 private:
  void AddNode(std::uint16_t sector, Spot spot, const SectorRecord& rec) {
    MapNode node;
    node.Sector = sector;
    node.X = spot.x;
    node.Y = spot.y;
    const std::array<std::uint16_t, kWarpSlots> warps = CopyOfWarps(rec);
    std::copy(warps.begin(), warps.end(), std::begin(node.Warps));
    if (rec.HasPort) {
      PortRecord port;
      store_.ReadPortInto(port, store_.PortOfSector(sector));
      // A sector marked as having a port whose record is missing shows no class.
      if (port.Class >= 1 && port.Class <= 8) node.Class = port.Class;
    }
    map_.MapNodes.push_back(node);
  }

  void PlaceNeighbours(std::uint16_t parent, const SectorRecord& rec) {
    const KnownWarps warps = KnownWarpsOf(rec);
    const int n = warps.Count;
    if (n == 0) return;
    const int radius = kRadiusPerWarp * n + std::min(width_, height_) / kRadiusShareOfShorterSide;
    double step = kPi / (kFanDivisorOffCentre * n);
    Spot origin;
    if (const std::size_t p = map_.FindNode(parent); p != 0) {
      origin = Spot{map_.MapNodes[p - 1].X, map_.MapNodes[p - 1].Y};
    }
    double start = 0;
    if (const std::optional<double> fan = OffCentreStartAngle(origin)) {
      start = *fan;
    } else {
      step = kPi / n;  // on a centre line, as the centre itself: spread over the upper half
    }
    for (int k = 0; k < n; ++k) {
      const std::uint16_t sector = warps.Sectors[k];
      if (map_.FindNode(sector) != 0) continue;  // a sector keeps its first position
      const Spot spot = FindFreeSpot(origin, radius, k * step + kFirstOffset + start);
      SectorRecord child;
      store_.ReadSectorInto(child, sector);
      AddNode(sector, spot, child);
    }
  }

  // The start angle for a parent off the centre lines; none for one on a centre line.
  std::optional<double> OffCentreStartAngle(Spot parent) const {
    const int hw = width_ / 2;
    const int hh = height_ / 2;
    if (parent.x < hw && parent.y < hh) return kStartUpperLeft;
    if (parent.x < hw && parent.y > hh) return kStartLowerLeft;
    if (parent.x > hw && parent.y > hh) return kStartLowerRight;
    if (parent.x > hw && parent.y < hh) return kStartUpperRight;
    return std::nullopt;
  }

  // Angles in the mathematical sense on the screen: 0 points right, pi/2 points up. Each retry
  // turns a little further and alternately moves out and in; the last attempt is taken even
  // when it is not free.
  Spot FindFreeSpot(Spot parent, int radius, double angle) const {
    Spot spot;
    for (int j = 0; j < kAttempts; ++j) {
      const double sign = j % 2 == 0 ? 1.0 : -1.0;
      const double r = radius + sign * j * kRetryRadiusStep;
      const double a = angle + j * kRetryAngleStep;
      spot = Spot{parent.x + RoundHalfAwayFromZero(std::cos(a) * r),
                  parent.y - RoundHalfAwayFromZero(std::sin(a) * r)};
      if (SpotIsFree(spot)) break;
    }
    return spot;
  }

  bool SpotIsFree(Spot spot) const {
    return std::none_of(map_.MapNodes.begin(), map_.MapNodes.end(), [spot](const MapNode& n) {
      return std::abs(n.X - spot.x) < kClearance && std::abs(n.Y - spot.y) < kClearance;
    });
  }

  SectorStore& store_;
  RegionalMap& map_;
  int width_;
  int height_;
};

}  // namespace

bool LayoutRegionalMap(SectorStore& store, int width, int height, RegionalMap& map) {
  map.MapNodes.clear();
  if (!store.ValidSector(store.CenterSector)) return false;
  Layout(store, width, height, map).Run();
  return true;
}

}  // namespace nvq
