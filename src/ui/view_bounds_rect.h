#pragma once

#include "base/view_bounds.h"
#include "ui/geometry.h"

namespace nvq::ui {

// The toolkit's rectangle for bounds that the core gives as ViewBounds (same convention: x2 and
// y2 lie one past the last cell).
constexpr Rect ToRect(const ViewBounds& bounds) {
  return {bounds.x1, bounds.y1, bounds.x2, bounds.y2};
}

}  // namespace nvq::ui
