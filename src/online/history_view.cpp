/*
 * Turns a window of the history ring into full-width rows and paints them. Draw rebuilds its row
 * buffers from the ring each time, so the view keeps no copy that could go stale between draws.
 */
#include "online/history_view.h"

#include <algorithm>

#include "online/online_dialog.h"

namespace nvq {

THistoryView::THistoryView(const ui::Rect& bounds, ui::ScrollBar* vertical,
                           const HistoryRing& history)
    : ui::Scroller(bounds, nullptr, vertical), history_(history) {}

ui::Attr THistoryView::Colour(int n) const {
  const ui::Palette& p = GetPalette();
  return n == 2 ? p.listFocused : p.listNormal;
}

void THistoryView::Draw(ui::Canvas& canvas) {
  constexpr auto kWidth = static_cast<std::size_t>(online_dialog::kHistoryRowWidth);
  for (int row = 1; row <= online_dialog::kHistoryRows; ++row) {
    std::string& text = rows_[row - 1];
    const int line = Delta().y + row;
    text.assign(line <= history_.LineCount() ? history_.Line(line).substr(0, kWidth) : "");
    text.resize(kWidth, ' ');
    canvas.Text(0, row - 1, text, Colour(1));
  }
}

}  // namespace nvq
