/*
 * Turns mouse, wheel and key input into a new value and draws the thumb where that value falls.
 * Every change of value goes through SetParams, which clamps it, stores it and then calls
 * onChange, so the event code can add or subtract steps without checking the ends. ThumbPosition
 * maps a value to a cell and ValueAt maps a cell back to a value while the thumb is dragged.
 */
#include "ui/scroll_bar.h"

#include <algorithm>

namespace nvq::ui {
namespace {
constexpr std::uint8_t kUpArrow = 0x1E;
constexpr std::uint8_t kDownArrow = 0x1F;
constexpr std::uint8_t kLeftArrow = 0x11;
constexpr std::uint8_t kRightArrow = 0x10;
constexpr std::uint8_t kTrack = 0xB1;
constexpr std::uint8_t kThumb = 0xFE;
constexpr int kWheelLines = 3;
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {}

void ScrollBar::SetParams(int value, int min, int max, int pageStep, int arrowStep) {
  if (max < min) max = min;
  value = std::clamp(value, min, max);
  const bool moved = value != value_;
  const bool changed = moved || min != min_ || max != max_;
  value_ = value;
  min_ = min;
  max_ = max;
  pageStep_ = pageStep;
  arrowStep_ = arrowStep;
  // A change of step sizes alone needs no redraw. onChange comes last so that a callback reading
  // the bar finds the new state.
  if (changed) Invalidate();
  if (moved && onChange) onChange(value_);
}

// The cells between the arrows are 1 to Length() - 2, which gives the thumb Length() - 3 steps of
// travel. Adding half the range rounds to the nearest cell: in a bar of length 10, value 50 of
// 0..100 gives (50 * 7 + 50) / 100 = 4, so cell 5.
int ScrollBar::ThumbPosition() const {
  const int track = Length() - 3;
  if (track <= 0 || max_ == min_) return 1;
  return 1 + static_cast<int>((static_cast<long long>(value_ - min_) * track + (max_ - min_) / 2) /
                              (max_ - min_));
}

// Rounds to the nearest value for a cell. In a bar of length 10 over 0..100, cell 1 gives 0, cell
// 5 gives 57 and cell 8 gives 100.
int ScrollBar::ValueAt(int position) const {
  const int track = Length() - 3;
  if (track <= 0) return min_;
  return min_ + static_cast<int>(
                    (static_cast<long long>(position - 1) * (max_ - min_) + track / 2) / track);
}

void ScrollBar::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  const int length = Length();
  const int thumb = ThumbPosition();
  for (int i = 0; i < length; ++i) {
    std::uint8_t ch = kTrack;
    Attr attr = p.scrollBarPage;
    // The arrows are tested before the thumb, so they win in a bar too short for both.
    if (i == 0) {
      ch = Vertical() ? kUpArrow : kLeftArrow;
      attr = p.scrollBarIcons;
    } else if (i == length - 1) {
      ch = Vertical() ? kDownArrow : kRightArrow;
      attr = p.scrollBarIcons;
    } else if (i == thumb) {
      ch = kThumb;
      attr = p.scrollBarIcons;
    }
    if (Vertical()) {
      canvas.Put(0, i, ch, attr);
    } else {
      canvas.Put(i, 0, ch, attr);
    }
  }
}

void ScrollBar::HandleEvent(Event& event) {
  switch (event.kind) {
    case EventKind::kMouseDown: {
      const int at = Along(MakeLocal(event.where));
      const int thumb = ThumbPosition();
      if (at <= 0) {
        SetValue(value_ - arrowStep_);
      } else if (at >= Length() - 1) {
        SetValue(value_ + arrowStep_);
      } else if (at < thumb) {
        SetValue(value_ - pageStep_);
      } else if (at > thumb) {
        SetValue(value_ + pageStep_);
      } else {
        // The capture keeps the drag going when the pointer leaves the bar; the button's release
        // ends it.
        dragging_ = true;
        CaptureMouse();
      }
      event.Clear();
      return;
    }
    case EventKind::kMouseMove:
    case EventKind::kMouseUp:
      if (dragging_) {
        // A pointer beyond the arrows counts as the nearest end of the track. The inner max keeps
        // the upper bound from falling below 1 in very short bars, which std::clamp does not
        // allow.
        const int at = std::clamp(Along(MakeLocal(event.where)), 1, std::max(1, Length() - 2));
        SetValue(ValueAt(at));
        if (event.kind == EventKind::kMouseUp) {
          dragging_ = false;
          ReleaseMouse();
        }
        event.Clear();
      }
      return;
    case EventKind::kWheel:
      SetValue(value_ + event.wheel * kWheelLines * arrowStep_);
      event.Clear();
      return;
    // A key the bar does not use returns uncleared, so others can still take it. A key it does use
    // is cleared even when the value is already at its end.
    case EventKind::kKey: {
      int target = value_;
      const Key k = event.key;
      if (Vertical()) {
        if (k == kKeyUp)
          target -= arrowStep_;
        else if (k == kKeyDown)
          target += arrowStep_;
        else if (k == kKeyPageUp)
          target -= pageStep_;
        else if (k == kKeyPageDown)
          target += pageStep_;
        else if (k == kKeyCtrlPageUp || k == kKeyHome)
          target = min_;
        else if (k == kKeyCtrlPageDown || k == kKeyEnd)
          target = max_;
        else
          return;
      } else {
        if (k == kKeyLeft)
          target -= arrowStep_;
        else if (k == kKeyRight)
          target += arrowStep_;
        else if (k == kKeyHome)
          target = min_;
        else if (k == kKeyEnd)
          target = max_;
        else
          return;
      }
      SetValue(target);
      event.Clear();
      return;
    }
    default:
      return;
  }
}

}  // namespace nvq::ui
