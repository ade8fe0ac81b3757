#pragma once

#include <optional>

#include "gfx/graphics.h"
#include "gfx/terminal_cells.h"
#include "map/regional_map.h"
#include "universe/sector_store.h"

namespace nvq {

// Where the regional map sits on the classic 640 x 480 screen of 80 x 30 text cells of 8 x 16
// pixels: the window "Regional Map" covers screen columns 4..72 and rows 1..23 (the desktop
// starts below the menu bar), and the map area inside its frame is screen columns 5..70 and
// rows 2..22, that is 66 x 21 cells or the 528 x 336 pixels of the viewport below.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

inline constexpr ViewSettings kMapViewport{40, 32, 568, 368, true};
inline constexpr int kMapAreaFirstColumn = kMapViewport.x1 / kCellPixelWidth;  // 5
inline constexpr int kMapAreaFirstRow = kMapViewport.y1 / kCellPixelHeight;    // 2
inline constexpr int kMapAreaColumns = (kMapViewport.x2 - kMapViewport.x1) / kCellPixelWidth;
inline constexpr int kMapAreaRows = (kMapViewport.y2 - kMapViewport.y1) / kCellPixelHeight;
inline constexpr int kMapAreaWidth = kMapViewport.x2 - kMapViewport.x1;   // 528
inline constexpr int kMapAreaHeight = kMapViewport.y2 - kMapViewport.y1;  // 336

static_assert(kMapAreaColumns == 66 && kMapAreaRows == 21);

class Surface;

struct MapPoint {
  int x = 0;
  int y = 0;
};

// The viewport point a mouse press on screen cell (column, row) stands for: the middle of the
// cell, measured from the viewport's own top-left corner, so that RegionalMap::SectorAt finds
// the node drawn under the pointer. None for a cell outside the map area.
std::optional<MapPoint> MapPointOfScreenCell(int column, int row);

// The cells of the map area for a text screen, from a screen surface the map was drawn on in
// kMapViewport: braille or block dots over the light-grey background, with the sector numbers
// and port classes of map written on top as characters. Cell (c, r) of the grid is screen cell
// (kMapAreaFirstColumn + c, kMapAreaFirstRow + r).
TerminalCellGrid MapAreaCells(const Surface& screen, const RegionalMap& map, SectorStore& store,
                              CellGlyphs glyphs);

}  // namespace nvq
