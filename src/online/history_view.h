#pragma once

#include <string>

#include "online/history_ring.h"
#include "ui/scroller.h"

namespace nvq {

// The eight-line window onto the received lines of an online session: row r shows the first 78
// characters of line Delta().y + r, blanks below the last line. Its colours are those of the
// owning dialog's list entries (normal and focused).
class THistoryView : public ui::Scroller {
 public:
  THistoryView(const ui::Rect& bounds, ui::ScrollBar* vertical, const HistoryRing& history);

  // Row 1..8 as last drawn.
  const std::string& Row(int row) const { return rows_[row - 1]; }
  // Colour 1 (every row) and colour 2 of the view.
  ui::Attr Colour(int n) const;

  void Draw(ui::Canvas& canvas) override;

 private:
  const HistoryRing& history_;
  std::string rows_[8];
};

}  // namespace nvq
