/*
 * Lays out labelled items in columns, filled from top to bottom, and turns mouse and keys into a
 * current item and presses. The view's height sets the number of rows, so layout, hit testing and
 * the arrow keys all derive from it. Derived classes decide what Press changes and which items are
 * Marked.
 */
#include "ui/cluster.h"

#include <algorithm>

namespace nvq::ui {
namespace {
// The icon text has to be this wide, with the mark's place at kMarkColumn, as in " [ ] ".
constexpr int kIconWidth = 5;
constexpr int kMarkColumn = 2;
}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  SetSelectable(true);
  postProcess = true;
  ShowCursor(true);
}

void Cluster::SetCurrentItem(int item) {
  if (item < 0 || item >= ItemCount()) return;
  current_ = item;
  Invalidate();
}

int Cluster::ColumnWidth(int column) const {
  const int rows = std::max(1, Height());
  int width = 0;
  for (int i = column * rows; i < std::min(ItemCount(), (column + 1) * rows); ++i) {
    width = std::max(width, HotTextWidth(items_[static_cast<std::size_t>(i)]));
  }
  // The widest label plus the icon and one column of space.
  return width + kIconWidth + 1;
}

Point Cluster::ItemPosition(int item) const {
  const int rows = std::max(1, Height());
  const int column = item / rows;
  int x = 0;
  for (int c = 0; c < column; ++c) x += ColumnWidth(c);
  // With 3 rows, item 4 is in column 1, row 1; if the widest label of column 0 is 7, x is 7 + 5 +
  // 1 = 13.
  return {x, item % rows};
}

int Cluster::ItemAt(Point local) const {
  for (int i = 0; i < ItemCount(); ++i) {
    const Point at = ItemPosition(i);
    const int width = ItemPosition(i).x + ColumnWidth(i / std::max(1, Height()));
    // The whole column width counts as a hit, including the space after a short label.
    if (local.y == at.y && local.x >= at.x && local.x < width) return i;
  }
  return -1;
}

void Cluster::Draw(Canvas& canvas) {
  const Palette& p = GetPalette();
  canvas.Fill(' ', p.clusterNormal);
  const bool focused = IsFocused();
  for (int i = 0; i < ItemCount(); ++i) {
    const Point at = ItemPosition(i);
    const Attr attr = (focused && i == current_) ? p.clusterSelected : p.clusterNormal;
    const Attr hot = static_cast<Attr>((attr & 0xF0) | (p.clusterShortcut & 0x0F));
    canvas.Text(at.x, at.y, Icon(), attr);
    if (Marked(i)) canvas.Put(at.x + kMarkColumn, at.y, MarkChar(), attr);
    canvas.HotText(at.x + kIconWidth, at.y, items_[static_cast<std::size_t>(i)], attr, hot);
  }
  // Puts the cursor on the current item's mark; ItemPosition depends on the height, so it is
  // worked out at each draw.
  const Point cursor = ItemPosition(current_);
  SetCursor({cursor.x + kMarkColumn, cursor.y});
}

// Called after an arrow key has moved the current item, not after a click or hot letter, which
// call Press instead.
void Cluster::MovedTo(int) {}

void Cluster::HandleEvent(Event& event) {
  if (event.kind == EventKind::kMouseDown) {
    const int item = ItemAt(MakeLocal(event.where));
    if (item >= 0) {
      SetCurrentItem(item);
      Press(item);
      Invalidate();
    }
    // A click that misses the items is used up as well.
    event.Clear();
    return;
  }
  // Leaving when there are no items also keeps the remainders below from dividing by zero.
  if (event.kind != EventKind::kKey || ItemCount() == 0) return;
  const int rows = std::max(1, Height());
  if (IsSelected()) {
    int target = -1;
    switch (event.key) {
      case kKeyUp:
        // Adding the count first avoids a negative remainder: from item 0 of 4, (0 + 4 - 1) % 4 =
        // 3. Up and Down wrap round through all columns.
        target = (current_ + ItemCount() - 1) % ItemCount();
        break;
      case kKeyDown:
        target = (current_ + 1) % ItemCount();
        break;
      case kKeyLeft:
        // Left and Right do not wrap; with no neighbour the target stays -1 and the key is left
        // uncleared for others.
        target = current_ - rows >= 0 ? current_ - rows : -1;
        break;
      case kKeyRight:
        target = current_ + rows < ItemCount() ? current_ + rows : -1;
        break;
      case ' ':
        Press(current_);
        Invalidate();
        event.Clear();
        return;
      default:
        break;
    }
    if (target >= 0) {
      SetCurrentItem(target);
      MovedTo(target);
      event.Clear();
      return;
    }
  }
  for (int i = 0; i < ItemCount(); ++i) {
    const std::uint8_t hot = HotLetter(items_[static_cast<std::size_t>(i)]);
    if (hot == 0) continue;
    // A plain letter works only while the cluster is selected; with Alt it works from elsewhere,
    // and Select then brings the focus here.
    const bool plain = IsSelected() && IsCharacterKey(event.key) &&
                       (event.key == hot || (hot >= 'A' && hot <= 'Z' && event.key == hot + 32u));
    if (event.key == AltKeyOfLetter(hot) || plain) {
      Select();
      SetCurrentItem(i);
      Press(i);
      event.Clear();
      return;
    }
  }
}

}  // namespace nvq::ui
