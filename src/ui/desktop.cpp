/*
 * Paints the patterned background with the windows over it and lets the keyboard reach them by
 * number. Numbers are handed out before a draw and before an Alt+digit lookup, so inserting a
 * window needs no extra call. Keys go through the group first, and what it leaves over is tried as
 * a desktop shortcut.
 */
#include "ui/desktop.h"

#include <array>

#include "ui/application.h"
#include "ui/window.h"

namespace nvq::ui {

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  growMode = kGrowHiX | kGrowHiY;
  SetSelectable(true);
}

void Desktop::Draw(Canvas& canvas) {
  NumberWindows();
  canvas.Fill(kDesktopPattern, AppColours::Classic().desktop);
  DrawChildren(canvas);
}

void Desktop::NumberWindows() {
  std::array<bool, 10> used{};
  for (View* child : Children()) {
    if (auto* window = dynamic_cast<Window*>(child); window && window->number > 0) {
      used[static_cast<std::size_t>(window->number)] = true;
    }
  }
  // A second pass, so that numbers held further down the list are known first: with 1 and 3 taken,
  // a new window gets 2. With 1 to 9 all taken it stays at 0 and is tried again next time.
  for (View* child : Children()) {
    auto* window = dynamic_cast<Window*>(child);
    if (window == nullptr || window->number != 0) continue;
    if (const Application* app = App(); app != nullptr && app->IsExecuting(*window)) continue;
    for (int n = 1; n <= 9; ++n) {
      if (!used[static_cast<std::size_t>(n)]) {
        used[static_cast<std::size_t>(n)] = true;
        window->number = n;
        break;
      }
    }
  }
}

void Desktop::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.kind != EventKind::kKey) return;
  const Key key = event.key;
  if (key >= AltKey('1') && key <= AltKey('9')) {
    NumberWindows();
    const int n = static_cast<int>(key - AltKey('0'));
    for (View* child : Children()) {
      auto* window = dynamic_cast<Window*>(child);
      if (window != nullptr && window->number == n) {
        BringToFront(*window);
        window->Select();
        break;
      }
    }
    event.Clear();
  } else if (key == AltFunctionKey(3)) {
    if (auto* window = dynamic_cast<Window*>(Current()); window && window->closable) {
      window->Close();
    }
    event.Clear();
  }
}

// An 80 x 23 desktop puts a 56 x 13 view at (12, 5, 68, 18). A view that is too large starts at 0
// and keeps its size, running over the right or bottom edge.
Rect Desktop::Centered(int width, int height) const {
  const int x = (Width() - width) / 2;
  const int y = (Height() - height) / 2;
  return {x < 0 ? 0 : x, y < 0 ? 0 : y, (x < 0 ? 0 : x) + width, (y < 0 ? 0 : y) + height};
}

}  // namespace nvq::ui
