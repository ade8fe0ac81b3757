#include "map/map_area.h"

#include "map/map_label.h"

namespace nvq {

TerminalCellGrid MapAreaCells(const Surface& screen, const RegionalMap& map, SectorStore& store,
                              CellGlyphs glyphs) {
  TerminalCellGrid grid = CellsFromPixels(screen, kMapViewport.x1, kMapViewport.y1, kMapAreaColumns,
                                          kMapAreaRows, glyphs, colour::kLightGrey);
  OverlayMapLabels(grid, MapNodeLabels(store, map));
  return grid;
}

}  // namespace nvq
