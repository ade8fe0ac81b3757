#include "ui/desktop.h"

namespace nvq::ui {

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  growMode = kGrowHiX | kGrowHiY;
  SetSelectable(true);
}

void Desktop::Draw(Canvas& canvas) {
  canvas.Fill(kDesktopPattern, AppColours::Classic().desktop);
  DrawChildren(canvas);
}

Rect Desktop::Centered(int width, int height) const {
  const int x = (Width() - width) / 2;
  const int y = (Height() - height) / 2;
  return {x < 0 ? 0 : x, y < 0 ? 0 : y, (x < 0 ? 0 : x) + width, (y < 0 ? 0 : y) + height};
}

}  // namespace nvq::ui
