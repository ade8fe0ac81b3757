#include "reports/dump_list_view.h"

#include <string>

#include "ui/scroll_bar.h"
#include "ui/static_text.h"
#include "ui/view_bounds_rect.h"

namespace nvq {

DumpListView::DumpListView(const ui::Rect& bounds, ui::ScrollBar* vertical)
    : ui::Scroller(bounds, nullptr, vertical) {}

void DumpListView::Draw(ui::Canvas& canvas) {
  canvas.Fill(' ', GetPalette().scrollerNormal);
  int y = 0;
  for (const ListRow& row : BuildRows(Delta().y)) {
    canvas.Text(0, y++, row.text, RowAttr(row.colour));
  }
}

ui::Attr DumpListView::RowAttr(std::uint8_t /*colour*/) const {
  return GetPalette().scrollerNormal;
}

ui::ScrollBar* InsertDumpHeadingAndBar(ui::Dialog& window, const DumpWindowLayout& layout) {
  if (!layout.heading.empty()) {
    window.Insert(std::make_unique<ui::StaticText>(ui::ToRect(layout.headingBounds),
                                                   std::string(layout.heading)));
  }
  return window.StandardScrollBar(true);
}

void InsertDumpList(ui::Dialog& window, const DumpWindowLayout& layout,
                    std::unique_ptr<DumpListView> list, ScrollLimit limit) {
  list->growMode = ui::kGrowHiX | ui::kGrowHiY;
  list->SetLimit(limit.x, limit.y);
  list->framed = layout.framed;
  ui::ScrollBar* bar = list->VerticalBar();
  window.Insert(std::move(list));
  // The list's frame runs down the window's right edge, where the scroll bar stands: the bar is
  // drawn over it so that it stays visible.
  if (layout.framed && bar != nullptr) window.BringToFront(*bar);
}

}  // namespace nvq
