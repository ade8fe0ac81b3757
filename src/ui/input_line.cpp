/*
 * Edits one row of text held as bytes, with a cursor, a scroll offset and a selection that is
 * either the whole text or nothing. HandleEvent takes mouse presses and keys; the editing helpers
 * change only the text and the positions. HandleEvent then calls AdjustFirstPosition and
 * Invalidate, so a new path that edits or moves the cursor has to end with the same two calls.
 */
#include "ui/input_line.h"

#include <algorithm>

namespace nvq::ui {
namespace {
constexpr std::uint8_t kLeftArrow = 0x11;
constexpr std::uint8_t kRightArrow = 0x10;
}  // namespace

InputLine::InputLine(const Rect& bounds, int maxLength)
    : View(bounds), maxLength_(std::max(0, maxLength)) {
  SetSelectable(true);
  ShowCursor(true);
}

void InputLine::SetText(std::string_view text) {
  text_ = std::string(text.substr(0, static_cast<std::size_t>(maxLength_)));
  SelectAll();
}

void InputLine::SelectAll() {
  selStart_ = 0;
  selEnd_ = static_cast<int>(text_.size());
  curPos_ = selEnd_;
  AdjustFirstPosition();
  Invalidate();
}

bool InputLine::AcceptsCharacter(std::uint8_t ch) const {
  return ch >= 0x20;
}

void InputLine::ShowBeginning() {
  curPos_ = 0;
  firstPos_ = 0;
  AdjustFirstPosition();
  Invalidate();
}

// Scrolls just far enough to keep the cursor in view, one column at each end being left for the
// arrows. With width 12 there is room for 10 characters: a cursor at 10 with offset 0 moves the
// offset to 1, and the cursor lands in column 10, the last one before the right arrow.
void InputLine::AdjustFirstPosition() {
  const int room = std::max(1, Width() - 2);
  if (curPos_ < firstPos_) firstPos_ = curPos_;
  if (curPos_ - firstPos_ >= room) firstPos_ = curPos_ - room + 1;
  firstPos_ = std::clamp(firstPos_, 0, static_cast<int>(text_.size()));
  SetCursor({curPos_ - firstPos_ + 1, 0});
}

void InputLine::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.inputNormal);
  const int room = Width() - 2;
  for (int i = 0; i < room; ++i) {
    const int index = firstPos_ + i;
    if (index >= static_cast<int>(text_.size())) break;
    const bool selected = IsFocused() && index >= selStart_ && index < selEnd_;
    canvas.Put(1 + i, 0, static_cast<std::uint8_t>(text_[static_cast<std::size_t>(index)]),
               selected ? p.inputSelected : p.inputNormal);
  }
  if (firstPos_ > 0) canvas.Put(0, 0, kLeftArrow, p.inputArrows);
  if (static_cast<int>(text_.size()) - firstPos_ > room) {
    canvas.Put(Width() - 1, 0, kRightArrow, p.inputArrows);
  }
}

void InputLine::SelectionChanged(bool selected) {
  View::SelectionChanged(selected);
  if (selected) SelectAll();
}

// Leaves the cursor where the removed text began; without a selection the cursor stays put.
void InputLine::DeleteSelection() {
  if (!HasSelection()) return;
  text_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
  curPos_ = selStart_;
  selStart_ = selEnd_ = 0;
}

// The selection goes first, so a full field whose text is selected still takes a character.
// Overwriting comes before the length check because it does not make the text longer.
void InputLine::InsertCharacter(std::uint8_t ch) {
  DeleteSelection();
  if (overwrite_ && curPos_ < static_cast<int>(text_.size())) {
    text_[static_cast<std::size_t>(curPos_)] = static_cast<char>(ch);
    ++curPos_;
    return;
  }
  if (static_cast<int>(text_.size()) >= maxLength_) return;
  text_.insert(text_.begin() + curPos_, static_cast<char>(ch));
  ++curPos_;
}

// Callers may pass a position one step or more outside the text; it is clamped here. Any move also
// drops the selection.
void InputLine::MoveCursor(int position) {
  curPos_ = std::clamp(position, 0, static_cast<int>(text_.size()));
  selStart_ = selEnd_ = 0;
}

bool InputLine::HandleKey(Key key) {
  switch (key) {
    case kKeyLeft:
      MoveCursor(curPos_ - 1);
      return true;
    case kKeyRight:
      MoveCursor(curPos_ + 1);
      return true;
    case kKeyHome:
      MoveCursor(0);
      return true;
    case kKeyEnd:
      MoveCursor(static_cast<int>(text_.size()));
      return true;
    case kKeyBackspace:
      if (HasSelection()) {
        DeleteSelection();
      } else if (curPos_ > 0) {
        text_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
        --curPos_;
      }
      return true;
    case kKeyDelete:
      if (HasSelection()) {
        DeleteSelection();
      } else if (curPos_ < static_cast<int>(text_.size())) {
        text_.erase(static_cast<std::size_t>(curPos_), 1);
      }
      return true;
    case kKeyInsert:
      overwrite_ = !overwrite_;
      return true;
    default:
      break;
  }
  if (key == CtrlKey('y')) {
    text_.clear();
    MoveCursor(0);
    return true;
  }
  if (IsCharacterKey(key)) {
    const auto ch = static_cast<std::uint8_t>(key);
    // A refused character still counts as handled, so HandleEvent clears the event.
    if (!AcceptsCharacter(ch)) return true;
    InsertCharacter(ch);
    return true;
  }
  return false;
}

void InputLine::HandleEvent(Event& event) {
  if (event.kind == EventKind::kMouseDown) {
    const Point local = MakeLocal(event.where);
    if (event.doubleClick) {
      SelectAll();
    } else {
      // Text starts in column 1, hence the -1: with offset 5, a click in column 3 puts the cursor
      // at 7.
      MoveCursor(firstPos_ + local.x - 1);
    }
    AdjustFirstPosition();
    Invalidate();
    event.Clear();
    return;
  }
  if (event.kind != EventKind::kKey || !IsSelected()) return;
  if (HandleKey(event.key)) {
    AdjustFirstPosition();
    Invalidate();
    event.Clear();
  }
}

}  // namespace nvq::ui
