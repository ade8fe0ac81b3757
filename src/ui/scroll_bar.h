#pragma once

#include <functional>

#include "ui/view.h"

namespace nvq::ui {

// A scroll bar with arrows at the ends and a thumb that shows value within min..max; vertical
// when taller than wide. The mouse steps by the arrows, pages by the track and drags the thumb;
// with postProcess set it also takes Up, Down, PageUp, PageDown, Ctrl+PageUp and Ctrl+PageDown
// (Left, Right, Home and End for a horizontal bar) that the focused view left alone.
class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  int Value() const { return value_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int PageStep() const { return pageStep_; }
  int ArrowStep() const { return arrowStep_; }
  bool Vertical() const { return Height() >= Width(); }

  // Clamps value into min..max (max below min counts as min) and calls onChange when the value
  // moved.
  void SetParams(int value, int min, int max, int pageStep, int arrowStep);
  void SetValue(int value) { SetParams(value, min_, max_, pageStep_, arrowStep_); }
  void SetRange(int min, int max) { SetParams(value_, min, max, pageStep_, arrowStep_); }

  // Told every new value; the scroller or list that the bar moves sets it.
  std::function<void(int)> onChange;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  int Length() const { return Vertical() ? Height() : Width(); }
  int ThumbPosition() const;
  int Along(Point local) const { return Vertical() ? local.y : local.x; }
  int ValueAt(int position) const;

  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int pageStep_ = 1;
  int arrowStep_ = 1;
  bool dragging_ = false;
};

}  // namespace nvq::ui
