/*
 * Shows the tunnel table in a scrolling window. Constructing the window runs the search, which
 * rebuilds the caller's table, and then sets the scroll range from the resulting count. Drawing
 * reads the table each time, so a window opened earlier over the same table shows the newest
 * search's lines within its own scroll range.
 */
#include "navigation/tunnel_window.h"

#include <memory>
#include <string>

#include "ui/view_bounds_rect.h"

namespace nvq {
namespace {
constexpr const char* kTunnelHelp =
    "Known tunnels\n"
    "\n"
    "Each row: a corridor of sectors that ends in a dead end, from its\n"
    "entrance to the dead end. Grey sectors: unexplored\n"
    "Setup's \"Known tunnels only\" leaves out tunnels with unexplored ends\n"
    "\n"
    "Up, Down, PgUp, PgDn  scroll\n"
    "Home, End  the first and the last entry\n"
    "Alt+1..9  another window, Ctrl+F5  move this one\n"
    "Esc, Alt+F3  close\n";
}  // namespace

TTunnelView::TTunnelView(const ui::Rect& bounds, ui::ScrollBar* vertical, const TunnelTable& table)
    : ui::Scroller(bounds, nullptr, vertical), table_(table) {}

void TTunnelView::Draw(ui::Canvas& canvas) {
  for (int row = 0; row < kTunnelViewRows; ++row) {
    int column = 0;
    for (TunnelCell cell : table_.Line(Delta().y + row + 1)) {
      if (cell == 0) cell = kBlankTunnelCell;
      // Each cell carries its own screen attribute (explored or not), shown as it is.
      canvas.Put(column++, row, static_cast<std::uint8_t>(CellCharacter(cell)),
                 CellAttribute(cell));
    }
  }
}

TTunnelWindow::TTunnelWindow(SectorStore& store, TunnelTable& table,
                             const TunnelSearchOptions& options, OperationFeedback& feedback)
    : ui::Dialog(ui::ToRect(kTunnelWindowBounds), std::string(kTunnelWindowTitle)) {
  help = kTunnelHelp;
  // Must run before the count is read, since the scroll limit below depends on it.
  SearchTunnels(store, table, options, feedback);
  TunnelCount_ = table.TunnelCount();
  ui::ScrollBar* bar = StandardScrollBar(true);
  auto view = std::make_unique<TTunnelView>(ui::ToRect(kTunnelViewBounds), bar, table);
  const ScrollLimit limit = TunnelScrollLimit(TunnelCount_);
  view->SetLimit(limit.x, limit.y);
  Insert(std::move(view));
}

}  // namespace nvq
