#include <benchmark/benchmark.h>

#include "gfx/graphics.h"
#include "gfx/surface.h"
#include "gfx/terminal_cells.h"
#include "map/map_area.h"
#include "map/map_area_screen.h"
#include "map/map_drawing.h"
#include "support/map_fixtures.h"
#include "support/universe_fixture.h"

namespace nvq {
namespace {

// The map window's screen: the whole 640 x 480 surface with the map viewport set.
struct MapScreen {
  MapScreen() : screen(kScreenWidth, kScreenHeight), gfx(screen) {
    const ViewSettings& v = kMapViewport;
    gfx.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
  }
  Surface screen;
  Graphics gfx;
};

// One redraw of the map window around a centre with six neighbours of five more each: clear
// the area, lay out the 37 nodes, draw links and nodes.
void BM_BuildAndDrawDenseMap(benchmark::State& state) {
  test::Universe u;
  test::BuildDenseNeighbourhood(u);
  MapScreen screen;
  RegionalMap map;
  for (auto _ : state) {
    DrawMapArea(u.store(), screen.gfx, map);
    benchmark::DoNotOptimize(screen.screen.Pixels());
  }
  state.counters["nodes"] = static_cast<double>(map.NodeCount());
}
BENCHMARK(BM_BuildAndDrawDenseMap)->Unit(benchmark::kMillisecond);

// The same for the 43 nodes of a neighbourhood of one-way warps, every link a dotted wedge.
void BM_BuildAndDrawOneWayMap(benchmark::State& state) {
  test::Universe u;
  test::BuildOneWayNeighbourhood(u);
  MapScreen screen;
  RegionalMap map;
  for (auto _ : state) {
    DrawMapArea(u.store(), screen.gfx, map);
    benchmark::DoNotOptimize(screen.screen.Pixels());
  }
  state.counters["nodes"] = static_cast<double>(map.NodeCount());
}
BENCHMARK(BM_BuildAndDrawOneWayMap)->Unit(benchmark::kMillisecond);

// The whole map area (66 x 21 cells) to braille cells with the labels on top.
void BM_MapAreaToBraille(benchmark::State& state) {
  test::Universe u;
  test::BuildDenseNeighbourhood(u);
  MapScreen screen;
  RegionalMap map;
  DrawMapArea(u.store(), screen.gfx, map);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MapAreaCells(screen.screen, map, u.store(), CellGlyphs::kBraille));
  }
}
BENCHMARK(BM_MapAreaToBraille)->Unit(benchmark::kMicrosecond);

// What a press on a sector costs the map window: the new layout, the drawing, its cells and the
// highlight, for the dense neighbourhood.
void BM_RecentreDenseMap(benchmark::State& state) {
  test::Universe u;
  test::BuildDenseNeighbourhood(u);
  MapAreaScreen screen(u.store(), CellGlyphs::kBraille);
  for (auto _ : state) {
    benchmark::DoNotOptimize(screen.CentreOn(test::kDenseCentre));
  }
  state.counters["nodes"] = static_cast<double>(screen.Map().NodeCount());
}
BENCHMARK(BM_RecentreDenseMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nvq
