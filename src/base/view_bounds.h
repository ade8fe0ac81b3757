#pragma once

namespace nvq {

// A rectangle of screen cells as the toolkit takes it: (x1, y1) is the top-left cell, (x2, y2)
// lies one past the bottom-right one, relative to the owner of the view.
struct ViewBounds {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  constexpr int Width() const { return x2 - x1; }
  constexpr int Height() const { return y2 - y1; }
};

// The scroll limit of a scroller: the size of what it scrolls over.
struct ScrollLimit {
  int x = 0;
  int y = 0;
};

// The largest scroll position a scroller of viewRows rows reaches under limitY.
constexpr int MaxScrollPosition(int limitY, int viewRows) {
  return limitY > viewRows ? limitY - viewRows : 0;
}

}  // namespace nvq
