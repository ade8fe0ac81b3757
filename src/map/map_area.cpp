/*
 * Links the map's pixel viewport with the text screen in both directions: a screen cell becomes a
 * viewport point for hit testing, and the drawn pixels become a grid of cells with labels.
 */
#include "map/map_area.h"

#include "map/map_label.h"

namespace nvq {

// Screen cell (5, 2) gives (4, 8), and the last one, (70, 22), gives (65 * 8 + 4, 20 * 16 + 8) =
// (524, 328).
std::optional<MapPoint> MapPointOfScreenCell(int column, int row) {
  const int c = column - kMapAreaFirstColumn;
  const int r = row - kMapAreaFirstRow;
  if (c < 0 || r < 0 || c >= kMapAreaColumns || r >= kMapAreaRows) return std::nullopt;
  return MapPoint{c * kCellPixelWidth + kCellPixelWidth / 2,
                  r * kCellPixelHeight + kCellPixelHeight / 2};
}

TerminalCellGrid MapAreaCells(const Surface& screen, const RegionalMap& map, SectorStore& store,
                              CellGlyphs glyphs) {
  TerminalCellGrid grid = CellsFromPixels(screen, kMapViewport.x1, kMapViewport.y1, kMapAreaColumns,
                                          kMapAreaRows, glyphs, colour::kLightGrey);
  // Labels go on last, since they replace cells the pixel conversion has already filled.
  OverlayMapLabels(grid, MapNodeLabels(store, map));
  return grid;
}

}  // namespace nvq
