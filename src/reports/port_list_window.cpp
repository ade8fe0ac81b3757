/*
 * Shows the port records in a framed window: the constructor adds heading, scroll bar and list,
 * and each draw has BuildRows read the page at the vertical scroll position from the store.
 */
#include "reports/port_list_window.h"

#include <string>

#include "ui/view_bounds_rect.h"

namespace nvq {
namespace {
constexpr const char* kPortListHelp =
    "List of known ports\n"
    "\n"
    "Sector  where the port is\n"
    "Fuel Ore, Organics, Equipment  the amount the port trades and how full\n"
    "it is, in percent of its maximum\n"
    "Negative amounts: the port buys; positive amounts: it sells\n"
    "\n"
    "Up, Down, PgUp, PgDn  scroll\n"
    "Home, End  the first and the last entry\n"
    "Alt+1..9  another window, Ctrl+F5  move this one\n"
    "Esc, Alt+F3  close\n";
}  // namespace

PortListView::PortListView(const ui::Rect& bounds, ui::ScrollBar* vertical, SectorStore& store)
    : DumpListView(bounds, vertical), store_(store) {}

std::span<const ListRow> PortListView::BuildRows(long p) {
  // Draw reads the rows through the returned span, so they are kept in the view and not in a
  // local.
  rows_ = PortListPageRows(store_, p);
  return rows_;
}

PortListWindow::PortListWindow(SectorStore& store)
    : ui::Dialog(ui::ToRect(kPortListLayout.window), std::string(kPortListLayout.title)) {
  help = kPortListHelp;
  // The list view needs this bar at construction, and InsertDumpList later raises it above the
  // list's frame.
  ui::ScrollBar* bar = InsertDumpHeadingAndBar(*this, kPortListLayout);
  InsertDumpList(*this, kPortListLayout,
                 std::make_unique<PortListView>(ui::ToRect(kPortListLayout.list), bar, store),
                 PortListScrollLimit(store));
}

}  // namespace nvq
