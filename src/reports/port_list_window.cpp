#include "reports/port_list_window.h"

#include <string>

#include "ui/view_bounds_rect.h"

namespace nvq {

PortListView::PortListView(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store)
    : DumpListView(bounds, vertical), store_(store) {}

std::span<const ListRow> PortListView::BuildRows(long p) {
  rows_ = PortListPageRows(store_, p);
  return rows_;
}

PortListWindow::PortListWindow(SectorStore& store)
    : ui::Dialog(ui::ToRect(kPortListLayout.window), std::string(kPortListLayout.title)) {
  ui::ScrollBar* bar = InsertDumpHeadingAndBar(*this, kPortListLayout);
  InsertDumpList(*this, kPortListLayout,
                 std::make_unique<PortListView>(ui::ToRect(kPortListLayout.list), bar, store),
                 PortListScrollLimit(store));
}

}  // namespace nvq
