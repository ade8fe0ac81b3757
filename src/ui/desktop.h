#pragma once

#include "ui/group.h"

namespace nvq::ui {

// The area between the menu bar and the status line, where windows and dialogs live.
class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  void Draw(Canvas& canvas) override;
  // Bounds of a width x height view in the middle of the desktop.
  Rect Centered(int width, int height) const;
};

}  // namespace nvq::ui
