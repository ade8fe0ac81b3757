#include "reports/sector_list_window.h"

#include <string>

#include "ui/view_bounds_rect.h"

namespace nvq {

SectorListView::SectorListView(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store)
    : DumpListView(bounds, vertical), store_(store) {}

std::span<const ListRow> SectorListView::BuildRows(long p) {
  rows_ = SectorListPageRows(store_, p);
  return rows_;
}

ui::Attr SectorListView::RowAttr(std::uint8_t colour) const {
  const ui::Palette& palette = GetPalette();
  return colour == kUnexploredSectorColour ? palette.scrollerDim : palette.scrollerNormal;
}

SectorListWindow::SectorListWindow(SectorStore& store)
    : ui::Dialog(ui::ToRect(kSectorListLayout.window), std::string(kSectorListLayout.title)) {
  ui::ScrollBar* bar = InsertDumpHeadingAndBar(*this, kSectorListLayout);
  InsertDumpList(*this, kSectorListLayout,
                 std::make_unique<SectorListView>(ui::ToRect(kSectorListLayout.list), bar, store),
                 SectorListScrollLimit(store));
}

}  // namespace nvq
