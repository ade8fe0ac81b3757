/*
 * Keeps the regional map ready as text cells, with one node highlighted. Redraw renders the map to
 * pixels, converts them and stores the result in drawn_; shown_ is that grid plus the highlight.
 * Moving the highlight therefore only rebuilds shown_, while choosing a new centre redraws
 * everything.
 */
#include "map/map_area_screen.h"

#include "map/map_area.h"
#include "map/map_drawing.h"

namespace nvq {

MapAreaScreen::MapAreaScreen(SectorStore& store, CellGlyphs glyphs)
    : store_(store), glyphs_(glyphs), screen_(kScreenWidth, kScreenHeight), gfx_(screen_) {
  Redraw();
}

void MapAreaScreen::Redraw() {
  const ViewSettings& v = kMapViewport;
  gfx_.SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
  DrawMapArea(store_, gfx_, map_);
  labels_ = MapNodeLabels(store_, map_);
  drawn_ = MapAreaCells(screen_, map_, store_, glyphs_);
  // The highlight is a node number counted from 1, with 0 for none, so array accesses subtract 1.
  // Each redraw puts it back on the first node.
  highlight_ = map_.NodeCount() > 0 ? 1 : 0;
  ShowHighlight();
  ++redraws_;
}

std::uint16_t MapAreaScreen::HighlightedSector() const {
  return highlight_ == 0 ? 0 : map_.MapNodes[highlight_ - 1].Sector;
}

void MapAreaScreen::MoveHighlight(MapDirection direction) {
  const std::size_t next = NodeInDirection(map_, highlight_, direction);
  if (next == highlight_) return;
  highlight_ = next;
  ShowHighlight();
}

// The highlighted label is written once more on top of all others, so that it shows even where
// a later node's label covered it.
void MapAreaScreen::ShowHighlight() {
  // Starting again from the grid without a highlight removes the previous one.
  shown_ = drawn_;
  if (highlight_ == 0) return;
  MapLabel label = labels_[highlight_ - 1];
  label.Background = kHighlightBackground;
  OverlayMapLabels(shown_, {label});
}

std::uint16_t MapAreaScreen::SectorAtCell(int column, int row) const {
  // Takes grid coordinates: cell (0, 0) is screen cell (5, 2) and tests viewport point (4, 8).
  // Cells outside the map area give 0.
  const std::optional<MapPoint> point =
      MapPointOfScreenCell(kMapAreaFirstColumn + column, kMapAreaFirstRow + row);
  return point ? map_.SectorAt(point->x, point->y) : 0;
}

bool MapAreaScreen::CentreOn(std::uint16_t sector) {
  if (!store_.ValidSector(sector)) return false;
  SectorRecord rec;
  store_.ReadSectorInto(rec, sector);
  // A sector whose first warp is 0 is refused, and the old centre and picture stay.
  if (rec.Warps[0] == 0) return false;
  // Redraw takes no sector, so the new centre has to be in the store before it runs.
  store_.CenterSector = sector;
  Redraw();
  return true;
}

}  // namespace nvq
