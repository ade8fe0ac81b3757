/*
 * Keeps the content position delta_ in step with up to two scroll bars. Where a bar exists it does
 * the clamping and reports new values through onChange, which stores them in delta_ and asks for a
 * redraw. A change of limit or size goes the other way, through UpdateBars.
 */
#include "ui/scroller.h"

#include <algorithm>

#include "ui/scroll_bar.h"

namespace nvq::ui {

Scroller::Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical)
    : View(bounds), horizontal_(horizontal), vertical_(vertical) {
  SetSelectable(true);
  // The bars may outlive this view (or die first) inside the same window, so their callbacks
  // check that it still exists.
  const std::weak_ptr<int> alive = alive_;
  if (horizontal_ != nullptr) {
    horizontal_->onChange = [this, alive](int value) {
      if (alive.expired()) return;
      delta_.x = value;
      Invalidate();
    };
  }
  if (vertical_ != nullptr) {
    vertical_->onChange = [this, alive](int value) {
      if (alive.expired()) return;
      delta_.y = value;
      Invalidate();
    };
  }
}

Scroller::~Scroller() = default;

void Scroller::SetLimit(int x, int y) {
  limit_ = {x, y};
  UpdateBars();
}

void Scroller::ScrollTo(int x, int y) {
  if (horizontal_ != nullptr) horizontal_->SetValue(x);
  if (vertical_ != nullptr) vertical_->SetValue(y);
  // An axis without a bar is clamped here, to the same range that UpdateBars gives a bar.
  if (horizontal_ == nullptr) delta_.x = std::clamp(x, 0, std::max(0, limit_.x - Width()));
  if (vertical_ == nullptr) delta_.y = std::clamp(y, 0, std::max(0, limit_.y - Height()));
  Invalidate();
}

void Scroller::UpdateBars() {
  if (horizontal_ != nullptr) {
    // The largest position puts the last column at the view's edge. A page is one column less than
    // the view, so one stays in sight as a landmark, and at least 1.
    horizontal_->SetParams(delta_.x, 0, std::max(0, limit_.x - Width()), std::max(1, Width() - 1),
                           1);
    delta_.x = horizontal_->Value();
  }
  if (vertical_ != nullptr) {
    vertical_->SetParams(delta_.y, 0, std::max(0, limit_.y - Height()), std::max(1, Height() - 1),
                         1);
    // The bar may have clamped the position: with 100 rows at position 80, growing from 20 to 30
    // rows brings it back to 70.
    delta_.y = vertical_->Value();
  }
  Invalidate();
}

void Scroller::Draw(Canvas& canvas) {
  canvas.Fill(' ', GetPalette().scrollerNormal);
}

void Scroller::HandleEvent(Event& event) {
  if (event.kind == EventKind::kWheel && vertical_ != nullptr) {
    // The bar clears the event once it has used it.
    vertical_->HandleEvent(event);
  }
}

void Scroller::SetBounds(const Rect& bounds) {
  View::SetBounds(bounds);
  UpdateBars();
}

}  // namespace nvq::ui
