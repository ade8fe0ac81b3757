/*
 * Draws the visible part of the stored pair lines, fetching each row through the store on every
 * draw.
 */
#include "trade/pairs_scroller.h"

#include "trade/pairs_window_layout.h"

namespace nvq {

TPairsScroller::TPairsScroller(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store)
    : ui::Scroller(bounds, nullptr, vertical), store_(store) {
  growMode = ui::kGrowHiX | ui::kGrowHiY;
}

void TPairsScroller::Draw(ui::Canvas& canvas) {
  const ui::Attr normal = GetPalette().scrollerNormal;
  canvas.Fill(' ', normal);
  for (int row = 0; row < Height(); ++row) {
    canvas.Text(0, row, PairsScrollerLine(store_, row, Delta().y), normal);
  }
}

}  // namespace nvq
