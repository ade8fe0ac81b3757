/*
 * Lists the areas of a SectorStore in a window: the constructor wires a scroll bar to the list
 * view, and each draw then has BuildRows fetch the page at the scroll position.
 */
#include "reports/area_list_window.h"

#include <string>

#include "ui/view_bounds_rect.h"

namespace nvq {
namespace {
constexpr const char* kAreaListHelp =
    "List of areas\n"
    "\n"
    "(n) name  the area, in the order it was first seen\n"
    "the row below it: the sectors filed under the area\n"
    "\n"
    "Up, Down, PgUp, PgDn  scroll\n"
    "Home, End  the first and the last entry\n"
    "Alt+1..9  another window, Ctrl+F5  move this one\n"
    "Esc, Alt+F3  close\n";
}  // namespace

AreaListView::AreaListView(const ui::Rect& bounds, ui::ScrollBar* vertical,
                           const SectorStore& store)
    : DumpListView(bounds, vertical), store_(store) {}

std::span<const ListRow> AreaListView::BuildRows(long p) {
  // The returned span points into rows_, so the page must stay in the member while Draw reads it.
  rows_ = AreaListPageRows(store_, p);
  return rows_;
}

AreaListWindow::AreaListWindow(const SectorStore& store)
    : ui::Dialog(ui::ToRect(kAreaListLayout.window), std::string(kAreaListLayout.title)) {
  help = kAreaListHelp;
  // The bar is made first because the view's constructor takes it.
  ui::ScrollBar* bar = InsertDumpHeadingAndBar(*this, kAreaListLayout);
  InsertDumpList(*this, kAreaListLayout,
                 std::make_unique<AreaListView>(ui::ToRect(kAreaListLayout.list), bar, store),
                 AreaListScrollLimit(store));
}

}  // namespace nvq
