#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/graphics.h"
#include "gfx/surface.h"
#include "gfx/terminal_cells.h"
#include "map/map_highlight.h"
#include "map/map_label.h"
#include "map/regional_map.h"
#include "universe/sector_store.h"

namespace nvq {

// The map area as the map window shows it, without the window: the map around
// store.CenterSector drawn on a screen surface, its node table, its text cells, and a highlighted
// node that the arrow keys move. The store and the universe in it must outlive this object.
class MapAreaScreen {
 public:
  // Draws the map around the store's centre at once.
  MapAreaScreen(SectorStore& store, CellGlyphs glyphs);

  // Lays out and draws the map around store.CenterSector again; the highlight goes to the centre.
  // An area whose centre is not a sector of the universe stays empty.
  void Redraw();
  // How often the map has been drawn, the first time included.
  int RedrawCount() const { return redraws_; }

  const RegionalMap& Map() const { return map_; }
  // The cells of the map area, the highlighted node's label marked: cell (0, 0) is the area's
  // top-left cell.
  const TerminalCellGrid& Cells() const { return shown_; }

  // The highlighted node (1-based), 0 on an empty map.
  std::size_t Highlight() const { return highlight_; }
  std::uint16_t HighlightedSector() const;
  void MoveHighlight(MapDirection direction);

  // The sector of the last node within reach of the middle of cell (column, row) of the area; 0
  // when there is none.
  std::uint16_t SectorAtCell(int column, int row) const;
  // Makes sector the centre and redraws the map around it, when the sector's warps are recorded;
  // otherwise changes nothing and returns false. The current centre is redrawn as it is.
  bool CentreOn(std::uint16_t sector);

  // The background that marks the highlighted node's label.
  static constexpr std::uint8_t kHighlightBackground = colour::kBlue;

 private:
  void ShowHighlight();

  SectorStore& store_;
  CellGlyphs glyphs_;
  Surface screen_;
  Graphics gfx_;
  RegionalMap map_;
  std::vector<MapLabel> labels_;
  TerminalCellGrid drawn_;  // the cells as drawn, without the highlight
  TerminalCellGrid shown_;
  std::size_t highlight_ = 0;
  int redraws_ = 0;
};

}  // namespace nvq
