#pragma once

namespace nvq {

// A view's rectangle as handed to the toolkit: x1,y1 inclusive, x2,y2 exclusive, relative to
// the owner (the desktop for a dialog, the dialog for a control).
struct ViewBounds {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

}  // namespace nvq
