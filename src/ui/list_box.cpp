/*
 * Shows a scrolling column of texts and keeps one of them current. Keys, clicks and wheel steps
 * end in SetCurrentItem, which clamps the index, scrolls it into view, moves the scroll bar and
 * then notifies onCurrentChanged; a change made at the bar takes the reverse path through the
 * callback set in the constructor. The state they share is current_, -1 while the list is empty,
 * and top_, the item on the first row.
 */
#include "ui/list_box.h"

#include <algorithm>

#include "ui/scroll_bar.h"

namespace nvq::ui {
namespace {
std::uint8_t Lower(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + 32) : c;
}
}  // namespace

ListBox::ListBox(const Rect& bounds, ScrollBar* vertical) : View(bounds), vertical_(vertical) {
  SetSelectable(true);
  if (vertical_ != nullptr) {
    const std::weak_ptr<int> alive = alive_;
    vertical_->onChange = [this, alive](int value) {
      // The bar may outlive the list, so the callback holds a weak reference to alive_ and does
      // nothing once the list is gone. An equal value is ignored: SetCurrentItem sets current_
      // before SetValue, so an echo from the bar gives no second notification.
      if (alive.expired() || value == current_) return;
      current_ = value;
      KeepCurrentVisible();
      if (onCurrentChanged) onCurrentChanged(current_);
    };
  }
}

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  top_ = 0;
  current_ = items_.empty() ? -1 : 0;
  UpdateBar();
  Invalidate();
  if (onCurrentChanged && current_ >= 0) onCurrentChanged(current_);
}

void ListBox::SetCurrentItem(int item) {
  if (items_.empty()) return;
  item = std::clamp(item, 0, static_cast<int>(items_.size()) - 1);
  if (item == current_) return;
  current_ = item;
  KeepCurrentVisible();
  if (vertical_ != nullptr) vertical_->SetValue(current_);
  if (onCurrentChanged) onCurrentChanged(current_);
}

void ListBox::KeepCurrentVisible() {
  if (current_ < top_) top_ = current_;
  // Scrolls down just far enough: with 5 rows, top_ 0 and current_ 7, top_ becomes 3 and the
  // current item takes the last row.
  if (current_ >= top_ + Height()) top_ = current_ - Height() + 1;
  top_ = std::max(0, top_);
  Invalidate();
}

void ListBox::UpdateBar() {
  if (vertical_ == nullptr) return;
  const int last = std::max(0, static_cast<int>(items_.size()) - 1);
  vertical_->SetParams(std::max(0, current_), 0, last, std::max(1, Height() - 1), 1);
}

void ListBox::SetBounds(const Rect& bounds) {
  View::SetBounds(bounds);
  UpdateBar();
  if (current_ >= 0) KeepCurrentVisible();
}

void ListBox::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.listNormal);
  const bool focused = IsFocused();
  for (int row = 0; row < Height(); ++row) {
    const int item = top_ + row;
    if (item >= static_cast<int>(items_.size())) break;
    Attr attr = p.listNormal;
    if (item == current_) attr = focused ? p.listFocused : p.listSelected;
    canvas.Fill({0, row, Width(), row + 1}, ' ', attr);
    std::string text = items_[static_cast<std::size_t>(item)];
    if (static_cast<int>(text.size()) > Width() - 1)
      text.resize(static_cast<std::size_t>(Width() - 1));
    canvas.Text(1, row, text, attr);
  }
  SetCursor({1, current_ - top_});
}

int ListBox::JumpTarget(std::uint8_t letter) const {
  const int count = static_cast<int>(items_.size());
  for (int step = 1; step <= count; ++step) {
    // The search starts after the current item and wraps: with 4 items and current_ 2 it tries 3,
    // 0, 1 and then 2 itself, so repeated letters cycle through the matches.
    const int i = (current_ + step) % count;
    const std::string& text = items_[static_cast<std::size_t>(i)];
    if (!text.empty() && Lower(static_cast<std::uint8_t>(text[0])) == Lower(letter)) return i;
  }
  return -1;
}

void ListBox::HandleEvent(Event& event) {
  if (event.kind == EventKind::kMouseDown) {
    const int item = top_ + MakeLocal(event.where).y;
    if (item >= 0 && item < static_cast<int>(items_.size())) {
      SetCurrentItem(item);
      if (event.doubleClick && onChoose) onChoose(current_);
    }
    event.Clear();
    return;
  }
  if (event.kind == EventKind::kWheel) {
    // Three items a wheel step, clamped at both ends by SetCurrentItem.
    SetCurrentItem(current_ + event.wheel * 3);
    event.Clear();
    return;
  }
  if (event.kind != EventKind::kKey || !IsSelected() || items_.empty()) return;
  const int page = std::max(1, Height() - 1);
  const int last = static_cast<int>(items_.size()) - 1;
  switch (event.key) {
    case kKeyUp:
      SetCurrentItem(current_ - 1);
      break;
    case kKeyDown:
      SetCurrentItem(current_ + 1);
      break;
    case kKeyPageUp:
      SetCurrentItem(current_ - page);
      break;
    case kKeyPageDown:
      SetCurrentItem(current_ + page);
      break;
    case kKeyHome:
    case kKeyCtrlPageUp:
      SetCurrentItem(0);
      break;
    case kKeyEnd:
    case kKeyCtrlPageDown:
      SetCurrentItem(last);
      break;
    case kKeyEnter:
      if (!onChoose) return;
      onChoose(current_);
      break;
    default:
      if (IsCharacterKey(event.key) && event.key != ' ') {
        const int target = JumpTarget(static_cast<std::uint8_t>(event.key));
        // A letter with no match leaves the event uncleared, so that other views can still use it.
        if (target < 0) return;
        SetCurrentItem(target);
        break;
      }
      return;
  }
  event.Clear();
}

}  // namespace nvq::ui
