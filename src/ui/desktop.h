#pragma once

#include "ui/group.h"

namespace nvq::ui {

// The area between the menu bar and the status line, where windows and dialogs live.
class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  void Draw(Canvas& canvas) override;
  // Alt+1..9 bring the window of that number to the front, Alt+F3 closes the front window.
  void HandleEvent(Event& event) override;
  // Gives each non-modal window without a number the lowest one of 1..9 that is free.
  void NumberWindows();
  // Bounds of a width x height view in the middle of the desktop.
  Rect Centered(int width, int height) const;
};

}  // namespace nvq::ui
