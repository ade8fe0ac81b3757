#pragma once

#include "ui/geometry.h"
#include "universe/view_bounds.h"

namespace nvq {

// The toolkit's rectangle of a layout's bounds; both count x2 and y2 as one past the last cell.
constexpr ui::Rect ToRect(const ViewBounds& b) {
  return ui::Rect{b.x1, b.y1, b.x2, b.y2};
}

}  // namespace nvq
