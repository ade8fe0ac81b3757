#include "reports/area_list_window.h"

#include <string>

#include "ui/view_bounds_rect.h"

namespace nvq {

AreaListView::AreaListView(const ui::Rect& bounds, ui::ScrollBar* vertical,
                           const SectorStore& store)
    : DumpListView(bounds, vertical), store_(store) {}

std::span<const ListRow> AreaListView::BuildRows(long p) {
  rows_ = AreaListPageRows(store_, p);
  return rows_;
}

AreaListWindow::AreaListWindow(const SectorStore& store)
    : ui::Dialog(ui::ToRect(kAreaListLayout.window), std::string(kAreaListLayout.title)) {
  ui::ScrollBar* bar = InsertDumpHeadingAndBar(*this, kAreaListLayout);
  InsertDumpList(*this, kAreaListLayout,
                 std::make_unique<AreaListView>(ui::ToRect(kAreaListLayout.list), bar, store),
                 AreaListScrollLimit(store));
}

}  // namespace nvq
