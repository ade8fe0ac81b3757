/*
 * Draws small framed boxes in the middle of an area, one with a line of text and one with a
 * progress bar below it. Both are sized once, from the text they are created with, and share the
 * helpers for placing, text and window settings. SetPosition reports whether the picture changed,
 * so a caller can skip needless screen updates.
 */
#include "ui/status_box.h"

#include <algorithm>

#include "ui/static_text.h"

namespace nvq::ui {
namespace {
constexpr int kMinWidth = 40;
constexpr std::uint8_t kBarFull = 0xDB;
constexpr std::uint8_t kBarEmpty = 0xB1;
constexpr int kPercentWidth = 5;

// The box is at least 40 wide but never wider than the area. In an area of 80 by 25, a text of 50
// characters and a height of 3 give width 56 at column 12, row 11.
Rect CentredBox(std::string_view text, int height, Point area) {
  const int width = std::min(std::max(kMinWidth, static_cast<int>(text.size()) + 6), area.x);
  const int x = std::max(0, (area.x - width) / 2);
  const int y = std::max(0, (area.y - height) / 2);
  return {x, y, x + width, y + height};
}

// Keeps two columns free at each side and cuts off text that is longer. The centre mark is removed
// first, so it neither shows nor counts towards the width.
void DrawText(Canvas& canvas, std::string_view text, int y, Attr attr) {
  const bool centred = !text.empty() && text[0] == kCentreMark;
  if (centred) text.remove_prefix(1);
  const int room = canvas.Width() - 4;
  if (static_cast<int>(text.size()) > room) text = text.substr(0, static_cast<std::size_t>(room));
  const int x = centred ? (canvas.Width() - static_cast<int>(text.size())) / 2 : 2;
  canvas.Text(x, y, text, attr);
}

void MakePassive(Window& box) {
  box.SetSelectable(false);
  box.movable = false;
  box.closable = false;
  box.SetPalette(Palette::Gray());
}
}  // namespace

// The base class is initialised before text_, so CentredBox still measures the full text before it
// is moved away.
StatusBoxView::StatusBoxView(std::string text, Point area)
    : Window(CentredBox(text, 3, area), ""), text_(std::move(text)) {
  MakePassive(*this);
}

void StatusBoxView::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.background);
  // The active frame colour is used without asking for the focus, as the box cannot be selected.
  canvas.Frame(Extent(), FrameStyle::kDouble, p.frameActive);
  DrawText(canvas, text_, 1, p.staticText);
}

ProgressBoxView::ProgressBoxView(std::string text, double total, Point area)
    : Window(CentredBox(text, 4, area), ""), text_(std::move(text)), total_(total) {
  MakePassive(*this);
}

// The position is kept, so the same position then stands for a different share.
void ProgressBoxView::SetTotal(double total) {
  total_ = total;
  Invalidate();
}

int ProgressBoxView::Percent() const {
  if (total_ <= 0) return 0;
  return static_cast<int>(std::clamp(position_ / total_, 0.0, 1.0) * 100.0);
}

int ProgressBoxView::FilledCells() const {
  const int cells = Width() - 4 - kPercentWidth;
  if (total_ <= 0 || cells <= 0) return 0;
  return static_cast<int>(std::clamp(position_ / total_, 0.0, 1.0) * cells);
}

// Small steps often change nothing visible: in a box 40 wide with a total of 1000, going from 500
// to 501 stays at 50% and 15 cells, so it returns false.
bool ProgressBoxView::SetPosition(double position) {
  const int percent = Percent();
  const int filled = FilledCells();
  position_ = position;
  const bool changed = percent != Percent() || filled != FilledCells();
  if (changed) Invalidate();
  return changed;
}

void ProgressBoxView::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.background);
  canvas.Frame(Extent(), FrameStyle::kDouble, p.frameActive);
  DrawText(canvas, text_, 1, p.staticText);
  const int cells = Width() - 4 - kPercentWidth;
  const int filled = FilledCells();
  for (int i = 0; i < cells; ++i) {
    canvas.Put(2 + i, 2, i < filled ? kBarFull : kBarEmpty, p.scrollBarPage);
  }
  const std::string percent = std::to_string(Percent()) + "%";
  // Placed from the right, so the percent sign stays in its column as the number grows.
  canvas.Text(Width() - 2 - static_cast<int>(percent.size()), 2, percent, p.staticText);
}

}  // namespace nvq::ui
