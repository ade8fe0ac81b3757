#pragma once

#include <algorithm>

namespace nvq::ui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point other) const { return {x + other.x, y + other.y}; }
  Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

// A rectangle of cells from (x1, y1) up to, but not including, (x2, y2). A view's bounds are
// relative to its owner: a dialog at (9, 2, 65, 15) on the desktop is 56 columns wide and 13
// rows high, its top-left cell at column 9, row 2 of the desktop.
struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  constexpr Rect() = default;
  constexpr Rect(int ax1, int ay1, int ax2, int ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}

  friend bool operator==(const Rect&, const Rect&) = default;

  int Width() const { return x2 - x1; }
  int Height() const { return y2 - y1; }
  bool Empty() const { return x2 <= x1 || y2 <= y1; }
  Point TopLeft() const { return {x1, y1}; }
  bool Contains(Point p) const { return p.x >= x1 && p.x < x2 && p.y >= y1 && p.y < y2; }

  Rect Moved(int dx, int dy) const { return {x1 + dx, y1 + dy, x2 + dx, y2 + dy}; }
  // Grows every side by dx columns and dy rows; negative values shrink.
  Rect Grown(int dx, int dy) const { return {x1 - dx, y1 - dy, x2 + dx, y2 + dy}; }
  Rect Intersected(const Rect& other) const {
    Rect r{std::max(x1, other.x1), std::max(y1, other.y1), std::min(x2, other.x2),
           std::min(y2, other.y2)};
    if (r.Empty()) return {};
    return r;
  }
};

}  // namespace nvq::ui
