#pragma once

#include <memory>

#include "ui/view.h"

namespace nvq::ui {

class ScrollBar;

// A window onto content larger than the view: Delta() is the content position shown at the
// top-left cell, Limit() the size of the content. The scroll bars (either may be null) move
// the position. A program derives from it and writes the rows of Delta().y on in Draw, with
// the colours of GetPalette() (scrollerNormal, scrollerSelected, scrollerDim).
class Scroller : public View {
 public:
  Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical);
  ~Scroller() override;

  Point Delta() const { return delta_; }
  Point Limit() const { return limit_; }
  // The bars let the position run from 0 to limit less the view's size.
  void SetLimit(int x, int y);
  void ScrollTo(int x, int y);
  ScrollBar* HorizontalBar() const { return horizontal_; }
  ScrollBar* VerticalBar() const { return vertical_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetBounds(const Rect& bounds) override;

 private:
  void UpdateBars();

  ScrollBar* horizontal_;
  ScrollBar* vertical_;
  Point delta_;
  Point limit_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace nvq::ui
