/*
 * Adds a bar and a percentage on the row below the text of a status box. Both are worked out from
 * position_ and total_ whenever they are needed, and SetPosition compares them before and after to
 * decide on a redraw.
 */
#include "ui/progress_box_view.h"

#include <algorithm>

namespace nvq::ui {
namespace {
constexpr int kProgressHeight = 4;
constexpr std::uint8_t kBarFull = 0xDB;
constexpr std::uint8_t kBarEmpty = 0xB1;
constexpr int kPercentWidth = 5;
}  // namespace

ProgressBoxView::ProgressBoxView(std::string text, double total, Point area)
    : StatusBoxView(std::move(text), area, kProgressHeight), total_(total) {}

void ProgressBoxView::SetTotal(double total) {
  total_ = total;
  Invalidate();
}

// Rounds down, so 999 of 1000 shows 99%. A total of zero or less gives 0 and avoids the division.
int ProgressBoxView::Percent() const {
  if (total_ <= 0) return 0;
  return static_cast<int>(std::clamp(position_ / total_, 0.0, 1.0) * 100.0);
}

// Two columns stay free at each side, and kPercentWidth holds "100%" and a gap: a box 40 wide has
// 31 cells.
int ProgressBoxView::BarCells() const {
  return Width() - 4 - kPercentWidth;
}

int ProgressBoxView::FilledCells() const {
  if (total_ <= 0 || BarCells() <= 0) return 0;
  return static_cast<int>(std::clamp(position_ / total_, 0.0, 1.0) * BarCells());
}

bool ProgressBoxView::SetPosition(double position) {
  const int percent = Percent();
  const int filled = FilledCells();
  position_ = position;
  const bool changed = percent != Percent() || filled != FilledCells();
  if (changed) Invalidate();
  return changed;
}

// The base class fills the whole box, so it has to draw before the bar.
void ProgressBoxView::Draw(Canvas& canvas) {
  StatusBoxView::Draw(canvas);
  const Palette& p = GetPalette();
  const int filled = FilledCells();
  for (int i = 0; i < BarCells(); ++i) {
    canvas.Put(2 + i, 2, i < filled ? kBarFull : kBarEmpty, p.scrollBarPage);
  }
  const std::string percent = std::to_string(Percent()) + "%";
  canvas.Text(Width() - 2 - static_cast<int>(percent.size()), 2, percent, p.staticText);
}

}  // namespace nvq::ui
